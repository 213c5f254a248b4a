# How our targets are built and linked, in one place: the sanitizers, the run-time libraries a
# program carries in, and what a module may leave for the program to supply.

# VESKORA_SANITIZE: every target of ours built with AddressSanitizer and
# UndefinedBehaviorSanitizer. The first report ends the process with a failure status, so a
# test that checks how the program exits also fails on any report.
option(VESKORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(VESKORA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
  -fno-omit-frame-pointer)

if(VESKORA_SANITIZE)
  # Directory-wide, before the subdirectories, so that no target of ours is left out.
  add_compile_options(${VESKORA_SANITIZER_FLAGS})
  add_link_options(${VESKORA_SANITIZER_FLAGS})

  # Options for every process a test starts, read by ctest before it runs the tests. Every
  # report also goes to a file in sanitizer-reports/, so that one from a process whose exit
  # no test looks at (a program a test stops with a signal) is not lost: scripts/test.sh
  # fails when the directory is not empty. Leaks in the system's libraries are not ours to
  # fix: the suppressions name each with its reason.
  set(VESKORA_LSAN_SUPPRESSIONS "${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp")
  set(reports "${PROJECT_BINARY_DIR}/sanitizer-reports")
  file(WRITE "${PROJECT_BINARY_DIR}/SanitizerEnvironment.cmake"
    "file(MAKE_DIRECTORY \"${reports}\")\n"
    "set(ENV{ASAN_OPTIONS} \"exitcode=86:detect_leaks=1:log_path=${reports}/asan:"
    "detect_stack_use_after_return=1:check_initialization_order=1\")\n"
    "set(ENV{UBSAN_OPTIONS} \"exitcode=86:print_stacktrace=1:halt_on_error=1:"
    "log_path=${reports}/ubsan\")\n"
    "set(ENV{LSAN_OPTIONS} \"suppressions=${VESKORA_LSAN_SUPPRESSIONS}:print_suppressions=0\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
    "${PROJECT_BINARY_DIR}/SanitizerEnvironment.cmake")
endif()

# A program that carries its compiler's run-time libraries in. On Windows everything (one file
# that runs as it is, under Wine or on any Windows). On Linux the C++ run-time: as a shared
# library it is over half of a running Veskora's memory and much of its start-up (thousands of
# symbols bound before main; docs/performance.md). Not under the sanitizers: clang's sanitizer
# runtime, linked into the program, takes the throw of every module into the program's own
# unwinder, which a module's frames, unwound by the shared one, cannot meet (the program aborts
# on the first exception a module throws).
function(veskora_link_runtime_in target)
  if(WIN32)
    target_link_options(${target} PRIVATE -static)
  elseif(NOT VESKORA_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# A program handed on as the build leaves it (shipped, or copied to a Windows machine): no
# symbol table in a release build.
function(veskora_strip_release target)
  target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endfunction()

# A module may leave symbols for the program to supply; ours must not. (clang's sanitizer
# runtime is the one exception: it is linked into the program only.)
function(veskora_module_links_alone target)
  if(NOT (VESKORA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
