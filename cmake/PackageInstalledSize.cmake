# Run by CPack after it made the package. Its Installed-Size is set as dpkg
# counts it (dpkg-gencontrol): every file and link by its own size, in KiB
# rounded up, every folder as one. CPack counts a link as the file it leads
# to and a folder by its block, so the PC's programs, one file under five
# names (src/programs), would count six times. The package is then made
# again from the same tree with dpkg-deb, at the same times
# (SOURCE_DATE_EPOCH), owned by root.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${deb}" "${tree}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb cannot unpack ${deb}")
  endif()
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${tree}/*")
  set(kib 1)  # the tree's root
  foreach(entry IN LISTS entries)
    file(RELATIVE_PATH inside "${tree}" "${entry}")
    if(inside MATCHES "^DEBIAN(/|$)")
      continue()
    endif()
    if(IS_SYMLINK "${entry}")
      file(READ_SYMLINK "${entry}" target)
      string(LENGTH "${target}" bytes)
    elseif(IS_DIRECTORY "${entry}")
      set(bytes 1024)
    else()
      file(SIZE "${entry}" bytes)
    endif()
    math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
  endforeach()
  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX REPLACE "Installed-Size: [0-9]+" "Installed-Size: ${kib}" control "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip -b "${tree}" "${deb}"
                  OUTPUT_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb cannot pack ${deb}")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
