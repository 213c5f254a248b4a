# Read by cpack before it makes the .deb: without dpkg-shlibdeps cpack would quietly make a
# package that depends on nothing, which installs but cannot start where the libraries are
# missing; without file it cannot tell the binaries. Both come with scripts/packages/deb.txt.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(VESKORA_DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(VESKORA_FILE file)
  if(NOT VESKORA_DPKG_SHLIBDEPS OR NOT VESKORA_FILE)
    message(FATAL_ERROR "The .deb needs dpkg-shlibdeps and file, to find the run-time libraries "
      "it depends on: install dpkg-dev and file (scripts/install-deps.sh deb).")
  endif()
endif()
