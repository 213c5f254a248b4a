#!/usr/bin/env bash
# The README's two commands share build/: a user's build configured where the test command
# configured before (or the other way round) must get exactly what it asks for, not what the
# other left in the cache: no benchmarks and no -Werror in a user's build, both back in the
# test build. The options are read from the scripts themselves, so the check follows them.
set -euo pipefail
source_dir=$1
work=$2
mkdir -p "$work"

# The -D options of the first `cmake -S` line of a script, continuation lines joined.
options_of() {
    local options
    options=$(sed -e ':a' -e '/\\$/N; s/\\\n//; ta' "$source_dir/scripts/$1" |
        grep -m1 -E '^[[:space:]]*cmake -S' | grep -oE -- '-D[A-Z_]+=[A-Za-z]+') || true
    [ -n "$options" ] || { echo "no cmake -S line with options in scripts/$1" >&2; exit 1; }
    echo "$options"
}

configure_as() {
    # shellcheck disable=SC2046  # one option a word
    cmake -S "$source_dir" -B "$tree" $(options_of "$1") >"$work/$1.log" 2>&1 ||
        { cat "$work/$1.log" >&2; echo "configure as $1 failed in a tree used before" >&2; exit 1; }
}

has_bench() { grep -q '/bench/' "$tree/CMakeFiles/TargetDirectories.txt"; }
has_werror() { grep -q -- '-Werror' "$tree/src/app/CMakeFiles/veskora.dir/flags.make"; }

expect_user_build() {
    ! has_bench || { echo "after $1, a user's build still has the benchmarks" >&2; exit 1; }
    ! has_werror || { echo "after $1, a user's build still turns warnings into errors" >&2; exit 1; }
}

expect_test_build() {
    has_bench || { echo "after $1, the test build lost the benchmarks" >&2; exit 1; }
    has_werror || { echo "after $1, the test build lost -Werror" >&2; exit 1; }
}

for order in "test.sh run.sh test.sh" "run.sh test.sh run.sh"; do
    tree="$work/tree"
    rm -rf "$tree"
    before=""
    for script in $order; do
        configure_as "$script"
        if [ "$script" = run.sh ]; then expect_user_build "${before:-nothing}"; else expect_test_build "${before:-nothing}"; fi
        before="$before${before:+, }$script"
    done
    echo "PASS: $order in one tree"
done
rm -rf "$work/tree"
