# Compiles the programs' code as 16-bit freestanding code, as the DOS build
# will: no standard library, no exceptions, no RTTI. Part of every build, so
# nothing outside that subset creeps in.
find_program(GXX_FOR_16 NAMES g++ REQUIRED)
set(FLAGS16 -m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -nostdinc++
    -std=c++20 -Os -Wall -Wextra -Werror -fno-pic -fno-asynchronous-unwind-tables
    -fno-threadsafe-statics -I${CMAKE_SOURCE_DIR}/src)
get_property(program_sources GLOBAL PROPERTY PROGRAM_SOURCES)
list(REMOVE_DUPLICATES program_sources)
set(objects16)
foreach(src ${program_sources})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
  set(obj ${CMAKE_BINARY_DIR}/m16/${rel}.o)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/m16
    COMMAND ${GXX_FOR_16} ${FLAGS16} -MD -MF ${obj}.d -c ${src} -o ${obj}
    DEPENDS ${src} DEPFILE ${obj}.d
    COMMENT "16-bit freestanding: ${rel}" VERBATIM)
  get_filename_component(objdir ${obj} DIRECTORY)
  file(MAKE_DIRECTORY ${objdir})
  list(APPEND objects16 ${obj})
endforeach()
add_custom_target(freestanding16 ALL DEPENDS ${objects16})
