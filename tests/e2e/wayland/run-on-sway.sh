#!/usr/bin/env bash
# Runs Veskora natively on sway's headless backend and checks what the compositor shows.
#   run-on-sway.sh PROGRAM POINTER CHECK SCENARIO WIDTH HEIGHT SCALE
# SCENARIO "screens": the first frame, all fifteen screens exact at device resolution (presses
# from a virtual pointer), buttons and wheel that raise nothing, Tab stays open, Shift closes
# with status 0, nothing on standard error.
# SCENARIO "fractional": a scale the program cannot honour exactly gives one warning line.
# SCENARIO "box" (PROGRAM throws on a right press): the error box comes up, the window takes
# no presses while it is, Enter, a click on OK and Esc each dismiss it.
# sway refuses to run as root, so as root everything runs as an unprivileged user of its own.
set -euo pipefail

program=$1 pointer=$2 check=$3 scenario=$4 width=$5 height=$6 scale=$7
deadline=$((SECONDS + 150))

fail() {
  echo "FAIL: $*" >&2
  for log in sway.log veskora.err; do
    [ -s "$dir/$log" ] && { echo "--- $log" >&2; tail -n 20 "$dir/$log" >&2; }
  done
  exit 1
}

# --- who runs it, where --------------------------------------------------------------------
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=veskora-e2e
  id -u "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null ||
    id -u "$user" >/dev/null # another run made it first
fi
dir=$(mktemp -d /tmp/veskora-wayland.XXXXXX)
chmod 711 "$dir" # the user reaches its runtime directory and copies, nothing else
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT

# The user may not see into the build tree: it gets its own copies (with the error box module).
mkdir "$dir/bin"
cp "$program" "$pointer" "$dir/bin/"
cp "$(dirname "$program")"/libveskora_*.so "$dir/bin/" 2>/dev/null || true
chmod -R a+rX "$dir/bin"
runtime="$dir/runtime"
mkdir -m 700 "$runtime"
chown "$user" "$runtime"

# The command prefix that runs a program as the user in a clean environment, in "ucmd". Both
# setpriv and env exec, so a process started with it in the background has the pid in $!.
user_cmd() {
  ucmd=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime"
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
        ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY})
  if [ "$(id -u)" -eq 0 ]; then
    ucmd=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups "${ucmd[@]}")
  fi
}
as_user() { user_cmd; "${ucmd[@]}" "$@"; }

# --- the compositor ------------------------------------------------------------------------
cat >"$dir/config" <<EOF
xwayland disable
output HEADLESS-1 mode ${width}x${height} scale ${scale}
default_border none
seat * hide_cursor 100
EOF
chmod a+r "$dir/config"
user_cmd
"${ucmd[@]}" sway -c "$dir/config" >"$dir/sway.log" 2>&1 &
pids+=($!)
sway_pid=$!
until socket=$(cd "$runtime" && ls wayland-? 2>/dev/null | head -n 1) && [ -n "$socket" ]; do
  kill -0 "$sway_pid" 2>/dev/null || fail "sway did not start"
  [ $SECONDS -lt $((deadline - 140)) ] || fail "sway made no socket within 10 s"
  sleep 0.05
done
export WAYLAND_DISPLAY=$socket

# The seat has no devices: a virtual pointer of our own gives it one. Its cursor shows in the
# screenshots until sway hides it (hide_cursor), which the checks wait out.
start_pointer() {
  user_cmd
  coproc POINTER { exec "${ucmd[@]}" "$dir/bin/$(basename "$pointer")" 2>"$dir/pointer.err"; }
  pids+=("$POINTER_PID")
  read -r -t 5 reply <&"${POINTER[0]}" && [ "$reply" = ready ] || fail "no virtual pointer"
}
pointer_do() {
  echo "$*" >&"${POINTER[1]}"
  read -r -t 5 reply <&"${POINTER[0]}" && [ "$reply" = ok ] || fail "virtual pointer: $*"
}

# --- the program ---------------------------------------------------------------------------
as_user grim -t ppm - >"$dir/before.ppm"
user_cmd
"${ucmd[@]}" "$dir/bin/$(basename "$program")" 2>"$dir/veskora.err" &
veskora_pid=$!
pids+=("$veskora_pid")

shot() { as_user grim -t ppm - | "$check" "$1"; }

# Waits (bounded) until the screen shows exactly pattern $1.
expect_screen() {
  local until=$((SECONDS + 10)) result
  while :; do
    result=$(shot "$1") && { echo "$result"; return 0; }
    kill -0 "$veskora_pid" 2>/dev/null || fail "Veskora ended while pattern $1 was expected"
    [ $SECONDS -lt $until ] && [ $SECONDS -lt $deadline ] || fail "$result"
    sleep 0.05
  done
}

# A screen that must not change: give the program time to get it wrong, then look.
expect_still() {
  sleep 0.3
  shot "$1" || fail "the screen changed; pattern $1 expected"
  echo "pattern $1 kept after $2"
}

# Until pattern 0 fills the screen, every frame shows only pattern 0 or the screen from before.
first_frame() {
  local until=$((SECONDS + 10)) result status frames=0
  while :; do
    status=0
    result=$(as_user grim -t ppm - | "$check" 0 "$dir/before.ppm") || status=$?
    frames=$((frames + 1))
    case $status in
    0) break ;;
    3) ;;
    *) fail "before pattern 0 filled the screen: $result" ;;
    esac
    [ $SECONDS -lt $until ] || fail "pattern 0 never appeared"
  done
  echo "first frame: pattern 0 ($frames frames looked at)"
}

key() { as_user wtype -s 300 -k "$1"; } # the pause lets the new keyboard reach the program

pixel() { as_user grim -t ppm - | "$check" --pixel "$1" "$2"; }

# The box is up when the middle of the screen shows its light grey.
expect_box() {
  local until=$((SECONDS + 10))
  until [ "$(pixel $((width / 2)) $((height / 2)))" = "#f0f0f0" ]; do
    [ $SECONDS -lt $until ] || fail "no error box after the throwing press"
    sleep 0.05
  done
  echo "error box up"
}

# A right press in the middle of the screen: the next pattern, and the handler throws.
throw_at_centre() {
  pointer_do move $((width / 2)) $((height / 2)) "$width" "$height"
  pointer_do click right
  expect_box
}

case $scenario in
screens)
  first_frame
  start_pointer
  pointer_do move $((width / 2)) $((height / 2)) "$width" "$height"
  for pattern in $(seq 1 14); do
    pointer_do click right
    expect_screen "$pattern"
  done
  pointer_do click right
  expect_still 14 "a right press on the last screen"
  pointer_do click left
  expect_screen 13
  for press in "click middle" "click side" "scroll"; do
    pointer_do "$press"
    expect_still 13 "$press"
  done
  key Tab
  sleep 0.3
  kill -0 "$veskora_pid" 2>/dev/null || fail "Tab closed Veskora"
  expect_still 13 "Tab"
  ;;
fractional)
  expect_screen 0 >/dev/null
  sleep 0.3
  grep -q "warning: .*grid may not be exact" "$dir/veskora.err" ||
    fail "no warning at scale $scale"
  [ "$(wc -l <"$dir/veskora.err")" -eq 1 ] || fail "more than one line on standard error"
  echo "warned once: $(cat "$dir/veskora.err")"
  ;;
box)
  first_frame
  start_pointer
  throw_at_centre
  pointer_do move 4 4 "$width" "$height"
  pointer_do click right
  sleep 0.3
  [ "$(pixel 4 4)" = "#ff0000" ] || fail "a press on the window stepped while the box was up"
  echo "no step while the box is up"
  key Return
  expect_screen 1
  throw_at_centre
  read -r x y < <(as_user grim -t ppm - | "$check" --find fcfcfc) || fail "no OK button seen"
  pointer_do move "$x" "$y" "$width" "$height"
  pointer_do click left
  expect_screen 2
  throw_at_centre
  key Escape
  expect_screen 3
  [ "$(grep -c '^Veskora: boom\.$' "$dir/veskora.err")" -eq 3 ] ||
    fail "standard error: $(cat "$dir/veskora.err")"
  echo "each box also went to standard error"
  ;;
*)
  fail "unknown scenario $scenario"
  ;;
esac

key Shift_L
status=0
for _ in $(seq 1 100); do
  kill -0 "$veskora_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$veskora_pid" 2>/dev/null && fail "Shift did not close Veskora"
wait "$veskora_pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after Shift"
if [ "$scenario" = screens ] && [ -s "$dir/veskora.err" ]; then
  fail "unexpected standard error: $(cat "$dir/veskora.err")"
fi
echo "Shift closed Veskora with status 0"
