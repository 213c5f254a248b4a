#!/usr/bin/env bash
# Runs one static checker over our own translation units in the build's compile database,
# with zero findings allowed.
# Usage: static-checks.sh clang-tidy|cppcheck SOURCE_DIR BUILD_DIR
set -euo pipefail
tool=$1 source=$2 build=$3
work="$build/static-$tool"
mkdir -p "$work"
cmake -DINPUT="$build/compile_commands.json" -DOUTPUT="$work/compile_commands.json" \
    -DSOURCE_DIR="$source" -DBINARY_DIR="$build" -P "$source/tests/static/OurCompileCommands.cmake"
jobs=$(nproc)
case $tool in
clang-tidy)
    # Configuration from the tree's .clang-tidy; every finding is an error.
    run-clang-tidy -quiet -j "$jobs" -p "$work"
    ;;
cppcheck)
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
