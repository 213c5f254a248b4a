#!/usr/bin/env bash
# Runs Veskora on mutter 43 headless (GNOME's compositor, one virtual monitor) and checks what
# can be checked there: the window configured to the monitor's size and answered with a frame
# of that size (from Veskora's own protocol log), Tab delivered and leaving it open, and Shift,
# through mutter's RemoteDesktop D-Bus interface, closing it with status 0.
#   run-on-mutter.sh PROGRAM KEYS WIDTH HEIGHT
set -euo pipefail

program=$1 keys=$2 width=$3 height=$4
common=$(cd "$(dirname "$0")/../common" && pwd)
# shellcheck source=../common/session.sh
source "$common/session.sh"
session_begin mutter 90 "$program" "$keys"

start_session_bus "$dir/dbus.log"
user_env=(DBUS_SESSION_BUS_ADDRESS="unix:path=$bus")

socket="veskora-mutter-$$"
start_as_user "$dir/mutter.log" mutter --headless --wayland --no-x11 \
  --virtual-monitor "${width}x${height}" --wayland-display "$socket"
mutter_pid=$started_pid
wait_for_socket "$mutter_pid" "$socket"
as_user gdbus wait --session --timeout 15 org.gnome.Mutter.RemoteDesktop ||
  fail "mutter offers no RemoteDesktop interface"
echo "mutter $(mutter --version | awk 'NR == 1 { print $2 }') headless, virtual monitor ${width} x ${height}"

user_env+=(WAYLAND_DISPLAY="$socket")
start_program "$dir/veskora.err" WAYLAND_DEBUG=client

# Configured to the monitor and answered with a frame of its size, from Veskora's own log.
check_protocol() { awk -v width="$width" -v height="$height" -f "$common/check-protocol.awk" "$dir/veskora.err"; }
until result=$(check_protocol); do
  kill -0 "$veskora_pid" 2>/dev/null || fail "Veskora ended: $result"
  [ $SECONDS -lt $((deadline - 60)) ] || fail "$result"
  sleep 0.1
done
echo "$result"
note "mutter has no screenshot route without gnome-shell (org.gnome.Shell.Screenshot is" \
  "gnome-shell's, mutter's ScreenCast needs PipeWire): no pixel is read back here"

user_cmd
coproc KEYS { exec "${ucmd[@]}" "$dir/bin/$(basename "$keys")" 2>"$dir/keys.err"; }
pids+=("$KEYS_PID")
{ read -r -t 10 reply <&"${KEYS[0]}" && [ "$reply" = ready ]; } || fail "no RemoteDesktop session"
key() {
  echo "key $1" >&"${KEYS[1]}"
  { read -r -t 5 reply <&"${KEYS[0]}" && [ "$reply" = ok ]; } || fail "RemoteDesktop key $1"
}
presses() { grep -cE "wl_keyboard@[0-9]+\.key\([0-9]+, [0-9]+, $1, 1\)" "$dir/veskora.err" || true; }

# Mutter drops the first key of a session: Tab, which must leave Veskora open, goes first and
# again until Veskora has seen one.
tries=0
until [ "$(presses 15)" -gt 0 ]; do
  [ $((tries += 1)) -le 5 ] || fail "no Tab reached Veskora in five tries"
  key 15
  sleep 0.3
done
kill -0 "$veskora_pid" 2>/dev/null || fail "Tab closed Veskora"
echo "Tab reached Veskora ($tries sent) and left it open"

key 42 # Left Shift
wait_for_exit "$veskora_pid" "Shift did not close Veskora"
[ "$status" -eq 0 ] || fail "exit status $status after Shift"
[ "$(presses 42)" -eq 1 ] || fail "Veskora saw $(presses 42) Shift presses"
if grep -v '^\[' "$dir/veskora.err" | grep -q .; then
  fail "standard error: $(grep -v '^\[' "$dir/veskora.err")"
fi
echo "Shift closed Veskora with status 0"
result=$(check_protocol) || fail "over the whole run: $result"
echo "over the whole run: ${result%%$'\n'*}"
