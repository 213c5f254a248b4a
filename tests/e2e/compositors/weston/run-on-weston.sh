#!/usr/bin/env bash
# Runs Veskora on weston's headless backend with one renderer and checks that the screen,
# read back by weston-screenshooter, is pattern 0 over every pixel; then SIGTERM closes it
# with status 0 and nothing on standard error.
#   run-on-weston.sh PROGRAM SOLID_CHECK RENDERER WIDTH HEIGHT SCALE     RENDERER: pixman | gl
# Exit 77 (skipped) when weston's GL renderer cannot start on this machine.
set -euo pipefail

program=$1 check=$2 renderer=$3 width=$4 height=$5 scale=$6
common=$(cd "$(dirname "$0")/../common" && pwd)
# shellcheck source=../common/session.sh
source "$common/session.sh"
session_begin weston 60 "$program"

# --debug opens weston's screenshooter to clients.
socket="veskora-weston-$$"
start_as_user "$dir/weston.log" weston --backend=headless-backend.so "--use-$renderer" \
  --width="$width" --height="$height" --scale="$scale" --socket="$socket" --debug \
  --idle-time=0 --no-config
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
  [ $SECONDS -lt $((deadline - 45)) ] || fail "weston made no socket within 15 s"
  sleep 0.05
done
echo "$(weston --version) headless, $renderer renderer, $width x $height at scale $scale"

user_env=(WAYLAND_DISPLAY="$socket")
start_program "$dir/veskora.err"

# One screenshot, moved out of the user's directory; fails when none was written.
shoot() {
  local file
  rm -f "$out"/*.png
  (cd "$out" && as_user timeout 10 weston-screenshooter) >"$dir/screenshooter.err" 2>&1 ||
    fail "weston-screenshooter failed"
  for file in "$out"/*.png; do
    [ -f "$file" ] || fail "weston-screenshooter wrote no file"
    mv "$file" "$dir/shot.png"
  done
}

until=$((SECONDS + 10))
shots=0
while :; do
  shoot
  shots=$((shots + 1))
  result=$("$check" 0 "$dir/shot.png") && break
  kill -0 "$veskora_pid" 2>/dev/null || fail "Veskora ended: $result"
  [ $SECONDS -lt $until ] || fail "after $shots screenshots in 10 s: $result"
  sleep 0.1
done
echo "$result (screenshot $shots)"

note "weston offers no virtual keyboard or pointer: no press or key is sent; SIGTERM closes it"
kill -TERM "$veskora_pid"
wait_for_exit "$veskora_pid" "SIGTERM did not close Veskora"
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
[ ! -s "$dir/veskora.err" ] || fail "standard error: $(cat "$dir/veskora.err")"
echo "SIGTERM closed Veskora with status 0"
