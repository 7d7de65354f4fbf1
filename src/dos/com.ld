/* A DOS .COM program: one 64 KB segment, the image loaded at 100h behind the
   PSP. After the image come the zeroed data, the heap and the stack; the
   start-up code shrinks the program's memory block to their end. */
ENTRY(_start)

__heap_size = DEFINED(HEAP_SIZE) ? HEAP_SIZE : 0x1000;
__stack_size = DEFINED(STACK_SIZE) ? STACK_SIZE : 0x1800;

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.start))
    *(.text .text.*)
    *(.asshand)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : {
    *(.data .data.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array .ctors))
    __init_array_end = .;
    __fini_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.fini_array.*)))
    KEEP(*(.fini_array .dtors))
    __fini_array_end = .;
  }
  __image_end = .;
  .bss (NOLOAD) : {
    . = ALIGN(2);
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(2);
    __bss_end = .;
  }
  __heap_start = .;
  __heap_end = __heap_start + __heap_size;
  __stack_top = ALIGN(__heap_end + __stack_size, 16);
  __program_paragraphs = __stack_top / 16;
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.gnu.*) }
}

ASSERT(__stack_top <= 0xFFF0, "program, heap and stack do not fit one 64 KB segment")
