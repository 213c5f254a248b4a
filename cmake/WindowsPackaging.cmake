# The Windows packages: a portable zip ("cpack -G ZIP") and an .msi made by wixl (msitools),
# both holding the one executable with the README and the licence. The target
# windows_packages makes both in the build tree.
set(VESKORA_PACKAGE_BASENAME "veskora-${PROJECT_VERSION}-win64")

install(TARGETS veskora RUNTIME DESTINATION .)
install(FILES README.md DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME veskora)
set(CPACK_PACKAGE_VENDOR "Veskora developers")
set(CPACK_PACKAGE_FILE_NAME "${VESKORA_PACKAGE_BASENAME}")
# No strip here: a release build links veskora.exe stripped (veskora_strip_release), and a
# second strip would only stamp a new time into its header. Each package holds the very file
# the build made and its tests ran, byte for byte.
include(CPack)

# The .msi is made in a stage of its own (cmake/MakeMsi.cmake), the program as in the zip.
# The UpgradeCode is Veskora's for good: every .msi of any version carries it.
find_program(VESKORA_WIXL wixl)
find_program(VESKORA_MSIBUILD msibuild)
set(VESKORA_UPGRADE_CODE 2EB41E0C-AB10-42B9-9D69-AB68A647785D)
set(stage "${PROJECT_BINARY_DIR}/msi")
# The exe's FILEVERSION (src/app/Veskora.rc.in).
set(VESKORA_FILE_VERSION
  "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
configure_file("${PROJECT_SOURCE_DIR}/data/windows/veskora.wxs.in" "${stage}/veskora.wxs" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/data/windows/Upgrade.idt.in" "${stage}/Upgrade.idt" @ONLY)
set(msi "${PROJECT_BINARY_DIR}/${VESKORA_PACKAGE_BASENAME}.msi")
set(ico "${PROJECT_BINARY_DIR}/src/app/windows/MAINICON.ico")
add_custom_command(OUTPUT "${stage}/veskora.exe" "${stage}/veskora.ico" "${stage}/README.md"
                          "${stage}/LICENSE.txt"
  COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:veskora>" "${stage}/veskora.exe"
  COMMAND "${CMAKE_COMMAND}" -E copy "${ico}" "${stage}/veskora.ico"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/README.md" "${stage}/README.md"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/LICENSE" "${stage}/LICENSE.txt"
  DEPENDS veskora veskora_icon "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE"
  VERBATIM)
if(VESKORA_WIXL AND VESKORA_MSIBUILD)
  add_custom_command(OUTPUT "${msi}"
    COMMAND "${CMAKE_COMMAND}" "-DWIXL=${VESKORA_WIXL}" "-DMSIBUILD=${VESKORA_MSIBUILD}"
            "-DOUTPUT=${msi}" "-DFILE_VERSION=${VESKORA_FILE_VERSION}"
            -P "${PROJECT_SOURCE_DIR}/cmake/MakeMsi.cmake"
    DEPENDS "${stage}/veskora.exe" "${stage}/veskora.wxs" "${stage}/Upgrade.idt"
            "${PROJECT_SOURCE_DIR}/cmake/MakeMsi.cmake"
    WORKING_DIRECTORY "${stage}"
    COMMENT "Building ${VESKORA_PACKAGE_BASENAME}.msi with wixl" VERBATIM)
else()
  add_custom_command(OUTPUT "${msi}"
    COMMAND "${CMAKE_COMMAND}" -E echo "wixl and msibuild (Debian packages wixl, msitools) are needed for the .msi"
    COMMAND "${CMAKE_COMMAND}" -E false VERBATIM)
endif()
add_custom_target(veskora_msi DEPENDS "${msi}")
add_custom_target(windows_packages
  COMMAND "${CMAKE_CPACK_COMMAND}" -G ZIP --config "${PROJECT_BINARY_DIR}/CPackConfig.cmake"
  DEPENDS veskora veskora_msi
  WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
  COMMENT "Building ${VESKORA_PACKAGE_BASENAME}.zip" VERBATIM)
