# `make uninstall`: cmake -D MANIFEST=build/release/install_manifest.txt -P cmake/Uninstall.cmake
#
# Removes every file and link the manifest of the last `make install` lists.
# Its paths carry PREFIX, not DESTDIR: a staged install is removed with the
# same DESTDIR given again. Then the project's own folders (named
# programmmenue, and the ones inside them) go when they are left empty.
# Shared folders such as PREFIX/bin stay.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: no install manifest ${MANIFEST} (make install writes it).")
endif()
file(STRINGS "${MANIFEST}" installed)
set(own_folders)
foreach(listed IN LISTS installed)
  set(path "$ENV{DESTDIR}${listed}")
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    file(REMOVE "${path}")
    message(STATUS "Removed: ${path}")
  endif()
  get_filename_component(dir "${listed}" DIRECTORY)
  while(dir MATCHES "/programmmenue(/|$)")
    list(APPEND own_folders "$ENV{DESTDIR}${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
# The deepest first, so that a folder's subfolders are gone before it.
list(REMOVE_DUPLICATES own_folders)
list(SORT own_folders ORDER DESCENDING)
foreach(dir IN LISTS own_folders)
  file(GLOB left LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
  if(IS_DIRECTORY "${dir}" AND NOT left)
    file(REMOVE_RECURSE "${dir}")
    message(STATUS "Removed: ${dir}/")
  endif()
endforeach()
file(REMOVE "${MANIFEST}")
