#!/usr/bin/env bash
# Runs Veskora natively on KWin (Plasma's compositor), virtual and headless, and checks every
# device pixel KWin shows against the tests' own table.
#   run-on-kwin.sh PROGRAM FAKE-INPUT SCREENSHOT SCREEN-TABLE SCALE
# The first frame is pattern 0 with nothing else before it; each of the fifteen screens is
# exact, the solid ones over every pixel and the grid ones in device pixels; presses that
# raise nothing and a plain Tab leave the screen as it is; a double click steps twice; Shift
# closes with status 0 and nothing on standard error. KWin gets a session bus of its own;
# input goes through its fake-input protocol (one client, connected throughout: KWin drops the
# presses of one that has gone), pixels come back through its ScreenShot2 D-Bus interface at
# native resolution. As root everything runs as an unprivileged user, like a desktop session.
set -euo pipefail

program=$1 input=$2 screenshot=$3 table=$4 scale=$5
width=1280 height=720 # KWin's logical size; the device pixels are these times the scale
kwin=$(command -v kwin_wayland || true)
[ -n "$kwin" ] || { echo "FAIL: kwin_wayland is not installed (Debian: kwin-wayland)" >&2; exit 1; }
common=$(cd "$(dirname "$0")/../common" && pwd)
# shellcheck source=../common/session.sh
source "$common/session.sh"
session_begin kwin 150 "$program" "$input" "$screenshot" "$table"
bin="$dir/bin"
check="$bin/$(basename "$table")"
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

started_kwin=$SECONDS
start_as_user "$dir/kwin.log" "$bin/kwin_wayland" --virtual --width "$width" \
  --height "$height" --scale "$scale" --socket "$socket" --no-lockscreen \
  --no-global-shortcuts --no-kactivities
kwin_pid=$started_pid
wait_for_socket "$kwin_pid" "$socket"
shot() { as_user "$bin/$(basename "$screenshot")"; }
# Up when it answers a screenshot.
until shot >"$dir/before.ppm" 2>/dev/null; do
  kill -0 "$kwin_pid" 2>/dev/null || fail "KWin ended as it started"
  [ $SECONDS -lt $((deadline - 120)) ] || fail "KWin gave no screenshot within 30 s"
  sleep 0.1
done
device=$(head -c 20 "$dir/before.ppm" | sed -n 2p)
echo "KWin up in $((SECONDS - started_kwin)) s, at scale $scale: $device device pixels"

# One fake-input client for the whole run.
user_cmd
coproc INPUT { exec "${ucmd[@]}" "$bin/$(basename "$input")" 2>"$dir/input.err"; }
pids+=("$INPUT_PID")
{ read -r -t 5 reply <&"${INPUT[0]}" && [ "$reply" = ready ]; } || fail "no fake input"
input_do() {
  echo "$*" >&"${INPUT[1]}"
  { read -r -t 5 reply <&"${INPUT[0]}" && [ "$reply" = ok ]; } || fail "fake input: $*"
}
input_do move $((width / 2)) $((height / 2))

# --- the program ---------------------------------------------------------------------------
start_program "$dir/veskora.err"

# Waits (bounded) until the screen shows exactly pattern $1.
expect_screen() {
  local until=$((SECONDS + 10)) result
  while :; do
    result=$(shot | "$check" "$1") && { echo "$result"; return 0; }
    kill -0 "$veskora_pid" 2>/dev/null || fail "Veskora ended while pattern $1 was expected"
    { [ $SECONDS -lt $until ] && [ $SECONDS -lt $deadline ]; } || fail "$result"
    sleep 0.05
  done
}

# A screen that must not change: give the program time to get it wrong, then look.
expect_still() {
  local result
  sleep 0.3
  result=$(shot | "$check" "$1") || fail "the screen changed after $2: $result"
  echo "pattern $1 kept after $2"
}

# Until pattern 0 fills the screen, every screenshot shows only pattern 0 or the screen from
# before: nothing of another colour ever comes first.
first_frame() {
  local until=$((SECONDS + 10)) result status frames=0
  while :; do
    status=0
    result=$(shot | "$check" 0 "$dir/before.ppm") || status=$?
    frames=$((frames + 1))
    case $status in
    0) break ;;
    3) ;;
    *) fail "before pattern 0 filled the screen: $result" ;;
    esac
    kill -0 "$veskora_pid" 2>/dev/null || fail "Veskora ended before its first frame"
    [ $SECONDS -lt $until ] || fail "pattern 0 never appeared"
  done
  echo "first frame: pattern 0 exact ($frames screenshots looked at)"
}

first_frame
for pattern in $(seq 1 14); do
  input_do click right
  expect_screen "$pattern"
done
input_do click right
expect_still 14 "a right press on the last screen"
input_do click left
expect_screen 13
for press in "click middle" "click side" "scroll"; do
  input_do "$press"
  expect_still 13 "$press"
done
# A double click is two presses: two screens back, then two forward.
input_do click left
input_do click left
expect_screen 11 | sed 's/$/ after a left double click/'
input_do click right
input_do click right
expect_screen 13 | sed 's/$/ after a right double click/'
expect_still 13 "the double clicks"
input_do key 15 # Tab
sleep 0.3
kill -0 "$veskora_pid" 2>/dev/null || fail "Tab closed Veskora"
expect_still 13 "Tab"
note "minimizing and restoring through a task bar: a virtual KWin has no Plasma shell"

input_do key 42 # left Shift
wait_for_exit "$veskora_pid" "Shift did not close Veskora"
[ "$status" -eq 0 ] || fail "exit status $status after Shift"
[ ! -s "$dir/veskora.err" ] || fail "unexpected standard error: $(cat "$dir/veskora.err")"
echo "Shift closed Veskora with status 0, nothing on standard error"
