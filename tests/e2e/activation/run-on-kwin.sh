#!/usr/bin/env bash
# Veskora activated with a token from the compositor, on KWin (virtual, headless).
#   run-on-kwin.sh PROGRAM LAUNCHER FAKE-INPUT
# LAUNCHER, a window of its own holding the keyboard, asks KWin for a token; Veskora, started
# with it in XDG_ACTIVATION_TOKEN, hands it back to KWin with its window, takes the keyboard
# from the launcher, and Escape closes it with status 0. Input is KWin's fake input.
set -euo pipefail

program=$1 launcher=$2 input=$3
kwin=$(command -v kwin_wayland || true)
[ -n "$kwin" ] || { echo "FAIL: kwin_wayland is not installed (Debian: kwin-wayland)" >&2; exit 1; }
common=$(cd "$(dirname "$0")/../compositors/common" && pwd)
# shellcheck source=../compositors/common/session.sh
source "$common/session.sh"
# shellcheck source=launcher-talk.sh
source "$(dirname "$0")/launcher-talk.sh"
session_begin kwin-activation 150 "$program" "$launcher" "$input"
bin="$dir/bin"
# A plain copy: KWin's own binary carries a file capability that a container may refuse.
cp "$kwin" "$bin/kwin_wayland"
chmod a+rx "$bin/kwin_wayland"

start_session_bus "$dir/bus.log"
socket="veskora-kwin-activation-$$-$RANDOM"
user_env=(DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" WAYLAND_DISPLAY="$socket"
  KWIN_WAYLAND_NO_PERMISSION_CHECKS=1)
start_as_user "$dir/kwin.log" "$bin/kwin_wayland" --virtual --width 800 --height 600 \
  --socket "$socket" --no-lockscreen --no-global-shortcuts --no-kactivities
kwin_pid=$started_pid
wait_for_socket "$kwin_pid" "$socket"

user_cmd
coproc INPUT { exec "${ucmd[@]}" "$bin/$(basename "$input")" 2>"$dir/input.err"; }
pids+=("$INPUT_PID")
{ read -r -t 20 reply <&"${INPUT[0]}" && [ "$reply" = ready ]; } || fail "no fake input"
press_escape() {
  echo "key 1" >&"${INPUT[1]}"
  { read -r -t 5 reply <&"${INPUT[0]}" && [ "$reply" = ok ]; } || fail "fake input: Escape"
}

# The launcher on two pipes of its own (bash keeps one coprocess at a time, the fake input's).
mkfifo "$dir/to-launcher" "$dir/from-launcher"
"${ucmd[@]}" "$bin/$(basename "$launcher")" <"$dir/to-launcher" >"$dir/from-launcher" \
  2>"$dir/launcher.err" &
pids+=("$!")
exec {to_launcher}>"$dir/to-launcher" {from_launcher}<"$dir/from-launcher"
expect_launcher_focus yes "the launcher never got the keyboard"

note "that Veskora takes the keyboard only through the token: this KWin (virtual) gives a new" \
  "full-screen window the keyboard without one, at focus stealing prevention 3 and 4 alike"

# --- with the launcher's token -----------------------------------------------------------------
ask token
[ "${reply#token }" != "$reply" ] || fail "KWin gave the launcher no token: $reply"
token=${reply#token }
# Its protocol log shows the token handed back to KWin.
start_program "$dir/veskora.log" XDG_ACTIVATION_TOKEN="$token" WAYLAND_DEBUG=client
expect_launcher_focus no "Veskora, started with the token, did not take the keyboard from the launcher"
until grep -qsF "activate(\"$token\", wl_surface@" "$dir/veskora.log"; do
  [ $SECONDS -lt $((deadline - 60)) ] || fail "Veskora never handed the token to KWin"
  sleep 0.05
done
ask keys
keys_before=$reply
press_escape
wait_for_exit "$veskora_pid" "Escape did not close Veskora: it has no keyboard"
[ "$status" -eq 0 ] || fail "exit status $status after Escape"
ask keys
[ "$reply" = "$keys_before" ] || fail "Escape reached the launcher too"
echo "with the launcher's token: Veskora handed it to KWin and took the keyboard from the" \
  "launcher; Escape closed it with status 0"
