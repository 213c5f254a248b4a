#!/usr/bin/env bash
# Runs one static checker over our own sources, with zero findings allowed.
# Usage: static-checks.sh clang-tidy|cppcheck|clang-format SOURCE_DIR BUILD_DIR [program|all]
# clang-tidy and cppcheck take the translation units of the build's compile database: the
# scope "program" (the default) is the program and its build tools, "all" adds the tests' and
# the benchmarks' code. clang-format takes every source and header of ours in either scope.
set -euo pipefail
tool=$1 source=$2 build=$3 scope=${4:-program}
case $scope in
program) skip='^(tests|bench)/' ;;
all) skip='' ;;
*) echo "static-checks.sh: unknown scope $scope" >&2; exit 2 ;;
esac
work="$build/static-$tool-$scope"
jobs=$(nproc)

# Our entries of the compile database, in $work/compile_commands.json.
our_units() {
    mkdir -p "$work"
    cmake -DINPUT="$build/compile_commands.json" -DOUTPUT="$work/compile_commands.json" \
        -DSOURCE_DIR="$source" -DBINARY_DIR="$build" -DSKIP="$skip" \
        -P "$source/tests/static/OurCompileCommands.cmake"
}

case $tool in
clang-format)
    # As .clang-format lays it out.
    cd "$source"
    find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 |
        xargs -0 clang-format --dry-run -Werror
    ;;
clang-tidy)
    # Configuration from the tree's .clang-tidy; every finding is an error.
    our_units
    run-clang-tidy -quiet -j "$jobs" -p "$work"
    ;;
cppcheck)
    our_units
    cppcheck --project="$work/compile_commands.json" --library=googletest --std=c++20 \
        --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1 \
        --suppressions-list="$source/tests/static/cppcheck.supp" --quiet -j "$jobs" \
        --cppcheck-build-dir="$work"
    ;;
*)
    echo "static-checks.sh: unknown checker $tool" >&2
    exit 2
    ;;
esac
