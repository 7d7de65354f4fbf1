# `cmake --install`: the PC's programs and the start procedure go into a folder
# of their own, PREFIX/lib/programmmenue, so that the interpreter, which runs
# the programs of its own folder on the PC directly, never takes other host
# programs for them; PREFIX/bin gets only the host command `menu`, a link.
set(MENU_INSTALL_DIR lib/programmmenue)
install(TARGETS menu command menuneu menures halteda zeigpfad RUNTIME DESTINATION ${MENU_INSTALL_DIR})
install(FILES ${MENU_BIN_DIR}/MENU.BAT DESTINATION ${MENU_INSTALL_DIR})
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(REMOVE \"\${bin}/menu\")
  file(CREATE_LINK ../${MENU_INSTALL_DIR}/menu \"\${bin}/menu\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/menu -> ../${MENU_INSTALL_DIR}/menu\")
")
install(FILES ${CMAKE_SOURCE_DIR}/man/menu.1 DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/man/menu.dat.5 DESTINATION share/man/man5)
