#!/usr/bin/env bash
# The Windows build the wine tests run: build-windows/veskora.exe as the build script leaves it,
# its .msi, and in the same build the test programs (unit tests, the throwing build, the box
# probe).
set -euo pipefail
root=$1
build=$2
"$root/scripts/build-windows.sh" --package -DVESKORA_BUILD_TESTS=ON -DVESKORA_WERROR=ON
jobs=$(nproc); [ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" -j "$jobs" --target wine_test_programs
