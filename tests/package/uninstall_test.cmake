# Installs BUILD_DIR into a scratch DESTDIR under /usr, adds a file of someone
# else's into usr/bin, runs `make uninstall`'s script with the same DESTDIR
# and checks what is left.
cmake_minimum_required(VERSION 3.25)
set(root ${BUILD_DIR}/uninstall-test)
file(REMOVE_RECURSE ${root})
set(ENV{DESTDIR} ${root})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(installed usr/bin/menu usr/bin/rmenu usr/lib/programmmenue/menuneu usr/share/programmmenue/demo/MENU.DAT)
  if(NOT EXISTS ${root}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
file(WRITE ${root}/usr/bin/someone-else "not ours")

execute_process(COMMAND ${CMAKE_COMMAND} -D MANIFEST=${BUILD_DIR}/install_manifest.txt
  -P ${SOURCE_DIR}/cmake/Uninstall.cmake OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the uninstall script failed")
endif()

# Left: the foreign file and shared folders (usr/bin, usr/share/man/man1,
# ...), nothing of the project's own folders.
file(GLOB_RECURSE left_files LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
if(NOT left_files STREQUAL "usr/bin/someone-else")
  message(FATAL_ERROR "files left after uninstalling: ${left_files}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
if(left MATCHES "programmmenue" OR NOT "usr/share/doc" IN_LIST left)
  message(FATAL_ERROR "folders left after uninstalling: ${left}")
endif()
if(EXISTS ${BUILD_DIR}/install_manifest.txt)
  message(FATAL_ERROR "the manifest of a removed install is still there")
endif()
file(REMOVE_RECURSE ${root})
