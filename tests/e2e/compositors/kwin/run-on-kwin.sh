#!/usr/bin/env bash
# Starts KWin (Plasma's compositor) virtual and headless, runs the KWin checks inside it, and
# stops it.
#   run-on-kwin.sh CHECKS PROGRAM THROWING SUITE SCALE
# CHECKS (veskora_kwin_e2e) runs PROGRAM (and THROWING, the build whose handler throws, for
# the error box) and the checks of SUITE on a KWin of 1280 x 720 logical pixels at SCALE; see
# its usage. KWin gets a session bus of its own; as root everything runs as the user
# VESKORA_E2E_USER, like a desktop session. The session set-up is the compositor tests' own
# (common/session.sh).
set -euo pipefail

checks=$1 program=$2 throwing=$3 suite=$4 scale=$5
width=1280 height=720 # KWin's logical size; the device pixels are these times the scale
kwin=$(command -v kwin_wayland || true)
[ -n "$kwin" ] || { echo "FAIL: kwin_wayland is not installed (Debian: kwin-wayland)" >&2; exit 1; }
common=$(cd "$(dirname "$0")/../common" && pwd)
# shellcheck source=../common/session.sh
source "$common/session.sh"
session_begin kwin 280 "$program" "$checks" "$throwing"
bin="$dir/bin"
# KWin's own binary carries a file capability (CAP_SYS_RESOURCE, for real-time scheduling)
# that a container without it refuses to exec for an unprivileged user; a plain copy has none
# and runs the same.
cp "$kwin" "$bin/kwin_wayland"
chmod a+rx "$bin/kwin_wayland"

start_session_bus "$dir/bus.log"
socket="veskora-kwin-$$-$RANDOM"
user_env=(DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" WAYLAND_DISPLAY="$socket"
  KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1)

# No window animations, as a user may set them: a window that KWin fades or zooms in would
# otherwise be judged on KWin's blend, caught or missed by where a screenshot falls.
mkdir "$runtime/.config"
printf '%s\n' '[Plugins]' kwin4_effect_fadeEnabled=false kwin4_effect_scaleEnabled=false \
  slideEnabled=false >"$runtime/.config/kwinrc"
printf '%s\n' '[KDE]' AnimationDurationFactor=0 >"$runtime/.config/kdeglobals"
chown -R "$user" "$runtime/.config"

start_as_user "$dir/kwin.log" "$bin/kwin_wayland" --virtual --width "$width" \
  --height "$height" --scale "$scale" --socket "$socket" --no-lockscreen \
  --no-global-shortcuts --no-kactivities
kwin_pid=$started_pid
wait_for_socket "$kwin_pid" "$socket"

# The checks start the program themselves, through the kit's launcher.
status=0
as_user "$bin/$(basename "$checks")" --suite "$suite" --program "$program_bin" \
  --throwing "$bin/$(basename "$throwing")" --width "$width" --height "$height" \
  --scale "$scale" || status=$?
kill -0 "$kwin_pid" 2>/dev/null || { echo "KWin ended during the checks" >&2; status=1; }
if [ "$status" -ne 0 ]; then
  [ -s "$dir/kwin.log" ] && { echo "--- kwin.log" >&2; tail -n 30 "$dir/kwin.log" >&2; }
fi
exit "$status"
