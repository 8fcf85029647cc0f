# What cmake --install and the package put where; the German man pages
# go where man finds them for a German locale. The programs share
# one folder, so velmora finds zeilex beside itself there too.
include(GNUInstallDirs)
install(TARGETS velmora velmora-b zeilex velmora-pdf velmora-journal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY man/man1 man/man5 DESTINATION ${CMAKE_INSTALL_MANDIR})
install(DIRECTORY man/de/man1 man/de/man5 DESTINATION ${CMAKE_INSTALL_MANDIR}/de)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
