# What cmake --install and the package put where. The four programs share
# one folder, so velmora finds zeilex beside itself there too.
include(GNUInstallDirs)
install(TARGETS velmora velmora-b zeilex velmora-pdf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY man/man1 DESTINATION ${CMAKE_INSTALL_MANDIR})
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
