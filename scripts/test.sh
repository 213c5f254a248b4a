#!/usr/bin/env bash
# Builds everything in build/ and runs every test: unit, end-to-end and install; then the unit
# and end-to-end tests once more on a build with AddressSanitizer and UBSan, in build-asan/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESKORA_SANITIZE=ON
cmake --build "$root/build-asan" -j "$(nproc)"
ctest --test-dir "$root/build-asan" --output-on-failure -j "$(nproc)" -L 'unit|e2e'
