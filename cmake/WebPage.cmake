# veskora_web_page(<target> <dir>)
# Makes an emscripten executable a static page: <dir>/index.html with <target>.js and
# <target>.wasm beside it, working from any http origin with no server code.
set(VESKORA_WEB_SHELL "${PROJECT_SOURCE_DIR}/src/app/index.html")
function(veskora_web_page target dir)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${dir}")
  # No file system, only the browser's environment; the runtime's exit is the page's end
  # (page.js).
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sFILESYSTEM=0
    -sEXIT_RUNTIME=1)
  set(VESKORA_WEB_SCRIPT "${target}.js")
  configure_file("${VESKORA_WEB_SHELL}" "${dir}/index.html" @ONLY)
endfunction()
