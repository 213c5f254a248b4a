#!/usr/bin/env bash
# Starts sway on its headless backend with two outputs of one size and scale, runs the
# Wayland probe in it (the floor on the first output, Veskora on the second), and stops it.
#   run-in-sway.sh WIDTHxHEIGHT SCALE PROBE --veskora PATH --floor PATH [PROBE ARGUMENTS]
# The session is the compositor tests' own (tests/e2e/compositors/common/session.sh): as root
# everything runs as the user VESKORA_E2E_USER, from copies that user can reach.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tests/e2e/compositors/common/session.sh
. "$here/../../tests/e2e/compositors/common/session.sh"

mode=$1 scale=$2 probe=$3
shift 3

# Veskora first: the session copies its modules from beside it.
veskora= floor= rows_out=
rest=()
while [ $# -gt 0 ]; do
  case $1 in
    --veskora) veskora=$2; shift 2 ;;
    --floor) floor=$2; shift 2 ;;
    --rows) rows_out=$2; shift 2 ;; # written by the user, copied out by us
    *) rest+=("$1"); shift ;;
  esac
done
[ -n "$veskora" ] && [ -n "$floor" ] || { echo "usage: see the head of $0" >&2; exit 2; }
# A walk at 8K takes minutes; sway itself must be ready within its own bound.
session_begin wlbench 1800 "$veskora" "$floor" "$probe"
args=(--veskora "$program_bin" --floor "$dir/bin/$(basename "$floor")" "${rest[@]}")
[ -z "$rows_out" ] || args+=(--rows "$out/rows.md")

width=${mode%x*} height=${mode#*x}
logical=$((width / scale))
cat >"$dir/config" <<CONFIG
xwayland disable
output HEADLESS-1 mode ${width}x${height} scale ${scale} position 0 0
output HEADLESS-2 mode ${width}x${height} scale ${scale} position ${logical} 0
default_border none
focus_follows_mouse no
CONFIG
chmod a+r "$dir/config"
user_env+=(WLR_HEADLESS_OUTPUTS=2)
start_sway "$dir/config"

status=0
as_user WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc" \
  "$dir/bin/$(basename "$probe")" --scale "$scale" "${args[@]}" || status=$?
if [ "$status" -ne 0 ]; then
  [ -s "$dir/sway.log" ] && { echo "--- sway.log" >&2; tail -n 30 "$dir/sway.log" >&2; }
elif [ -n "$rows_out" ]; then
  cat "$out/rows.md" >>"$rows_out"
fi
exit "$status"
