# Every target of ours compiles with the same strict warnings. They become errors only for the
# developers and CI (VESKORA_WERROR, on in scripts/test.sh): a user's or packager's build with
# another compiler, version or set of flags must not fail on a warning we have not seen.
option(VESKORA_WERROR "Treat compiler warnings as errors (for developers and CI)" OFF)

add_library(veskora_warnings INTERFACE)
target_compile_options(veskora_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wcast-align
  # The Wayland protocols' generated glue is C.
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual>
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${VESKORA_WERROR}>:-Werror>)
