#!/usr/bin/env bash
# Starts weston on its headless backend with one renderer, runs the weston checks inside it,
# and stops it.
#   run-on-weston.sh CHECKS PROGRAM RENDERER WIDTH HEIGHT SCALE     RENDERER: pixman | gl
# CHECKS (veskora_weston_e2e) runs PROGRAM and the kit's checks; see its usage. As root both
# run as the user VESKORA_E2E_USER. The session set-up is the compositor tests' own
# (common/session.sh). Exit 77 (skipped) when weston's GL renderer cannot start here.
set -euo pipefail

checks=$1 program=$2 renderer=$3 width=$4 height=$5 scale=$6
common=$(cd "$(dirname "$0")/../common" && pwd)
# shellcheck source=../common/session.sh
source "$common/session.sh"
session_begin weston 110 "$program" "$checks"

# No animations, as a user may set them: a window that weston fades or zooms in would
# otherwise be judged on weston's blend, caught or missed by where a screenshot falls.
# The desktop one colour of ours, no panel: the checks know it when the shell has drawn it.
desktop=336699
printf '%s\n' '[shell]' animation=none close-animation=none startup-animation=none \
  focus-animation=none panel-position=none "background-color=0xff$desktop" >"$dir/weston.ini"
chmod a+r "$dir/weston.ini"
# --debug opens weston's screenshooter to clients.
socket="veskora-weston-$$"
start_as_user "$dir/weston.log" weston --backend=headless-backend.so "--use-$renderer" \
  --width="$width" --height="$height" --scale="$scale" --socket="$socket" --debug \
  --idle-time=0 --config="$dir/weston.ini"
weston_pid=$started_pid
until [ -S "$runtime/$socket" ]; do
  if ! kill -0 "$weston_pid" 2>/dev/null; then
    if [ "$renderer" = gl ] && grep -q "gl-renderer" "$dir/weston.log" &&
      grep -q "failed to create compositor backend" "$dir/weston.log"; then
      note "weston's GL renderer does not start on this machine:"
      tail -n 5 "$dir/weston.log"
      exit 77
    fi
    fail "weston did not start"
  fi
  [ $SECONDS -lt $((deadline - 90)) ] || fail "weston made no socket within 20 s"
  sleep 0.05
done
echo "$(weston --version) headless, $renderer renderer, $width x $height at scale $scale"

# The checks start the program themselves, through the kit's launcher.
status=0
user_env=(WAYLAND_DISPLAY="$socket")
as_user "$dir/bin/$(basename "$checks")" --suite all --program "$program_bin" \
  --name "weston $renderer @$scale" --desktop "$desktop" || status=$?
if [ "$status" -ne 0 ]; then
  [ -s "$dir/weston.log" ] && { echo "--- weston.log" >&2; tail -n 30 "$dir/weston.log" >&2; }
fi
exit "$status"
