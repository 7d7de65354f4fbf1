# `cmake --install`: the PC's programs and the start procedure go into a folder
# of their own, PREFIX/lib/programmmenue. The interpreter runs the programs of
# its own folder on the PC directly, so it never takes other host programs
# for them there. PREFIX/bin gets only the host command `menu`, a link.
# The demonstration is a template under PREFIX/share that is copied, never run
# in place. Every rule belongs to the component `programmmenue` (the default
# set in CMakeLists.txt), the one the package is made of; MENU_PROGRAMS is
# set there too. Nothing of these folders is built into the programs: they
# find each other from where they stand.
set(MENU_INSTALL_DIR lib/programmmenue)
set(MENU_DEMO_INSTALL_DIR share/programmmenue/demo)
set(MENU_DOC_INSTALL_DIR share/doc/programmmenue)

install(TARGETS ${MENU_PROGRAMS} RUNTIME DESTINATION ${MENU_INSTALL_DIR})
install(FILES ${MENU_BIN_DIR}/MENU.BAT DESTINATION ${MENU_INSTALL_DIR})

# A relative link, made in the build folder and installed as a link, so that
# it is listed in the install manifest and works under any DESTDIR or root.
set(menu_link ${CMAKE_BINARY_DIR}/install-link/menu)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
file(CREATE_LINK ../${MENU_INSTALL_DIR}/menu ${menu_link} SYMBOLIC)
install(FILES ${menu_link} DESTINATION bin)

install(FILES ${CMAKE_SOURCE_DIR}/man/menu.1 DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/man/menu.dat.5 DESTINATION share/man/man5)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/ DESTINATION ${MENU_DEMO_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${MENU_DOC_INSTALL_DIR})
