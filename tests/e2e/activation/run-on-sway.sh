#!/usr/bin/env bash
# Veskora activated with a token from the compositor, on sway's headless backend.
#   run-on-sway.sh PROGRAM LAUNCHER
# sway puts Veskora's windows on a workspace of their own, out of sight, and focuses a window
# whose activation is asked for with a valid token: the token is then the only way Veskora
# can take the keyboard from the launcher (LAUNCHER, a window of its own holding the keyboard,
# which asks sway for the token). Without a token the launcher keeps the keyboard; with the
# token in XDG_ACTIVATION_TOKEN, sway focuses Veskora and Escape closes it with status 0.
set -euo pipefail

program=$1 launcher=$2
common=$(cd "$(dirname "$0")/../compositors/common" && pwd)
# shellcheck source=../compositors/common/session.sh
source "$common/session.sh"
# shellcheck source=launcher-talk.sh
source "$(dirname "$0")/launcher-talk.sh"
session_begin sway-activation 150 "$program" "$launcher"
bin="$dir/bin"

cat >"$dir/config" <<CONFIG
xwayland disable
output HEADLESS-1 mode 800x600 position 0 0
default_border none
assign [app_id="^veskora$"] workspace 2
focus_on_window_activation focus
CONFIG
chmod a+r "$dir/config"
start_sway "$dir/config"
user_env+=(WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc")

# A keyboard on the seat for the whole run (sway has none of its own here), so that the
# launcher can hold the keyboard focus at all.
start_as_user "$dir/keyboard.log" wtype -s 86400000 -k Tab
until as_user swaymsg -t get_inputs | grep -q '"keyboard"'; do
  [ $SECONDS -lt $deadline ] || fail "the seat got no keyboard from wtype"
  sleep 0.05
done

user_cmd
coproc LAUNCHER { exec "${ucmd[@]}" "$bin/$(basename "$launcher")" 2>"$dir/launcher.err"; }
pids+=("$LAUNCHER_PID")
to_launcher=${LAUNCHER[1]} from_launcher=${LAUNCHER[0]}

# Veskora's window is in sway's tree: mapped, on its workspace.
expect_mapped() {
  until as_user swaymsg -t get_tree | grep -q '"app_id": "veskora"'; do
    kill -0 "$1" 2>/dev/null || fail "Veskora ended before it was mapped: $(cat "$dir"/veskora*.err)"
    [ $SECONDS -lt $((deadline - 60)) ] || fail "Veskora's window never appeared in sway's tree"
    sleep 0.05
  done
}

# sway reports Veskora's window as the focused one.
expect_sway_focus() {
  until as_user swaymsg '[app_id="^veskora$" con_id=__focused__] nop' >/dev/null 2>&1; do
    kill -0 "$1" 2>/dev/null || fail "Veskora ended before sway focused it"
    [ $SECONDS -lt $((deadline - 60)) ] || fail "sway never focused Veskora's window"
    sleep 0.05
  done
}

expect_launcher_focus yes "the launcher never got the keyboard"

# --- without a token: the launcher keeps the keyboard ------------------------------------------
start_program "$dir/veskora-plain.err"
plain_pid=$veskora_pid
expect_mapped "$plain_pid"
ask keys
keys_before=$reply
as_user wtype -k Escape
until ask keys && [ "$reply" -gt "$keys_before" ]; do
  if ! kill -0 "$plain_pid" 2>/dev/null; then
    wait_for_exit "$plain_pid" ""
    fail "Veskora without a token ended (status $status) on Escape: it had the keyboard," \
      "and the test would show nothing"
  fi
  [ $SECONDS -lt $((deadline - 60)) ] || fail "Escape reached neither Veskora nor the launcher"
  sleep 0.05
done
ask focused
[ "$reply" = yes ] || fail "the launcher lost the keyboard to Veskora without a token"
echo "without a token: Veskora stays on its workspace, the launcher keeps the keyboard"
kill "$plain_pid"
wait_for_exit "$plain_pid" "Veskora did not end on SIGTERM"

# --- with the launcher's token -----------------------------------------------------------------
expect_launcher_focus yes "the launcher did not get the keyboard back"
ask token
[ "${reply#token }" != "$reply" ] || fail "sway gave the launcher no token: $reply"
start_program "$dir/veskora.err" XDG_ACTIVATION_TOKEN="${reply#token }"
expect_launcher_focus no "Veskora, started with the token, did not take the keyboard from the launcher"
expect_sway_focus "$veskora_pid"
ask keys
keys_before=$reply
as_user wtype -k Escape
wait_for_exit "$veskora_pid" "Escape did not close Veskora: it has no keyboard"
[ "$status" -eq 0 ] || fail "exit status $status after Escape"
ask keys
[ "$reply" = "$keys_before" ] || fail "Escape reached the launcher too"
[ ! -s "$dir/veskora.err" ] || fail "unexpected standard error: $(cat "$dir/veskora.err")"
echo "with the launcher's token: sway focused Veskora, Escape closed it with status 0"
