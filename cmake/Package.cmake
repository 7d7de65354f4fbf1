# `make package`: a Debian package of what `cmake --install` puts, under /usr,
# the programs stripped. dpkg-shlibdeps reads its dependencies from the
# programs' shared libraries; its version is the project's (CPack's default).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME programmmenue)
set(CPACK_PACKAGE_VENDOR "Programmmenue maintainers")
set(CPACK_PACKAGE_CONTACT "Programmmenue maintainers <maintainers@users.noreply.c-seed-7ff5f6d1.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse-driven program menu for 80 x 25 text screens")
set(CPACK_PACKAGE_DESCRIPTION
  "A program menu in the style of the DOS era: MENU.DAT defines sections, the\n"
  "menu shows them as framed columns, up to ten levels deep, and a chosen entry\n"
  "runs its command lines. The programs are written as for a PC under DOS and\n"
  "run on an emulated PC of their own, at any terminal with a mouse.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageFolders.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageInstalledSize.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The maintainer scripts register the restricted menu in /etc/shells on
# install and take it out on removal (add-shell, remove-shell: debianutils,
# which every Debian system has).
set(MENU_RESTRICTED_SHELL ${CPACK_PACKAGING_INSTALL_PREFIX}/bin/rmenu)
set(MENU_RESTRICTED_SHELL_TARGET ${CPACK_PACKAGING_INSTALL_PREFIX}/${MENU_INSTALL_DIR}/rmenu)
foreach(script postinst postrm)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/${script}.in ${CMAKE_BINARY_DIR}/debian/${script} @ONLY)
  list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/${script})
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Only the one component, so that packing never writes install_manifest.txt,
# which `make uninstall` reads.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME};/")
include(CPack)
