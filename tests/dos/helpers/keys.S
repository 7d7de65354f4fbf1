# KEYS file: puts the keys of a file (words of scan code * 256 + character,
# as INT 16h delivers them) into the BIOS keyboard buffer. More than 15 keys
# do not fit the BIOS's own buffer: the buffer is then moved into this
# program's memory, which stays resident. Exit code 1 when anything fails.
        .code16
        .set    RING_BYTES, 512         # 255 keys
        .set    BIOS_SEG, 0x40
        .set    KB_HEAD, 0x1A
        .set    KB_TAIL, 0x1C
        .set    KB_START, 0x80
        .set    KB_END, 0x82

        .section .text.start, "ax"
        .globl  _start
_start:
        cld
        movw    $0x81, %si
1:      lodsb
        cmpb    $' ', %al
        je      1b
        cmpb    $'\t', %al
        je      1b
        leaw    -1(%si), %dx
2:      cmpb    $' ', %al
        jbe     3f
        lodsb
        jmp     2b
3:      movb    $0, -1(%si)
        cmpw    %dx, %si
        jbe     fail                    # no file name

        movw    $0x3D00, %ax
        int     $0x21
        jc      fail
        movw    %ax, %bx
        movb    $0x3F, %ah
        movw    $RING_BYTES, %cx
        movw    $key_data, %dx
        int     $0x21
        jc      fail
        shrw    $1, %ax
        movw    %ax, key_count
        movb    $0x3E, %ah
        int     $0x21

        cmpw    $15, key_count
        jbe     stuff
        # The buffer's pointers are offsets in segment 40h.
        xorl    %eax, %eax
        movw    %cs, %ax
        shll    $4, %eax
        addl    $ring, %eax
        subl    $0x400, %eax
        cmpl    $(0x10000 - RING_BYTES), %eax
        jae     fail
        movw    $BIOS_SEG, %bx
        movw    %bx, %es
        cli
        movw    %ax, %es:KB_START
        movw    %ax, %es:KB_HEAD
        movw    %ax, %es:KB_TAIL
        addw    $RING_BYTES, %ax
        movw    %ax, %es:KB_END
        sti
        movb    $1, resident

stuff:
        movw    $key_data, %si
        movw    key_count, %di
4:      testw   %di, %di
        jz      done
        lodsw
        movw    %ax, %cx
        movb    $0x05, %ah
        int     $0x16
        testb   %al, %al
        jnz     fail                    # the buffer is full
        decw    %di
        jmp     4b

done:
        cmpb    $0, resident
        je      5f
        movw    $ring_end + 15, %dx     # keep the PSP, the code and the buffer
        shrw    $4, %dx
        movw    $0x3100, %ax
        int     $0x21
5:      movw    $0x4C00, %ax
        int     $0x21

fail:
        movw    $0x4C01, %ax
        int     $0x21

        .data
resident:
        .byte   0
        .balign 2
key_count:
        .word   0

        .section .bss
        .balign 16
ring:
        .skip   RING_BYTES
ring_end:
key_data:
        .skip   RING_BYTES

        .section .note.GNU-stack, "", @progbits
