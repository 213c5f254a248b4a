# veskora_web_page(<target> <dir> [<function>...])
# Makes an emscripten executable a static page: <dir>/index.html with <target>.js and
# <target>.wasm beside it, working from any http origin with no server code. The functions
# (names as the wasm's names section has them, * for any ending) are the program's own on
# the way from main to the form library's loop.
set(VESKORA_WEB_SHELL "${PROJECT_SOURCE_DIR}/src/app/index.html")
function(veskora_web_page target dir)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${dir}")
  # No file system, only the browser's environment; the runtime's exit is the page's end
  # (page.js).
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sFILESYSTEM=0
    -sEXIT_RUNTIME=1)
  # What can be asleep when the program waits (src/forms/web/CMakeLists.txt).
  get_property(sleepers GLOBAL PROPERTY VESKORA_WEB_SLEEPERS)
  list(PREPEND sleepers main ${ARGN})
  list(TRANSFORM sleepers PREPEND "'")
  list(TRANSFORM sleepers APPEND "'")
  list(JOIN sleepers "," only)
  target_link_options(${target} PRIVATE "-sASYNCIFY_ONLY=[${only}]")
  set(VESKORA_WEB_SCRIPT "${target}.js")
  set(VESKORA_WEB_WASM "${target}.wasm")
  configure_file("${VESKORA_WEB_SHELL}" "${dir}/index.html" @ONLY)
endfunction()
