# The programs' code must also build as 16-bit freestanding code. Every source
# of a program (and of the libraries they share) is registered here; the
# freestanding16 target compiles them all that way.
define_property(GLOBAL PROPERTY PROGRAM_SOURCES
  BRIEF_DOCS "Sources of the programs' code" FULL_DOCS "Compiled as 16-bit freestanding code too")

function(register_program_sources)
  foreach(src ${ARGN})
    get_filename_component(abs ${src} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY PROGRAM_SOURCES ${abs})
  endforeach()
endfunction()

include(Programs)

# add_program_part_library(TARGET STATIC|OBJECT PART...): a library of the
# parts' sources (cmake/Programs.cmake), which the programs made of those
# parts link.
function(add_program_part_library target kind)
  program_part_sources(sources ${CMAKE_SOURCE_DIR}/src ${ARGN})
  add_library(${target} ${kind} ${sources})
  register_program_sources(${sources})
  foreach(part ${ARGN})
    set_property(GLOBAL PROPERTY PROGRAM_PART_TARGET_${part} ${target})
  endforeach()
endfunction()

# add_dos_program(NAME SOURCES ... [KEYB scan256|plus1000] [LIBS ...]).
# A program of the PC made for a test. It is made of its sources, the screen
# primitives with its key-code variant and the libraries it names, with the
# emulated PC underneath.
function(add_dos_program name)
  cmake_parse_arguments(P "" "KEYB" "SOURCES;LIBS" ${ARGN})
  register_program_sources(${P_SOURCES})
  add_executable(${name} ${P_SOURCES})
  if(NOT P_KEYB)
    set(P_KEYB scan256)
  endif()
  target_link_libraries(${name} PRIVATE ${P_LIBS} h h_keyb_${P_KEYB} pc_main front emulated_pc)
endfunction()
