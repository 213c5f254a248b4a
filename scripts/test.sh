#!/usr/bin/env bash
# Builds everything in build/ (Release, g++) and runs every test: unit, end-to-end and install;
# then builds every target again in RelWithDebInfo with clang++ (build-clang/) and runs the unit
# tests there; then the unit and end-to-end tests once more on a build with AddressSanitizer and
# UBSan, in build-asan/, where any sanitizer report, even from a process no test waits for, fails
# the run. Warnings are errors in every one of these builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run test
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVESKORA_BUILD_TESTS=ON \
    -DVESKORA_WERROR=ON
cmake --build "$root/build" -j "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

# Another compiler warns differently; the unit tests show that the code still means the same
# there. The fuzzed reader is built one way only (clang, its own flags), already in build/, so
# this build leaves it out.
clang="$root/build-clang"
cmake -S "$root" -B "$clang" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVESKORA_BUILD_TESTS=ON -DVESKORA_WERROR=ON -DVESKORA_BUILD_FUZZ=OFF
cmake --build "$clang" -j "$(nproc)"
ctest --test-dir "$clang" --output-on-failure -j "$(nproc)" -L unit

asan="$root/build-asan"
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESKORA_BUILD_TESTS=ON \
    -DVESKORA_SANITIZE=ON -DVESKORA_WERROR=ON
cmake --build "$asan" -j "$(nproc)"
rm -rf "$asan/sanitizer-reports"
status=0
ctest --test-dir "$asan" --output-on-failure -j "$(nproc)" -L 'unit|e2e' || status=$?
if compgen -G "$asan/sanitizer-reports/*" >/dev/null; then
    cat "$asan"/sanitizer-reports/*
    echo "test.sh: sanitizer reports above (build-asan/sanitizer-reports)" >&2
    status=1
fi
exit "$status"
