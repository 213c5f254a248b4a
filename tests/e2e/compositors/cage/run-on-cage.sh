#!/usr/bin/env bash
# Runs Veskora in cage (the wlroots kiosk) on its headless backend, 1280 x 720, pixman.
#   run-on-cage.sh PROGRAM CONTROL_CLIENT SOLID_CHECK
# A control client of our own first settles what cage can show: a client that commits one
# full-size buffer, and one that attaches it again on every frame. Where the first reads back
# exact, Veskora must be pattern 0 exact (grim); where it does not but the second does, cage
# is at fault and Veskora is checked by its protocol log instead. Then on a portrait output
# (cage -r), where cage composites rather than scanning the client's buffer out, Veskora must
# be pattern 0 exact.
set -euo pipefail

program=$1 control=$2 check=$3
common=$(cd "$(dirname "$0")/../common" && pwd)
# shellcheck source=../common/session.sh
source "$common/session.sh"
session_begin cage 100 "$program" "$control"
user_env=(WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1)
echo "cage $(cage -v 2>&1 | awk '{ print $NF }') headless, pixman renderer"

# cage [-r] with CLIENT ARGS...: the client's pid in $client_pid, its standard error (with
# WAYLAND_DEBUG=client) in $dir/client.err, its status in $dir/client.status once it ends.
runs=0
start_cage() {
  local rotate=$1
  shift
  runs=$((runs + 1))
  rm -f "$out/pid" "$dir/client.status" "$dir/client.err" "$runtime"/wayland-*
  touch "$dir/client.err" "$dir/client.status"
  chmod a+w "$dir/client.err" "$dir/client.status"
  # shellcheck disable=SC2016 # the inner shell expands them
  start_as_user "$dir/cage-$runs.log" env WAYLAND_DEBUG=client cage ${rotate:+"$rotate"} -- \
    sh -c 'err=$1 pid=$2 status=$3; shift 3; "$@" 2>"$err" & echo $! >"$pid"; wait $!; echo $? >"$status"' \
    sh "$dir/client.err" "$out/pid" "$dir/client.status" "$@"
  cage_pid=$started_pid
  until [ -s "$out/pid" ]; do
    kill -0 "$cage_pid" 2>/dev/null || fail "cage did not start"
    [ $SECONDS -lt $deadline ] || fail "cage started no client"
    sleep 0.05
  done
  client_pid=$(cat "$out/pid")
  until [ -S "$runtime/wayland-0" ]; do # its own runtime directory: the first name is free
    kill -0 "$cage_pid" 2>/dev/null || fail "cage ended"
    [ $SECONDS -lt $deadline ] || fail "cage made no socket"
    sleep 0.05
  done
  socket=wayland-0
}

# Ends the client by SIGTERM; cage ends with it. The client's status in $status.
stop_cage() {
  kill -TERM "$client_pid"
  wait_for_exit "$cage_pid" "cage outlived its client"
  status=$(cat "$dir/client.status")
  [ -n "$status" ] || fail "no status from the client"
  pids=("${pids[@]/$cage_pid/}")
}

grab() { as_user env WAYLAND_DISPLAY="$socket" timeout 10 grim -t ppm - >"$dir/shot.ppm"; }

# Whether the screen shows pattern 0 whole within $1 seconds; the last verdict in $result.
shows_pattern0() {
  local until=$((SECONDS + $1))
  while :; do
    grab || fail "grim read nothing back"
    result=$("$check" 0 "$dir/shot.ppm") && return 0
    [ $SECONDS -lt $until ] || return 1
    sleep 0.1
  done
}

# The control client, once: its verdict in $shown (yes or no).
control_run() {
  start_cage "$1" "$dir/bin/$(basename "$control")" "$2"
  until grep -q '^committed' "$dir/cage-$runs.log"; do
    kill -0 "$client_pid" 2>/dev/null || fail "the control client ended"
    [ $SECONDS -lt $deadline ] || fail "the control client committed nothing"
    sleep 0.05
  done
  shown=no
  shows_pattern0 2 && shown=yes
  echo "control client, $2${1:+, portrait}: $(grep '^committed' "$dir/cage-$runs.log"); shown: $shown ($result)"
  stop_cage
  [ "$status" -eq 143 ] || fail "control client status $status, not killed by SIGTERM"
}

# Veskora in cage: the protocol checked against the output's logical size, pattern 0 read
# back when $3 says so.
veskora_run() {
  local rotate=$1 width=$2 height=$3 pixels=$4
  start_cage "$rotate" "$program_bin"
  until result=$(awk -v width="$width" -v height="$height" -f "$common/check-protocol.awk" \
    "$dir/client.err"); do
    kill -0 "$client_pid" 2>/dev/null || fail "Veskora ended: $result"
    [ $SECONDS -lt $deadline ] || fail "$result"
    sleep 0.1
  done
  while read -r line; do echo "Veskora, $width x $height: $line"; done <<<"$result"
  if [ "$pixels" = yes ]; then
    shows_pattern0 10 || fail "Veskora on $width x $height: $result"
    echo "Veskora, $width x $height: $result"
  fi
  stop_cage
  [ "$status" -eq 0 ] || fail "Veskora's status $status after SIGTERM"
  if grep -v '^\[' "$dir/client.err" | grep -q .; then
    fail "Veskora's standard error: $(grep -v '^\[' "$dir/client.err")"
  fi
  echo "Veskora, $width x $height: SIGTERM closed it with status 0"
}

control_run "" once
once=$shown
if [ "$once" = yes ]; then
  veskora_run "" 1280 720 yes
else
  control_run "" every-frame
  [ "$shown" = yes ] || fail "cage shows not even a client that draws every frame: nothing to compare with"
  grep -h "Basic output test failed" "$dir"/cage-*.log | head -n 1 | sed 's/^/cage logs: /' || true
  note "cage reads back black for any client that commits a full-size buffer once (its direct" \
    "scan-out path, refused while grim captures; the portrait run below composites and shows" \
    "it): Veskora's pixels are not compared on the 1280 x 720 output, its protocol is"
  veskora_run "" 1280 720 no
fi
control_run -r once
[ "$shown" = yes ] || fail "on a portrait output cage does not show a client that commits once"
veskora_run -r 720 1280 yes
note "cage offers no virtual keyboard or pointer: no key or press is sent; SIGTERM closes it"
