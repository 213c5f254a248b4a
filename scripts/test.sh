#!/usr/bin/env bash
# Builds everything in build/ and runs every test: unit, end-to-end and install; then the unit
# and end-to-end tests once more on a build with AddressSanitizer and UBSan, in build-asan/,
# where any sanitizer report, even from a process no test waits for, fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESKORA_BUILD_TESTS=ON
cmake --build "$root/build" -j "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

asan="$root/build-asan"
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESKORA_BUILD_TESTS=ON -DVESKORA_SANITIZE=ON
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
