#!/usr/bin/env bash
# Builds Veskora and its benchmarks in build/, measures Veskora against a floor client of each
# platform (X in Xvfb, in process, Windows under Wine, Wayland in a headless sway, the Linux
# console in a QEMU guest), prints the tables and writes them to docs/performance.md.
# Arguments go to the X probe, e.g. --sizes 1920x1080 --presses 60.
# VESKORA_BUILD_DIR names another build directory than build/.
# VESKORA_BENCH_ONLY=NAME measures one section alone (x, inprocess, wine, wayland, console, web) and
# replaces that section alone in the docs/performance.md there is.
# A new benchmark is one row of the table below and its three functions.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VESKORA_BUILD_DIR:-$root/build}"
only="${VESKORA_BENCH_ONLY:-}"
out="$root/docs/performance.md"

# The sections of docs/performance.md in order: name, the targets it measures with, heading.
sections=(
  "x|veskora_floor veskora_probe|In Xvfb, against the floor"
  "inprocess|veskora_inprocess_bench|In process (Google Benchmark)"
  "wine|veskora_wine_bench|Windows build under Wine, against a Win32 floor"
  "wayland|veskora_wl_floor veskora_wl_probe|On Wayland (sway, headless), against a Wayland floor"
  "console|veskora_console_floor veskora_console_bench|On the Linux console, in a virtual machine, against a console floor"
  "web||In a browser (headless Chromium), against a floor page"
)

# Each section NAME has measure_NAME FILE (writes its table to FILE) and text_NAME FILE (the
# section's words around that table).

measure_x() {
  "$build/bench/veskora_probe" --veskora "$build/veskora" --floor "$build/bench/veskora_floor" \
    --markdown "$1" "${probe_args[@]}" >/dev/null
}
text_x() {
  cat <<'TEXT'
Veskora is measured against the floor an X client can reach: `bench/floor/`, a window the size
of the screen whose background pixel the server fills, toggled between blue and red on every
button press, nothing else. Both run side by side in the same run, each on an Xvfb of its own
with no window manager, measured by the same probe (`bench/probe/`), their presses and starts
taken by turns. Each Veskora figure is given as a ratio to the floor's.

Targets: press to new screen at most 1.3x the floor's median at every size (the grid screens
13 and 14 included, counted until the grid is complete); exec to first frame at most 2x; peak
RSS at most 2x and not growing with the screen; idle, zero CPU ticks and at most 2 wake-ups in
10 seconds.

TEXT
  echo "Xvfb $(dpkg-query -W -f '${Version}' xvfb 2>/dev/null || echo '(version unknown)')."
  echo
  cat "$1"
}

measure_inprocess() {
  "$build/bench/veskora_inprocess_bench" --markdown="$1" >/dev/null
}
text_inprocess() {
  cat <<'TEXT'
The grid of patterns 13 and 14 drawn by `TForm1::DrawGrid` on the form's canvas into a
target that only counts rectangles, for a whole repaint and for an Expose of 256 x 256;
and `forms::ParseFormDescription` on the test window's description.

TEXT
  cat "$1"
}

measure_wine() {
  local windows="$root/build-windows"
  "$root/tests/wine/build-windows.sh" "$root" "$windows" >/dev/null
  "$root/tests/wine/make-prefix.sh" "$build/tests/wine/prefix"
  "$build/bench/win32/veskora_wine_bench" --prefix "$build/tests/wine/prefix" \
    --veskora "$windows/veskora.exe" --floor "$windows/bench/veskora_win32_floor.exe" \
    --markdown "$1" >/dev/null
}
text_wine() {
  cat <<'TEXT'
`build-windows/veskora.exe` against `bench/win32/`, the floor a Win32 program can reach: a
pop-up window over the primary monitor whose class background brush the system paints, the
brush swapped between blue and red on every press. Both run under Wine 8 in one Xvfb with no
window manager and one wineserver kept up for the whole run (a warm server, as on a desktop
where Windows is up), measured by `bench/win32/WineBench.cpp` with the X probe's method: a
press counts from the XTest press until the new colour is on screen (on 13 and 14 also the
last grid line and the frame's bottom-right pixel); exec to first frame from just before fork
until blue is there; peak RSS is the Wine process's VmHWM, most of it Wine's own. The programs
are taken by turns: first frames one of each in turn, then blocks of 28 presses (Veskora right
from 0 to 14 and back). Targets: press at most 1.3x the floor's median, first frame at most 2x.

TEXT
  echo "$(wine --version 2>/dev/null), mingw-w64 g++ $(x86_64-w64-mingw32-g++ -dumpversion)."
  echo
  cat "$1"
}

# One headless sway for each size and scale, the floor and Veskora by turns in it. As root
# sway runs as the tests' own user (tests/e2e/wayland-user.sh makes it).
measure_wayland() {
  local user=veskora-e2e header=--header scale mode
  [ "$(id -u)" -ne 0 ] || "$root/tests/e2e/wayland-user.sh" "$user" >/dev/null
  for scale in 1 2; do
    for mode in 1920x1080 3840x2160 7680x4320; do
      VESKORA_E2E_USER=$user "$root/bench/wayland/run-in-sway.sh" "$mode" "$scale" \
        "$build/bench/wayland/veskora_wl_probe" --veskora "$build/veskora" \
        --floor "$build/bench/wayland/veskora_wl_floor" --rows "$1" $header >/dev/null
      header=
    done
  done
}
text_wayland() {
  cat <<'TEXT'
`build/veskora` against `bench/wayland/`, the floor a Wayland client can reach: a fullscreen
surface showing the compositor's one-pixel buffer of blue or red (`wp_single_pixel_buffer_v1`,
stretched by `wp_viewporter`), the other colour on every press, with the keymap compiled and
the arrow cursor loaded at the output's scale as a correct client must. Both run in one sway on
its headless backend (pixman renderer) with two outputs of the size and scale, the floor on the
first and Veskora on the second, measured by `bench/wayland/`'s probe: presses go in through a
virtual pointer (wlr-virtual-pointer) and a press counts until a screencopy
(wlr-screencopy-unstable-v1, copied when the output has new damage) shows the new screen, on
13 and 14 its last grid line and the frame's bottom-right pixel too; so "shown" means the
compositor's output has it. Starts and presses by turns: first frames one of each in turn,
then three walks (Veskora right from 0 to 14 and back), one press of each in turn; each press
row sets Veskora's presses of its kind against the floor's presses of the same turns, taken
just before them. RSS at first frame is read as the first frame is seen. Targets: solid
presses and presses into and out of the grid at most 1.3x the floor's press, first frame and
its RSS at most 2x, peak RSS at most two frames of the screen above the floor's, idle zero.

TEXT
  echo "sway $(dpkg-query -W -f '${Version}' sway 2>/dev/null || echo '(version unknown)')."
  echo
  cat "$1"
}

# Veskora and the console floor by turns in one QEMU guest (tests/e2e/console).
measure_console() {
  local image="$build/console-guest/image"
  "$root/tests/e2e/console/guest/prepare-guest.sh" "$build/console-guest/kernels" "$image" \
    "$build/veskora" "$build/bench/console/veskora_console_floor" >"$1.guest"
  "$build/bench/console/veskora_console_bench" --image "$image" --veskora "$build/veskora" \
    --floor "$build/bench/console/veskora_console_floor" --markdown "$1" >/dev/null
}
text_console() {
  cat <<'TEXT'
Veskora on the Linux console against `bench/console/`, the floor a console program can reach:
one dumb buffer on the first connected output in its mode, filled blue and refilled red or
blue on each press libinput reports, flushed for the virtual GPU. Both run in one QEMU guest
(Debian's kernel, software emulation unless KVM is usable, `bochs-display` at 1024 x 768, one
virtual CPU), started on tty1 through `su`, Veskora as the console's user with seatd, the
floor as root; they are taken by turns, a start and ten presses each, three times. Times are
taken on the host: a start from the command to the guest until a screen dump shows the whole
screen blue, a press from QEMU's input-send-event until one shows the whole screen in the new
colour (Veskora steps between patterns 0 and 1, blue and red). Their resolution is one screen
dump, given below, and under emulation everything is several times slower than on hardware:
read the ratios. Memory and the idle cost are read in the guest (/proc) by the benchmarks'
one sampler: VmHWM, and processor ticks and context switches over 10 seconds with nothing to
do.

TEXT
  echo "$(qemu-system-x86_64 --version | head -n 1); $(tail -n 1 "$1.guest")."
  echo
  cat "$1"
}

# Veskora's page against the floor page (bench/web/) in one headless Chromium, on the web
# build and driver the browser tests use (tests/e2e/web).
measure_web() {
  VESKORA_WEB_BUILD="$build/web" "$root/scripts/build-web.sh" >/dev/null
  "$root/tests/e2e/web/install-driver.sh" "$root/tests/e2e/web" "$build/tests/e2e/web/driver" \
    npm >/dev/null
  # A round gives one first frame of each page: enough rounds for a median that holds still.
  node "$root/bench/web/bench.mjs" --driver "$build/tests/e2e/web/driver" --pages "$build/web" \
    --floor "$root/bench/web/floor" --rounds 15 --presses 20 >"$1"
}
text_web() {
  cat <<'TEXT'
`build-web/site` (the page as `scripts/build-web.sh` builds it) against `bench/web/floor/`,
the least a page can do: one canvas in device pixels filled blue, then red or blue on every
mousedown. Both are served from one loopback server and opened in turns in one headless
Chromium (each round a fresh tab for each, Veskora first frame then presses, stepping between
patterns 0 and 1). One probe, put into both pages before they load, times them: a press from
its event's time to the next animation frame after it, and the first frame from the
navigation's start to the frame after the page's first fill (Veskora: its program up and
pattern 0 drawn; the page is blue from its first paint before that, whose time the browser
gives, for both). The size is every file of the page, raw and compressed. Targets: press at
most 1.3x the floor's, first frame at most 2x, the page under 300 kB compressed.

TEXT
  cat "$1"
}

field() { cut -d'|' -f"$2" <<<"$1"; }

chosen=()
for s in "${sections[@]}"; do
  [ -z "$only" ] || [ "$(field "$s" 1)" = "$only" ] && chosen+=("$s")
done
[ "${#chosen[@]}" -gt 0 ] || { echo "bench.sh: no section named $only" >&2; exit 2; }
probe_args=("$@")

"$root/scripts/install-deps.sh" run test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESKORA_BUILD_TESTS=ON \
  -DVESKORA_BUILD_BENCH=ON
targets=(veskora)
for s in "${chosen[@]}"; do
  read -ra own <<<"$(field "$s" 2)"
  targets+=("${own[@]}")
done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One section, measured: its heading, its words and table, and when it was taken.
section() {
  local name heading load
  name=$(field "$1" 1)
  heading=$(field "$1" 3)
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  echo "bench.sh: $name" >&2
  "measure_$name" "$tmp/$name.md"
  echo "## $heading"
  echo
  "text_$name" "$tmp/$name.md"
  echo
  echo "This section's run: load average $load at its start, commit" \
       "$(git -C "$root" rev-parse --short HEAD), $(date -u '+%Y-%m-%d %H:%M UTC')."
}

# The section put in place of the one of the same heading, or added at the end; the rest of
# the file left as it is.
splice() {
  local heading=$1 text=$2
  awk -v heading="## $heading" -v text="$text" '
    function put() { while ((getline line < text) > 0) print line; close(text) }
    $0 == heading { put(); skip = 1; done = 1; next }
    /^## / && skip { skip = 0; print "" }
    !skip { print }
    END { if (!done) { print ""; put() } }
  ' "$out" >"$tmp/performance.md"
  cp "$tmp/performance.md" "$out"
}

mkdir -p "$(dirname "$out")"
if [ -z "$only" ] || [ ! -f "$out" ]; then
  {
    echo "# Performance"
    echo
    echo "Written by \`scripts/bench.sh\`; do not edit by hand."
    echo
    echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores," \
         "Linux $(uname -r)."
  } >"$out"
fi
for s in "${chosen[@]}"; do
  section "$s" >"$tmp/section.md"
  splice "$(field "$s" 3)" "$tmp/section.md"
done
cat "$out"
