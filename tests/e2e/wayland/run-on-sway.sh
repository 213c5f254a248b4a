#!/usr/bin/env bash
# Runs Veskora natively on sway's headless backend and checks what the compositor shows.
#   run-on-sway.sh PROGRAM POINTER CHECK SCENARIO WIDTH HEIGHT SCALE
# SCENARIO "screens": the first frame, all fifteen screens exact at device resolution (presses
# from a virtual pointer), buttons and wheel that raise nothing, Tab stays open, Shift closes
# with status 0, nothing on standard error.
# SCENARIO "fractional": a scale the program cannot honour exactly gives one warning line.
# SCENARIO "figures": prints start-up and press times, memory on solid and grid screens, and
# checks that a held key repeats and an idle program then wakes for nothing.
# SCENARIO "signal": on a seat without pointer or keyboard, SIGTERM closes it in order, status 0. SCENARIO "lost": the compositor
# going away ends it with one line on standard error and status 1.
# SCENARIO "two-outputs": moved to a second monitor at scale 2, the grid is exact there.
# SCENARIO "box" (PROGRAM throws on a right press): the error box comes up, the window takes
# no presses while it is, Enter, a click on OK and Esc each dismiss it.
# sway refuses to run as root, so as root everything runs as an unprivileged user of its own.
set -euo pipefail

program=$1 pointer=$2 check=$3 scenario=$4 width=$5 height=$6 scale=$7
deadline=$((SECONDS + 150))

fail() {
  echo "FAIL: $*" >&2
  for log in sway.log veskora.err pointer.err; do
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
# A sanitizer build's leak suppressions, where the user can read them.
if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]+) ]]; then
  cp "${BASH_REMATCH[1]}" "$dir/bin/lsan.supp"
  LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$dir/bin/lsan.supp}
fi
chmod -R a+rX "$dir/bin"
runtime="$dir/runtime"
mkdir -m 700 "$runtime"
chown "$user" "$runtime"

# The command prefix that runs a program as the user in a clean environment, in "ucmd". Both
# setpriv and env exec, so a process started with it in the background has the pid in $!.
user_cmd() {
  ucmd=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime"
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
        ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY} ${debug:+WAYLAND_DEBUG=client}
        ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS}
        ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS})
  if [ "$(id -u)" -eq 0 ]; then
    ucmd=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups "${ucmd[@]}")
  fi
}
as_user() { user_cmd; "${ucmd[@]}" "$@"; }

# --- the compositor ------------------------------------------------------------------------
cat >"$dir/config" <<EOF
xwayland disable
output HEADLESS-1 mode ${width}x${height} scale ${scale} position 0 0
default_border none
seat * hide_cursor 100
EOF
chmod a+r "$dir/config"
user_cmd
"${ucmd[@]}" sway -c "$dir/config" >"$dir/sway.log" 2>&1 &
pids+=($!)
sway_pid=$!
socket_of() {
  local path
  for path in "$runtime"/wayland-?; do
    [ -S "$path" ] && { basename "$path"; return 0; }
  done
  return 1
}
until socket=$(socket_of); do
  kill -0 "$sway_pid" 2>/dev/null || fail "sway did not start"
  [ $SECONDS -lt $((deadline - 140)) ] || fail "sway made no socket within 10 s"
  sleep 0.05
done
export WAYLAND_DISPLAY=$socket

sway_msg() {
  local ipc
  for ipc in "$runtime"/sway-ipc.*.sock; do :; done
  as_user env SWAYSOCK="$ipc" swaymsg "$@"
}



# The seat has no devices: a virtual pointer of our own gives it one. Its cursor shows in the
# screenshots until sway hides it (hide_cursor), which the checks wait out.
start_pointer() {
  user_cmd
  coproc POINTER { exec "${ucmd[@]}" "$dir/bin/$(basename "$pointer")" 2>"$dir/pointer.err"; }
  pids+=("$POINTER_PID")
  { read -r -t 5 reply <&"${POINTER[0]}" && [ "$reply" = ready ]; } || fail "no virtual pointer"
}
pointer_do() {
  echo "$*" >&"${POINTER[1]}"
  { read -r -t 5 reply <&"${POINTER[0]}" && [ "$reply" = ok ]; } || fail "virtual pointer: $*"
}

# The screen of one output (all of them while $output is empty), as a binary PPM.
output=""
grab() { as_user grim ${output:+-o "$output"} -t ppm -; }

# Two monitors, the second at twice the first's pixels and scale 2, right of it; the program
# starts on the first.
if [ "$scenario" = two-outputs ]; then
  sway_msg create_output >/dev/null
  sway_msg output HEADLESS-2 mode $((width * 2 + 4))x$((height * 2 + 2)) scale 2 \
    position $((width / scale)) 0 >/dev/null
  sway_msg focus output HEADLESS-1 >/dev/null
  output=HEADLESS-1
fi

# --- the program ---------------------------------------------------------------------------
# The pointer is there before the program, as on a desk: a device that arrives later races
# the first press. sway hides its cursor before the screen is taken for comparison. The signal
# run keeps a seat with neither pointer nor keyboard.
if [ "$scenario" != signal ]; then
  start_pointer
  sleep 0.3
fi
grab >"$dir/before.ppm"
# For the figures the program logs its protocol traffic, with times, to standard error.
[ "$scenario" = figures ] && debug=1
user_cmd
debug=
"${ucmd[@]}" "$dir/bin/$(basename "$program")" 2>"$dir/veskora.err" &
veskora_pid=$!
pids+=("$veskora_pid")
started=$(date +%s%N)


shot() { grab | "$check" "$1"; }

# Waits (bounded) until the screen shows exactly pattern $1.
expect_screen() {
  local until=$((SECONDS + 10)) result
  while :; do
    result=$(shot "$1") && { echo "$result"; return 0; }
    kill -0 "$veskora_pid" 2>/dev/null || fail "Veskora ended while pattern $1 was expected"
    { [ $SECONDS -lt $until ] && [ $SECONDS -lt $deadline ]; } || fail "$result"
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
    result=$(grab | "$check" 0 "$dir/before.ppm") || status=$?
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

key() { as_user wtype -s 500 -k "$1"; } # the pause lets the new keyboard reach the program

ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }
status_of() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$veskora_pid/status"; }
wakeups() { echo $(($(status_of voluntary_ctxt_switches) + $(status_of nonvoluntary_ctxt_switches))); }

corner() { as_user grim -g "0,0 1x1" -t ppm - | "$check" --pixel 0 0; }

# A right press timed until the corner shows the new screen, then the screen checked whole.
timed_press() {
  local pressed
  pressed=$(date +%s%N)
  pointer_do click right
  until [ "$(corner)" = "$2" ]; do
    [ $SECONDS -lt $deadline ] || fail "pattern $1 never reached the corner"
  done
  echo "figure: press to $3 in the corner: $(ms_since "$pressed") ms"
  expect_screen "$1" >/dev/null
}

# From the program's own protocol log (WAYLAND_DEBUG stamps each message with the wall clock in
# microseconds, kept in 32 bits): exec to the first frame committed, and each right press to
# the frame it made, as the program itself sees them.
client_figures() {
  awk -v exec_us="$(((started / 1000) % 4294967296))" '
    function stamp(line) { t = substr(line, 2, index(line, "]") - 2); return t * 1000 }
    function since(a, b) { d = (b - a) % 4294967296; return (d < 0 ? d + 4294967296 : d) / 1000 }
    /-> wl_surface@[0-9]+\.commit\(\)/ {
      if (!first) { printf "figure: exec to first frame committed: %.1f ms\n", since(exec_us, stamp($0)); first = 1 }
      if (press) { n++; total += since(press, stamp($0)); if (since(press, stamp($0)) > worst) worst = since(press, stamp($0)); press = 0 }
    }
    /wl_pointer@[0-9]+\.button\([0-9]+, [0-9]+, 273, 1\)/ { press = stamp($0) }
    END { if (n) printf "figure: right press to frame committed: %.2f ms average, %.2f ms worst, %d presses\n", total / n, worst, n }
  ' "$dir/veskora.err"
}

# Nothing reaches the screen before the compositor has configured the window, and the first
# buffer is the stretched pixel, not a full frame: from the program's protocol log.
first_buffer_order() {
  local order
  order=$(grep -oE -- '-> (xdg_surface@[0-9]+\.ack_configure|wl_surface@[0-9]+\.attach\(wl_buffer|wl_shm_pool@[0-9]+\.create_buffer)' \
    "$dir/veskora.err" | head -n 3 | sed -E 's/^-> ([a-z_]+)@[0-9]+\.([a-z_]+).*/\1.\2/' | tr '\n' ' ')
  [ "$order" = "xdg_surface.ack_configure wl_shm_pool.create_buffer wl_surface.attach " ] ||
    fail "first protocol steps: $order"
  grep -m 1 -oE 'create_buffer\(new id wl_buffer@[0-9]+, 0, 3, 3,' "$dir/veskora.err" >/dev/null ||
    fail "the first buffer is not the 3 x 3 stretched pixel"
  echo "first buffer: the stretched pixel, made and attached after the first configure"
}

pixel() { grab | "$check" --pixel "$1" "$2"; }

# The box is up when the middle of the screen shows its light grey. The first box loads the
# text library and its fonts, which a sanitizer build takes its time over.
expect_box() {
  local until=$((SECONDS + 30))
  until [ "$(pixel $((width / 2)) $((height / 2)))" = "#f0f0f0" ]; do
    [ $SECONDS -lt $until ] ||
      fail "no error box after the throwing press (the middle shows $(pixel $((width / 2)) $((height / 2))))"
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
  window=$(sway_msg -t get_tree | tr -d ' \n' | grep -o '"name":"Veskora"[^{]*' || true)
  for property in '"app_id":"veskora"' '"fullscreen_mode":1'; do
    [[ $window == *"$property"* ]] || fail "the window lacks $property: $window"
  done
  echo "one fullscreen toplevel: title Veskora, app id veskora"
  # The user changes the monitor's scale: the buffer scale follows, the grid stays exact.
  other=$((scale == 1 ? 2 : 1))
  sway_msg output HEADLESS-1 scale "$other" >/dev/null
  expect_screen 13 | sed "s/\$/ at scale $other/"
  ;;
fractional)
  expect_screen 0 >/dev/null
  sleep 0.3
  grep -q "warning: .*grid may not be exact" "$dir/veskora.err" ||
    fail "no warning at scale $scale"
  [ "$(wc -l <"$dir/veskora.err")" -eq 1 ] || fail "more than one line on standard error"
  echo "warned once: $(cat "$dir/veskora.err")"
  ;;
figures)
  # Timing polls one corner pixel (a 1 x 1 capture is cheap), so the figures are upper bounds
  # that include one grim run; the screens are proved whole elsewhere.
  until [ "$(corner)" = "#0000ff" ]; do
    [ $SECONDS -lt $deadline ] || fail "pattern 0 never reached the corner"
  done
  echo "figure: exec to pattern 0 in the corner: $(ms_since "$started") ms"
  expect_screen 0 >/dev/null
  echo "figure: memory on pattern 0: $(status_of VmRSS) kB resident"
  pointer_do move $((width / 2)) $((height / 2)) "$width" "$height"
  timed_press 1 "#ff0000" "solid screen 1"
  for pattern in $(seq 2 12); do
    pointer_do click right
  done
  expect_screen 12 >/dev/null
  timed_press 13 "#ffffff" "grid screen 13 (its frame in the corner)"
  echo "figure: memory on grid screen 13: $(status_of VmRSS) kB resident"
  pointer_do click left
  expect_screen 12 >/dev/null
  echo "figure: memory back on solid screen 12: $(status_of VmRSS) kB resident"
  client_figures
  first_buffer_order
  held=$(wakeups)
  as_user wtype -s 500 -P Tab -s 1500 -p Tab # held 1.5 s, well past sway's 600 ms delay
  held=$(($(wakeups) - held))
  kill -0 "$veskora_pid" 2>/dev/null || fail "a held Tab closed Veskora"
  echo "figure: wake-ups while Tab was held 1.5 s: $held"
  # At sway's 25 repeats a second, 900 ms of repeating is some 22 timer wake-ups.
  [ "$held" -ge 15 ] || fail "a held key did not repeat ($held wake-ups)"
  sleep 0.2
  before=$(wakeups)
  sleep 2
  idle=$(($(wakeups) - before))
  echo "figure: wake-ups in 2 s idle after a held key: $idle"
  [ "$idle" -eq 0 ] || fail "an idle Veskora woke $idle times in 2 s"
  ;;
signal)
  first_frame
  kill -TERM "$veskora_pid"
  status=0
  wait "$veskora_pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
  [ ! -s "$dir/veskora.err" ] || fail "standard error: $(cat "$dir/veskora.err")"
  echo "SIGTERM closed Veskora with status 0"
  exit 0
  ;;
lost)
  first_frame
  kill -KILL "$sway_pid"
  status=0
  wait "$veskora_pid" || status=$?
  [ "$status" -eq 1 ] || fail "exit status $status after the compositor went away"
  { [ "$(wc -l <"$dir/veskora.err")" -eq 1 ] &&
    grep -q "^Veskora: .*Wayland compositor" "$dir/veskora.err"; } ||
    fail "standard error: $(cat "$dir/veskora.err")"
  echo "compositor gone: status 1, $(cat "$dir/veskora.err")"
  exit 0
  ;;
two-outputs)
  first_frame
  # Absolute motion spans the whole layout: both outputs side by side, in logical pixels.
  layout_width=$((width / scale + width + 2)) layout_height=$((height + 1))
  pointer_do move $((width / scale / 2)) $((height / scale / 2)) "$layout_width" "$layout_height"
  for pattern in $(seq 1 13); do
    pointer_do click right
  done
  expect_screen 13
  sway_msg '[app_id="veskora"]' move container to output HEADLESS-2 >/dev/null
  sway_msg focus output HEADLESS-2 >/dev/null
  output=HEADLESS-2
  expect_screen 13 | sed "s/\$/ after moving to the monitor at scale 2/"
  ;;
box)
  first_frame
  throw_at_centre
  sway_msg '[app_id="^veskora$" title="^Veskora$" floating] mark --add box' >/dev/null ||
    fail "no floating box titled Veskora"
  echo "the box floats, titled Veskora, app id veskora"
  pointer_do move 4 4 "$width" "$height"
  pointer_do click right
  sleep 0.3
  [ "$(pixel 4 4)" = "#ff0000" ] || fail "a press on the window stepped while the box was up"
  echo "no step while the box is up"
  key Return
  expect_screen 1
  throw_at_centre
  read -r x y < <(grab | "$check" --find fcfcfc) || fail "no OK button seen"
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
