# What cmake --install and the package put where; the German man pages
# go where man finds them for a German locale, and every page names the
# documents where they went. The programs share
# one folder, so velmora finds zeilex beside itself there too.
include(GNUInstallDirs)
install(TARGETS velmora velmora-b zeilex velmora-pdf velmora-journal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "
  set(velmora_man_source \"${PROJECT_SOURCE_DIR}/man\")
  set(velmora_man_work \"${PROJECT_BINARY_DIR}/man\")
  set(velmora_man_dir \"${CMAKE_INSTALL_MANDIR}\")
  set(velmora_doc_dir \"${CMAKE_INSTALL_DOCDIR}\")")
install(SCRIPT cmake/install_man_pages.cmake)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
