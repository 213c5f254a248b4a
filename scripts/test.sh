#!/usr/bin/env bash
# Builds everything in build/ (Release, g++) and runs every test: unit, end-to-end, static and
# install; then builds every target again with clang++ in RelWithDebInfo with AddressSanitizer
# and UBSan, in build-asan/, and runs the unit and end-to-end tests there, where any sanitizer
# report, even from a process no test waits for, fails the run. Two compilers, because each
# warns differently and each must find that the code means the same; warnings are errors in
# both builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run test
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVESKORA_BUILD_TESTS=ON \
    -DVESKORA_WERROR=ON -DVESKORA_BUILD_BENCH=ON
cmake --build "$root/build" -j "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

# The fuzzed reader is built one way only (clang, its own flags), already in build/, so this
# build leaves it out.
asan="$root/build-asan"
cmake -S "$root" -B "$asan" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVESKORA_BUILD_TESTS=ON -DVESKORA_SANITIZE=ON -DVESKORA_WERROR=ON -DVESKORA_BUILD_FUZZ=OFF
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
