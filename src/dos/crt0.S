# The first instructions of every program, at offset 100h. DOS has loaded the
# image behind the PSP with CS = DS = ES = SS and has given the program all
# free memory; the program keeps only its own 64 KB segment, so that the
# programs it starts find room.
        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        cld
        movw    0x02, %ax               # PSP: first segment past the block
        movw    %cs, %bx
        subw    %bx, %ax
        cmpw    $__program_paragraphs, %ax
        jb      no_memory

        movl    $__stack_top, %esp      # the upper half of ESP must be 0
        xorl    %ebp, %ebp

        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb

        movw    $__program_paragraphs, %bx
        movb    $0x4A, %ah              # resize the memory block at ES
        int     $0x21

        # Ctrl-C and Ctrl-Break are ignored, and a critical error fails the
        # call that met it: DOS would otherwise end the program without its
        # exit routines, leaving the mouse driver calling into freed memory.
        movw    $0x2523, %ax
        movw    $ignore_break, %dx
        int     $0x21
        movw    $0x2524, %ax
        movw    $fail_critical, %dx
        int     $0x21

        calll   dos_start               # never returns

ignore_break:
        iretw

fail_critical:
        movb    $3, %al
        iretw

no_memory:
        movw    $no_memory_text, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4C01, %ax
        int     $0x21

        .section .rodata
no_memory_text:
        .ascii  "Zu wenig Speicher.\r\n$"

        .section .note.GNU-stack, "", @progbits
