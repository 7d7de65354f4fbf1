# SCREEN file: writes the text screen to the file: the 4000 bytes of page 0,
# then the cursor's column, row, end and start line (BIOS data 0040:0050,
# 0051, 0060, 0061) and the mouse pointer's pixel position (two words).
# SCREEN /R stays resident instead and writes C:\SCR01.DAT, C:\SCR02.DAT, ... each
# time a program asks the BIOS for a key while the marker key FFFFh is next
# in the keyboard buffer; the marker is taken out. The pointer is hidden while
# the screen is read, so video memory holds no trace of it.
        .code16
        .set    MARKER, 0xFFFF
        .set    BIOS_SEG, 0x40
        .set    KB_HEAD, 0x1A
        .set    KB_TAIL, 0x1C
        .set    KB_START, 0x80
        .set    KB_END, 0x82

        .section .text.start, "ax"
        .globl  _start
_start:
        jmp     install

old_int16:
        .word   0, 0
indos:
        .word   0, 0
sequence_name:
        .ascii  "C:\\SCR00.DAT\0"        # the scenario's drive, whichever is current
trailer:
        .skip   8

# Takes markers out of the keyboard buffer before the BIOS reads a key.
int16_hook:
        cmpb    $0x00, %ah
        je      1f
        cmpb    $0x01, %ah
        je      1f
        cmpb    $0x10, %ah
        je      1f
        cmpb    $0x11, %ah
        je      1f
        ljmpw   *%cs:old_int16
1:      pushw   %ax
        pushw   %bx
        pushw   %ds
        pushw   %es
2:      movw    $BIOS_SEG, %ax
        movw    %ax, %ds
        movw    KB_HEAD, %bx
        cmpw    KB_TAIL, %bx
        je      3f
        cmpw    $MARKER, (%bx)
        jne     3f
        lesw    %cs:indos, %bx          # DOS itself is reading: leave the key
        cmpb    $0, %es:(%bx)
        jne     3f
        movw    KB_HEAD, %bx
        addw    $2, %bx
        cmpw    KB_END, %bx
        jb      4f
        movw    KB_START, %bx
4:      movw    %bx, KB_HEAD
        call    next_name
        movw    $sequence_name, %dx
        call    dump
        jmp     2b
3:      popw    %es
        popw    %ds
        popw    %bx
        popw    %ax
        ljmpw   *%cs:old_int16

next_name:
        incb    %cs:sequence_name + 7
        cmpb    $'9', %cs:sequence_name + 7
        jbe     5f
        movb    $'0', %cs:sequence_name + 7
        incb    %cs:sequence_name + 6
5:      ret

# Writes the screen to the file named at CS:DX; every register is kept.
dump:
        pushaw
        pushw   %ds
        pushw   %es
        xorw    %ax, %ax
        movw    %ax, %es
        movw    %es:0xCC, %ax           # INT 33h vector: is there a driver?
        orw     %es:0xCE, %ax
        movw    %ax, %bp
        testw   %bp, %bp
        jz      6f
        movw    $0x02, %ax
        int     $0x33
6:      pushw   %cs
        popw    %ds
        movb    $0x3C, %ah
        xorw    %cx, %cx
        int     $0x21
        jc      8f
        movw    %ax, %bx
        movw    $BIOS_SEG, %ax
        movw    %ax, %es
        movw    %es:0x50, %ax
        movw    %ax, %cs:trailer
        movw    %es:0x60, %ax
        movw    %ax, %cs:trailer + 2
        xorw    %cx, %cx
        xorw    %dx, %dx
        testw   %bp, %bp
        jz      7f
        pushw   %bx
        movw    $0x03, %ax
        int     $0x33
        popw    %bx
7:      movw    %cx, %cs:trailer + 4
        movw    %dx, %cs:trailer + 6
        movw    $0xB800, %ax
        cmpb    $7, %es:0x49
        jne     9f
        movw    $0xB000, %ax
9:      movw    %ax, %ds
        xorw    %dx, %dx
        movw    $4000, %cx
        movb    $0x40, %ah
        int     $0x21
        pushw   %cs
        popw    %ds
        movw    $trailer, %dx
        movw    $8, %cx
        movb    $0x40, %ah
        int     $0x21
        movb    $0x3E, %ah
        int     $0x21
8:      testw   %bp, %bp
        jz      10f
        movw    $0x01, %ax
        int     $0x33
10:     popw    %es
        popw    %ds
        popaw
        ret
resident_end:

install:
        cld
        movw    $0x81, %si
11:     lodsb
        cmpb    $' ', %al
        je      11b
        cmpb    $'/', %al
        je      stay_resident
        leaw    -1(%si), %dx
12:     cmpb    $' ', %al
        jbe     13f
        lodsb
        jmp     12b
13:     movb    $0, -1(%si)
        cmpw    %dx, %si
        jbe     fail
        call    dump
        movw    $0x4C00, %ax
        int     $0x21

stay_resident:
        movb    $0x34, %ah
        int     $0x21
        movw    %bx, indos
        movw    %es, indos + 2
        movw    $0x3516, %ax
        int     $0x21
        movw    %bx, old_int16
        movw    %es, old_int16 + 2
        movw    $0x2516, %ax
        movw    $int16_hook, %dx
        int     $0x21
        movw    $resident_end + 15, %dx
        shrw    $4, %dx
        movw    $0x3100, %ax
        int     $0x21

fail:
        movw    $0x4C01, %ax
        int     $0x21

        .section .note.GNU-stack, "", @progbits
