# The DOS build: the programs' code compiled as 16-bit code and linked with the
# project's own DOS runtime (src/dos) into .COM files. Only g++, as, ld and
# objcopy of the host's toolchain are used, through custom commands, so the
# host build's compiler settings are not touched.
find_program(DOS_GXX NAMES g++ REQUIRED)
find_program(DOS_LD NAMES ld REQUIRED)
find_program(DOS_OBJCOPY NAMES objcopy REQUIRED)

set(DOS_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(DOS_SOURCE_ROOT ${DOS_SOURCE_ROOT} ABSOLUTE)
set(DOS_RUNTIME_DIR ${DOS_SOURCE_ROOT}/src/dos)

# g++ -m16 writes 32-bit code with operand prefixes for real mode. The flags
# ask for i386 only (no CMOV), no unwinding tables and no guards. Statics are
# destroyed from .fini_array, and no loop is turned into a call of memset or
# memcpy.
set(DOS_CXX_FLAGS -m16 -march=i386 -Os -std=c++20 -ffreestanding -fno-exceptions -fno-rtti
    -nostdinc++ -fno-pic -fno-asynchronous-unwind-tables -fno-unwind-tables
    -fno-stack-protector -fno-threadsafe-statics -fno-use-cxa-atexit
    -fno-tree-loop-distribute-patterns -mpreferred-stack-boundary=2
    -ffunction-sections -fdata-sections -Wall -Wextra -Werror -I${DOS_SOURCE_ROOT}/src)
set(DOS_ASM_FLAGS -m16 -march=i386 -c)

set(DOS_RUNTIME_SOURCES
  ${DOS_RUNTIME_DIR}/crt0.S ${DOS_RUNTIME_DIR}/process.cpp ${DOS_RUNTIME_DIR}/interrupts.cpp
  ${DOS_RUNTIME_DIR}/console.cpp ${DOS_RUNTIME_DIR}/stream.cpp ${DOS_RUNTIME_DIR}/heap.cpp
  ${DOS_RUNTIME_DIR}/cstring.cpp ${DOS_RUNTIME_DIR}/texts.cpp)
# The mouse driver's entry routine, for programs that use the mouse library.
set(DOS_ASSHAND_SOURCES ${DOS_RUNTIME_DIR}/asshand.S ${DOS_RUNTIME_DIR}/asshand_dispatch.cpp)

set(DOS_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(DOS_HELPER_DIR ${CMAKE_BINARY_DIR}/helpers)
file(MAKE_DIRECTORY ${DOS_BIN_DIR} ${DOS_HELPER_DIR})
define_property(GLOBAL PROPERTY DOS_OBJECTS BRIEF_DOCS "Objects of the DOS build" FULL_DOCS "-")
define_property(GLOBAL PROPERTY DOS_PROGRAMS BRIEF_DOCS "Programs of the DOS build" FULL_DOCS "-")

# The object of one source, compiled once however many programs use it.
function(dos_object src out_var)
  get_filename_component(abs ${src} ABSOLUTE)
  file(RELATIVE_PATH rel ${DOS_SOURCE_ROOT} ${abs})
  set(obj ${CMAKE_BINARY_DIR}/obj/${rel}.o)
  get_property(known GLOBAL PROPERTY DOS_OBJECTS)
  if(NOT obj IN_LIST known)
    get_filename_component(objdir ${obj} DIRECTORY)
    file(MAKE_DIRECTORY ${objdir})
    if(abs MATCHES "\\.S$")
      set(cmd ${DOS_GXX} ${DOS_ASM_FLAGS} ${abs} -o ${obj})
      add_custom_command(OUTPUT ${obj} COMMAND ${cmd} DEPENDS ${abs}
        COMMENT "DOS: ${rel}" VERBATIM)
    else()
      add_custom_command(OUTPUT ${obj}
        COMMAND ${DOS_GXX} ${DOS_CXX_FLAGS} -MD -MF ${obj}.d -c ${abs} -o ${obj}
        DEPENDS ${abs} DEPFILE ${obj}.d COMMENT "DOS: ${rel}" VERBATIM)
    endif()
    set_property(GLOBAL APPEND PROPERTY DOS_OBJECTS ${obj})
  endif()
  set(${out_var} ${obj} PARENT_SCOPE)
endfunction()

# add_com(NAME SOURCES ... [HEAP bytes] [STACK bytes] [BARE] [HELPER])
# Links NAME.COM into the bin folder (HELPER: into the test helpers' folder).
# BARE: a program of its own start-up code alone, without the runtime.
function(add_com name)
  cmake_parse_arguments(C "BARE;HELPER" "HEAP;STACK" "SOURCES" ${ARGN})
  set(sources ${C_SOURCES})
  if(NOT C_BARE)
    list(PREPEND sources ${DOS_RUNTIME_SOURCES})
  endif()
  set(objects)
  foreach(src ${sources})
    dos_object(${src} obj)
    list(APPEND objects ${obj})
  endforeach()
  set(defs)
  if(C_HEAP)
    list(APPEND defs --defsym=HEAP_SIZE=${C_HEAP})
  endif()
  if(C_STACK)
    list(APPEND defs --defsym=STACK_SIZE=${C_STACK})
  endif()
  set(elf ${CMAKE_BINARY_DIR}/elf/${name}.elf)
  set(com ${DOS_BIN_DIR}/${name}.COM)
  if(C_HELPER)
    set(com ${DOS_HELPER_DIR}/${name}.COM)
  endif()
  add_custom_command(OUTPUT ${com}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/elf
    COMMAND ${DOS_LD} -m elf_i386 ${defs} -T ${DOS_RUNTIME_DIR}/com.ld --gc-sections
            --no-warn-rwx-segments -Map=${elf}.map -o ${elf} ${objects}
    COMMAND ${DOS_OBJCOPY} -O binary ${elf} ${com}
    DEPENDS ${objects} ${DOS_RUNTIME_DIR}/com.ld
    COMMENT "DOS: ${name}.COM" VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${com})
  set_property(GLOBAL APPEND PROPERTY DOS_PROGRAMS ${name})
endfunction()

# Every object is built by one target first, so that programs sharing an
# object never build it twice at the same time.
function(dos_objects_target)
  get_property(objects GLOBAL PROPERTY DOS_OBJECTS)
  add_custom_target(dos_objects DEPENDS ${objects})
  get_property(programs GLOBAL PROPERTY DOS_PROGRAMS)
  foreach(p ${programs})
    add_dependencies(${p} dos_objects)
  endforeach()
endfunction()
