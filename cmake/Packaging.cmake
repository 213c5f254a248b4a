# The Debian package, made by "cpack -G DEB" from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veskora)
set(CPACK_PACKAGE_VENDOR "Veskora developers")
set(CPACK_PACKAGE_CONTACT "${VESKORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen monitor test with solid colours and a grid")
# Debian wants the long description in lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Veskora fills the primary monitor with one exact solid colour, so that dead or\n"
  "stuck pixels and uneven colour across the panel stand out. The right mouse\n"
  "button steps to the next of fifteen test screens, the left one back; the last\n"
  "two add a one-pixel grid. Any key closes it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VESKORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/DebPackageTools.cmake")
include(CPack)
