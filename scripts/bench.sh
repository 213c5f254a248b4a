#!/usr/bin/env bash
# Builds Veskora and its benchmarks in build/, measures Veskora against the floor client in
# Xvfb (press to new screen, exec to first frame, peak memory, idle cost) and in process (the
# grid on the canvas, the form-description reader), and its Windows build against a Win32
# floor client under Wine (build-windows/, made here by scripts/build-windows.sh); prints the
# tables and writes them to docs/performance.md. Arguments go to the probe, e.g. --sizes
# 1920x1080 --presses 60.
# VESKORA_BUILD_DIR names another build directory than build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VESKORA_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESKORA_BUILD_BENCH=ON
cmake --build "$build" -j "$(nproc)" \
  --target veskora veskora_floor veskora_probe veskora_inprocess_bench veskora_wine_bench
windows="$root/build-windows"
"$root/tests/wine/build-windows.sh" "$root" "$windows" >/dev/null
"$root/tests/wine/make-prefix.sh" "$build/tests/wine/prefix"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
load=$(cut -d' ' -f1-3 /proc/loadavg)
"$build/bench/veskora_probe" --veskora "$build/veskora" --floor "$build/bench/veskora_floor" \
  --markdown "$tmp/probe.md" "$@" >/dev/null
"$build/bench/veskora_inprocess_bench" --markdown="$tmp/inprocess.md" >/dev/null
"$build/bench/win32/veskora_wine_bench" --prefix "$build/tests/wine/prefix" \
  --veskora "$windows/veskora.exe" --floor "$windows/bench/veskora_win32_floor.exe" \
  --markdown "$tmp/wine.md" >/dev/null

# The Windows section: how it was measured, then the table.
wine_section() {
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

out="$root/docs/performance.md"
mkdir -p "$(dirname "$out")"
{
  cat <<'TEXT'
# Performance

Written by `scripts/bench.sh` from one run; do not edit by hand.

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
  echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores," \
       "Linux $(uname -r), Xvfb $(dpkg-query -W -f '${Version}' xvfb 2>/dev/null || echo '(version unknown)');" \
       "load average $load at the start; commit $(git -C "$root" rev-parse --short HEAD)," \
       "$(date -u '+%Y-%m-%d %H:%M UTC')."
  echo
  echo "## In Xvfb, against the floor"
  echo
  cat "$tmp/probe.md"
  echo
  echo "## In process (Google Benchmark)"
  echo
  echo "The grid of patterns 13 and 14 drawn by \`TForm1::DrawGrid\` on the form's canvas into a"
  echo "target that only counts rectangles, for a whole repaint and for an Expose of 256 x 256;"
  echo "and \`forms::ParseFormDescription\` on the test window's description."
  echo
  cat "$tmp/inprocess.md"
  echo
  echo "## Windows build under Wine, against a Win32 floor"
  echo
  wine_section "$tmp/wine.md"
} >"$out"
cat "$out"
