#!/usr/bin/env bash
# Fails when the program's includes go round in a circle, between files (a header and its
# source are one file here) or between folders: the layers of the source map must stack.
# Usage: include-cycles.sh SOURCE_DIR
# An include names a path from its own folder or from src/; any other (a system header, a
# generated protocol header) is not ours to order.
set -euo pipefail
root=$1/src
[[ -d $root ]] || { echo "include-cycles.sh: no $root" >&2; exit 2; }
cd "$root"

# One "from to" line per include of ours, files without their extension.
file_edges() {
    find . \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print | sed 's|^\./||' | sort |
        while read -r file; do
            dir=$(dirname "$file")
            sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
                while read -r name; do
                    if [[ -f $dir/$name ]]; then
                        target=$(realpath -m --relative-to=. "$dir/$name")
                    elif [[ -f $name ]]; then
                        target=$name
                    else
                        continue
                    fi
                    echo "${file%.*} ${target%.*}"
                done
        done
}

# tsort names the nodes of every circle it meets on standard error.
report() {
    local what=$1 edges=$2 loops
    loops=$(tsort <<<"$edges" 2>&1 >/dev/null || true)
    if [[ -n $loops ]]; then
        echo "include cycle between $what:"
        sed -n 's/^tsort: //p' <<<"$loops" | grep -v 'input contains a loop' || true
        return 1
    fi
}

files=$(file_edges)
folders=$(awk '{ a = $1; b = $2; sub(/\/[^\/]*$/, "", a); sub(/\/[^\/]*$/, "", b);
                 if (a != b) print a, b }' <<<"$files" | sort -u)
status=0
report files "$files" || status=1
report folders "$folders" || status=1
exit $status
