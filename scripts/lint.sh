#!/usr/bin/env bash
# The static checks over all of our code, the tests' and the benchmarks' included (the test
# command runs clang-tidy over the program only): clang-format, clang-tidy, cppcheck, on the
# compile database of build/ (made by scripts/test.sh, or by any configure of build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VESKORA_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh" run test
[ -f "$build/compile_commands.json" ] ||
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVESKORA_BUILD_TESTS=ON
# The generated protocol headers are part of what the sources include.
cmake --build "$build" -j "$(nproc)"
status=0
for tool in clang-format clang-tidy cppcheck; do
    echo "== $tool"
    "$root/tests/static/static-checks.sh" "$tool" "$root" "$build" all || status=1
done
exit "$status"
