#!/usr/bin/env bash
# Starts sway on its headless backend, runs the Wayland checks inside it, and stops it.
#   run-on-sway.sh CHECKS PROGRAM THROWING SUITE WIDTH HEIGHT SCALE
# CHECKS (veskora_wl_e2e) runs PROGRAM (and THROWING, the build whose handler throws, for the
# error box) and the checks of SUITE; see its usage. sway refuses to run as root, so as root
# both run as the user VESKORA_E2E_USER, which the CTest fixture "wayland_user"
# (tests/e2e/wayland-user.sh) has made beforehand. The session set-up is the compositor
# tests' own (common/session.sh).
set -euo pipefail

checks=$1 program=$2 throwing=$3 suite=$4 width=$5 height=$6 scale=$7
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../compositors/common/session.sh
source "$here/../compositors/common/session.sh"

session_begin wayland 280 "$program" "$checks" "$throwing"
cat >"$dir/config" <<CONFIG
xwayland disable
output HEADLESS-1 mode ${width}x${height} scale ${scale} position 0 0
default_border none
seat * hide_cursor 100
CONFIG
chmod a+r "$dir/config"
start_sway "$dir/config"

# The checks start the program themselves, through the kit's launcher.
status=0
user_env+=(WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc" VESKORA_SWAY_PID="$sway_pid")
as_user "$dir/bin/$(basename "$checks")" --suite "$suite" --program "$program_bin" \
  --throwing "$dir/bin/$(basename "$throwing")" \
  --width "$width" --height "$height" --scale "$scale" || status=$?
if [ "$status" -ne 0 ]; then
  [ -s "$dir/sway.log" ] && { echo "--- sway.log" >&2; tail -n 30 "$dir/sway.log" >&2; }
fi
exit "$status"
