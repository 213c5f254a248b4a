# Installation in the freedesktop and Debian layout, the .deb package and their test.
# The release date is the one fact besides the version that the installed files carry.
set(VESKORA_RELEASE_DATE "2026-12-18")
set(VESKORA_RELEASE_DATE_RFC2822 "Fri, 18 Dec 2026 12:00:00 +0000")
set(VESKORA_MAINTAINER "Veskora developers <veskora@example.org>")

add_subdirectory("${PROJECT_SOURCE_DIR}/tools/xpm-to-png" "${PROJECT_BINARY_DIR}/tools/xpm-to-png")
add_subdirectory("${PROJECT_SOURCE_DIR}/data" "${PROJECT_BINARY_DIR}/data")
include(Packaging)

if(VESKORA_BUILD_TESTS)
  add_subdirectory("${PROJECT_SOURCE_DIR}/tests/install" "${PROJECT_BINARY_DIR}/tests/install")
endif()
