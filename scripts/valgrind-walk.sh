#!/usr/bin/env bash
# One walk under valgrind's memcheck, in an Xvfb of its own: start, all fifteen screens,
# a key to close; then the test program's error box, Enter, a key. Fails on any memcheck
# error and on any leak definitely or indirectly lost; what the system's libraries keep
# for the life of the process is suppressed in tests/sanitizers/valgrind.supp, with reasons.
# Builds build/ first, like scripts/test.sh (the walk takes a minute or two).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target veskora veskora_e2e_throwing veskora_robustness

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The driver starts programs by path: each one is valgrind wrapped around the real program,
# with the same process id, so the harness finds its window and signals it as usual.
wrap() {
    local name=$1 program=$2
    cat > "$work/$name" <<WRAPPER
#!/bin/sh
exec valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \\
    --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \\
    --track-origins=yes --num-callers=30 \\
    --suppressions="$root/tests/sanitizers/valgrind.supp" --gen-suppressions=all \\
    --log-file="$work/$name.%p.log" "$program"
WRAPPER
    chmod +x "$work/$name"
}
wrap veskora "$build/veskora"
wrap throwing "$build/veskora_e2e_throwing"

status=0
"$build/tests/robustness/veskora_robustness" --suite walk \
    --program "$work/veskora" --throwing "$work/throwing" || status=$?
for log in "$work"/*.log; do
    echo "== $(basename "$log")"
    grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable' "$log" || true
    if ! grep -q 'ERROR SUMMARY: 0 errors' "$log"; then
        cat "$log"
        status=1
    fi
done
exit "$status"
