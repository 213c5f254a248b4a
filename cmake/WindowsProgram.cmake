# veskora_windows_program(<target>): makes <target> a one-file Windows GUI program: everything
# linked in statically (no DLL but Windows' own beside it), and its resources: the icon
# MAINICON, the version, the manifest.
include(ExternalProject)

# The icon is written from MAINICON.xpm by a tool of ours that runs here, on the build
# machine, so it is built apart with the build machine's own compiler.
# Cached, like the version the resources carry, so that programs defined in any directory
# of the build find them.
set(VESKORA_XPM_TO_ICO "${PROJECT_BINARY_DIR}/host-tools/veskora_xpm_to_ico" CACHE INTERNAL "")
foreach(part VERSION VERSION_MAJOR VERSION_MINOR VERSION_PATCH)
  set(VESKORA_${part} "${Veskora_${part}}" CACHE INTERNAL "")
endforeach()
if(NOT TARGET veskora_host_tools)
  ExternalProject_Add(veskora_host_tools
    SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../tools/xpm-to-ico"
    BINARY_DIR "${PROJECT_BINARY_DIR}/host-tools"
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS "${VESKORA_XPM_TO_ICO}"
    BUILD_ALWAYS ON)
endif()

function(veskora_windows_program target)
  set(app "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/app")
  set(gen "${CMAKE_CURRENT_BINARY_DIR}/windows")
  set(ico "${gen}/MAINICON.ico")
  add_custom_command(OUTPUT "${ico}"
    COMMAND "${VESKORA_XPM_TO_ICO}" "${app}/MAINICON.xpm" "${ico}"
    # The tool's file as well as its target: a rebuilt tool must write the icon again.
    DEPENDS veskora_host_tools "${VESKORA_XPM_TO_ICO}" "${app}/MAINICON.xpm"
    COMMENT "Writing MAINICON.ico from MAINICON.xpm" VERBATIM)
  add_custom_target(${target}_icon DEPENDS "${ico}")

  set(VESKORA_ICON_FILE "${ico}")
  set(VESKORA_MANIFEST_FILE "${gen}/${target}.exe.manifest")
  configure_file("${app}/Veskora.manifest.in" "${VESKORA_MANIFEST_FILE}" @ONLY)
  configure_file("${app}/Veskora.rc.in" "${gen}/${target}.rc" @ONLY)
  target_sources(${target} PRIVATE "${gen}/${target}.rc")
  set_source_files_properties("${gen}/${target}.rc" PROPERTIES
    OBJECT_DEPENDS "${ico};${VESKORA_MANIFEST_FILE}")
  add_dependencies(${target} ${target}_icon)

  target_link_options(${target} PRIVATE -mwindows -Wl,--gc-sections)
  veskora_link_runtime_in(${target})
  veskora_strip_release(${target})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME "${target}" SUFFIX ".exe")
endfunction()
