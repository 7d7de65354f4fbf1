# The mouse driver's event entry routine. The driver calls it with a far call:
# AX condition bits, BX buttons, CX and DX the pointer's pixel position, DS the
# driver's segment and SS:SP the driver's stack. The busy flag and the saved
# stack lie in the code segment beside the routine, so they are reached before
# any segment register is changed. The handler runs on a stack of its own in
# the program's segment; every register comes back as it was.
        .code16
        .section .asshand, "awx", @progbits
        .globl  AssHand
        .globl  asshand_busy
asshand_busy:
        .byte   0
        .balign 2
driver_ss:
        .word   0
driver_esp:
        .long   0
entry_ax:
        .word   0

AssHand:
        cmpb    $0, %cs:asshand_busy
        jne     1f
        movb    $1, %cs:asshand_busy
        movw    %ss, %cs:driver_ss
        movl    %esp, %cs:driver_esp
        movw    %ax, %cs:entry_ax
        movw    %cs, %ax                # a .COM program: CS is its segment
        movw    %ax, %ss
        movl    $asshand_stack_top, %esp
        movw    %cs:entry_ax, %ax
        pushal
        pushfw
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movw    %ss, %si
        movw    %si, %ds
        movw    %si, %es
        cld
        xorl    %ebp, %ebp
        shrw    $3, %cx
        shrw    $3, %dx
        movswl  %dx, %edx
        pushl   %edx                    # y: the row
        movswl  %cx, %ecx
        pushl   %ecx                    # x: the column
        movswl  %bx, %ebx
        pushl   %ebx                    # ButState
        movswl  %ax, %eax
        pushl   %eax                    # EvFlags
        calll   asshand_dispatch
        addl    $16, %esp
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popfw
        popal
        movw    %cs:driver_ss, %ss
        movl    %cs:driver_esp, %esp
        movb    $0, %cs:asshand_busy
1:
        lretw

        .section .bss
        .balign 2
asshand_stack:
        .skip   1024
asshand_stack_top:

        .section .note.GNU-stack, "", @progbits
