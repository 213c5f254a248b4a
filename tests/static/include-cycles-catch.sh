#!/usr/bin/env bash
# Proves the include-cycle check on broken copies of the sources: one file that includes a
# folder above its own, one that includes the header of a file that includes it. Each copy
# must fail, naming the circle; the sources themselves must pass.
# Usage: include-cycles-catch.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1 work=$2
check="$source/tests/static/include-cycles.sh"

# copy NAME FILE INCLUDE: a copy of src/ whose FILE also includes INCLUDE.
copy() {
    rm -rf "${work:?}/$1" && mkdir -p "$work/$1"
    cp -r "$source/src" "$work/$1/src"
    printf '#include "%s"\n' "$3" >>"$work/$1/src/$2"
}

expect_caught() {
    local name=$1 what=$2 output
    if output=$("$check" "$work/$name"); then
        echo "FAIL: the cycle in $name was not found" >&2
        return 1
    fi
    grep -q "include cycle between $what" <<<"$output" ||
        { echo "FAIL: $name: $output" >&2; return 1; }
    echo "caught ($name): $(tr '\n' ' ' <<<"$output")"
}

"$check" "$source"
copy folders forms/xcb/Atoms.cpp forms/x11/X11WindowSystem.h
expect_caught folders folders
copy files forms/Form.cpp forms/Application.h
expect_caught files files
