#!/usr/bin/env bash
# Builds everything in build/ and runs every test: unit, end-to-end and install; then builds
# every target again in Release with g++ (build-release/) and in RelWithDebInfo with clang++
# (build-clang/) and runs the unit tests there; then the unit and end-to-end tests once more on a
# build with AddressSanitizer and UBSan, in build-asan/, where any sanitizer report, even from a
# process no test waits for, fails the run. Warnings are errors in every one of these builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESKORA_BUILD_TESTS=ON \
    -DVESKORA_WERROR=ON
cmake --build "$root/build" -j "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

# Another optimiser level and another compiler warn differently; the unit tests show that the
# code still means the same there. The fuzzed reader is built one way only (clang, its own
# flags), already in build/, so these leave it out.
other_build() { # DIR COMPILER BUILD_TYPE
    cmake -S "$root" -B "$1" -DCMAKE_CXX_COMPILER="$2" -DCMAKE_BUILD_TYPE="$3" \
        -DVESKORA_BUILD_TESTS=ON -DVESKORA_WERROR=ON -DVESKORA_BUILD_FUZZ=OFF
    cmake --build "$1" -j "$(nproc)"
    ctest --test-dir "$1" --output-on-failure -j "$(nproc)" -L unit
}
other_build "$root/build-release" g++ Release
other_build "$root/build-clang" clang++ RelWithDebInfo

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
