#!/usr/bin/env bash
# Starts mutter 43 headless (GNOME's compositor, one virtual monitor), runs the mutter checks
# inside it, and stops it.
#   run-on-mutter.sh CHECKS PROGRAM PROTOCOL-CHECK WIDTH HEIGHT
# CHECKS (veskora_mutter_e2e) runs PROGRAM and the kit's checks on a virtual monitor of
# WIDTH x HEIGHT, its protocol log judged by PROTOCOL-CHECK (check-protocol.awk). mutter gets
# a session bus of its own; as root everything runs as the user VESKORA_E2E_USER. The
# session set-up is the compositor tests' own (common/session.sh).
set -euo pipefail

checks=$1 program=$2 protocol=$3 width=$4 height=$5
common=$(cd "$(dirname "$0")/../common" && pwd)
# shellcheck source=../common/session.sh
source "$common/session.sh"
session_begin mutter 170 "$program" "$checks" "$protocol"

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

# The checks start the program themselves, through the kit's launcher.
status=0
user_env+=(WAYLAND_DISPLAY="$socket")
as_user "$dir/bin/$(basename "$checks")" --suite all --program "$program_bin" \
  --protocol-check "$dir/bin/$(basename "$protocol")" --width "$width" --height "$height" ||
  status=$?
if [ "$status" -ne 0 ]; then
  [ -s "$dir/mutter.log" ] && { echo "--- mutter.log" >&2; tail -n 30 "$dir/mutter.log" >&2; }
fi
exit "$status"
