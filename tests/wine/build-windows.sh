#!/usr/bin/env bash
# The Windows build the wine tests run: build-windows/veskora.exe as the build script leaves it,
# and in the same build the test programs (unit tests, the throwing build, the box probe).
set -euo pipefail
root=$1
build=$2
"$root/scripts/build-windows.sh"
cmake -S "$root" -B "$build" -DVESKORA_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target veskora wine_test_programs
