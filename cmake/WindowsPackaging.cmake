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
set(CPACK_STRIP_FILES ON)
include(CPack)

# The msi takes the program stripped, as the zip does.
find_program(VESKORA_WIXL wixl)
set(stage "${PROJECT_BINARY_DIR}/msi")
set(VESKORA_MSI_EXE "${stage}/veskora.exe")
set(VESKORA_MSI_ICON "${PROJECT_BINARY_DIR}/src/app/windows/MAINICON.ico")
set(VESKORA_MSI_README "${PROJECT_SOURCE_DIR}/README.md")
set(VESKORA_MSI_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
configure_file("${PROJECT_SOURCE_DIR}/data/windows/veskora.wxs.in" "${stage}/veskora.wxs" @ONLY)
set(msi "${PROJECT_BINARY_DIR}/${VESKORA_PACKAGE_BASENAME}.msi")
add_custom_command(OUTPUT "${VESKORA_MSI_EXE}"
  COMMAND "${CMAKE_STRIP}" -o "${VESKORA_MSI_EXE}" "$<TARGET_FILE:veskora>"
  DEPENDS veskora VERBATIM)
if(VESKORA_WIXL)
  add_custom_command(OUTPUT "${msi}"
    COMMAND "${VESKORA_WIXL}" --arch x64 -o "${msi}" "${stage}/veskora.wxs"
    DEPENDS "${VESKORA_MSI_EXE}" "${stage}/veskora.wxs" veskora_icon
    COMMENT "Building ${VESKORA_PACKAGE_BASENAME}.msi with wixl" VERBATIM)
else()
  add_custom_command(OUTPUT "${msi}"
    COMMAND "${CMAKE_COMMAND}" -E echo "wixl (Debian package wixl) is needed for the .msi"
    COMMAND "${CMAKE_COMMAND}" -E false VERBATIM)
endif()
add_custom_target(veskora_msi DEPENDS "${msi}")
add_custom_target(windows_packages
  COMMAND "${CMAKE_CPACK_COMMAND}" -G ZIP --config "${PROJECT_BINARY_DIR}/CPackConfig.cmake"
  DEPENDS veskora veskora_msi
  WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
  COMMENT "Building ${VESKORA_PACKAGE_BASENAME}.zip" VERBATIM)
