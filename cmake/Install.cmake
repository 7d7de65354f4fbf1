# `cmake --install`: the PC's programs and the start procedure go into a folder
# of their own, PREFIX/lib/programmmenue. The interpreter runs the programs of
# its own folder on the PC directly, so it never takes other host programs
# for them there. PREFIX/bin gets only the host commands `menu` and `rmenu`,
# links.
# The demonstration is a template under PREFIX/share that is copied, never run
# in place. Every rule belongs to the component `programmmenue` (the default
# set in CMakeLists.txt), the one the package is made of; MENU_PROGRAMS is
# set there too. Nothing of these folders is built into the programs: they
# find each other from where they stand.
set(MENU_INSTALL_DIR lib/programmmenue)
set(MENU_DEMO_INSTALL_DIR share/programmmenue/demo)
set(MENU_DOC_INSTALL_DIR share/doc/programmmenue)

install(TARGETS programme menu rmenu RUNTIME DESTINATION ${MENU_INSTALL_DIR})
install(FILES ${MENU_BIN_DIR}/MENU.BAT DESTINATION ${MENU_INSTALL_DIR})

# Relative links, made in the build folder and installed as links, so that
# they are listed in the install manifest and work under any DESTDIR or root:
# the host commands in PREFIX/bin, the PC's programs beside their one file
# (src/programs).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link/programs)
foreach(command menu rmenu)
  file(CREATE_LINK ../${MENU_INSTALL_DIR}/${command} ${CMAKE_BINARY_DIR}/install-link/${command} SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/install-link/${command} DESTINATION bin)
endforeach()
foreach(program command menuneu menures halteda zeigpfad)
  file(CREATE_LINK programme ${CMAKE_BINARY_DIR}/install-link/programs/${program} SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/install-link/programs/${program} DESTINATION ${MENU_INSTALL_DIR})
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/man/menu.1 DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/man/menu.dat.5 DESTINATION share/man/man5)
install(FILES ${CMAKE_SOURCE_DIR}/man/rmenu.8 DESTINATION share/man/man8)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/ DESTINATION ${MENU_DEMO_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/linux-users.md DESTINATION ${MENU_DOC_INSTALL_DIR})
