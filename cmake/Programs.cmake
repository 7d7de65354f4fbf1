# What each program of the PC is made of, said once for both builds. The host
# build (src/h, src/mouse, src/menu, src/halteda, src/zeigpfad) makes its
# libraries and programs from these lists; the DOS build (src/dos) makes its
# .COM files from them. Paths are below src/. Included by the host project and by the DOS
# build's own project alike, so it uses nothing but plain CMake.

# The parts several programs share.
set(PROGRAM_PART_screen h/h.cpp)                    # screen and keyboard primitives
set(PROGRAM_PART_keyb_scan256 h/keyb_scan256.cpp)   # getkey: extended keys as 256 + scan code
set(PROGRAM_PART_keyb_plus1000 h/keyb_plus1000.cpp) # getkey: extended keys as 1000 + scan code
set(PROGRAM_PART_pause h/pause.cpp)                 # the pause after commands
set(PROGRAM_PART_mouse mouse/mousec.cpp)            # the mouse library; AssHand is each platform's
set(PROGRAM_PART_menu_core
  menu/state.cpp menu/shared.cpp menu/boxes.cpp menu/datfile.cpp menu/columns.cpp menu/levels.cpp
  menu/editline.cpp menu/redraw.cpp menu/startup.cpp menu/launch.cpp menu/options.cpp menu/help.cpp menu/multiplex.cpp)
set(PROGRAM_PART_menu_restarting menu/edition_restarting.cpp)
set(PROGRAM_PART_menu_resident menu/edition_resident.cpp)
set(PROGRAM_PART_halteda_parts halteda/waitmouse.cpp halteda/stdptr.cpp)

# The programs: their own sources and the parts they are made of, a key-code
# variant among them. A program whose parts hold the mouse library gets the
# platform's AssHand with it. The DOS name is the host name in upper case.
set(PROGRAMS menuneu menures halteda zeigpfad)
set(PROGRAM_menuneu_SOURCES menu/mainloop.cpp)
set(PROGRAM_menuneu_PARTS menu_core menu_restarting screen keyb_scan256 pause mouse)
set(PROGRAM_menures_SOURCES menu/mainloop.cpp)
set(PROGRAM_menures_PARTS menu_core menu_resident screen keyb_scan256 pause mouse)
set(PROGRAM_halteda_SOURCES halteda/halteda.cpp)
set(PROGRAM_halteda_PARTS halteda_parts screen keyb_plus1000 pause mouse)
set(PROGRAM_zeigpfad_SOURCES zeigpfad/zeigpfad.cpp)
set(PROGRAM_zeigpfad_PARTS screen keyb_plus1000)

# program_paths(OUT ROOT PATH...): the paths below ROOT.
function(program_paths out root)
  set(paths ${ARGN})
  list(TRANSFORM paths PREPEND ${root}/)
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# program_part_sources(OUT ROOT PART...): the sources of the parts, below ROOT.
function(program_part_sources out root)
  set(sources)
  foreach(part ${ARGN})
    if(NOT DEFINED PROGRAM_PART_${part})
      message(FATAL_ERROR "No program part ${part} (cmake/Programs.cmake)")
    endif()
    list(APPEND sources ${PROGRAM_PART_${part}})
  endforeach()
  program_paths(paths ${root} ${sources})
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# program_sources(OUT ROOT NAME): every source of program NAME, below ROOT.
function(program_sources out root name)
  program_paths(own ${root} ${PROGRAM_${name}_SOURCES})
  program_part_sources(parts ${root} ${PROGRAM_${name}_PARTS})
  set(${out} ${own} ${parts} PARENT_SCOPE)
endfunction()

# program_uses_mouse(OUT NAME): whether the program's parts hold the mouse library.
function(program_uses_mouse out name)
  if("mouse" IN_LIST PROGRAM_${name}_PARTS)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
