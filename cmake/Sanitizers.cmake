# VESKORA_SANITIZE: every target of ours built with AddressSanitizer and
# UndefinedBehaviorSanitizer. The first report ends the process with a failure status, so a
# test that checks how the program exits also fails on any report.
option(VESKORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(VESKORA_SANITIZE)
  # Directory-wide, before the subdirectories, so that no target of ours is left out.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)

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
