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

# add_dos_program(NAME SOURCES ... [KEYB scan256|plus1000] [LIBS ...])
# A program of the PC: its sources, the screen primitives with its key-code
# variant, the libraries it names, and the emulated PC underneath.
function(add_dos_program name)
  cmake_parse_arguments(P "" "KEYB" "SOURCES;LIBS" ${ARGN})
  register_program_sources(${P_SOURCES})
  add_executable(${name} ${P_SOURCES})
  if(NOT P_KEYB)
    set(P_KEYB scan256)
  endif()
  target_link_libraries(${name} PRIVATE ${P_LIBS} h h_keyb_${P_KEYB} pc_main front emulated_pc)
endfunction()
