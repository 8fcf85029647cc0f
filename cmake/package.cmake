# cpack -G DEB: velmora_<version>_<arch>.deb. Depends comes from
# dpkg-shlibdeps, plus the font velmora-pdf draws with.
set(VELMORA_PACKAGE_MAINTAINER "The VELMORA authors"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The VELMORA authors")
set(CPACK_PACKAGE_CONTACT "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "money receipts in German for the text terminal")
set(CPACK_PACKAGE_DESCRIPTION
  "VELMORA writes and prints money receipts (Quittung) in German on an 80x25 colour text \
screen, for an Epson ESC/P dot-matrix printer, a file, a CUPS queue or PDF files. It works out \
net amount and VAT, spells the amount in words and keeps a payer list. zeilex shows and \
thins out that list; velmora-pdf draws a printer file as the printer would print it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)

include(CPack)
