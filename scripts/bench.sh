#!/usr/bin/env bash
# Builds Veskora and its benchmarks in build/, measures Veskora against the floor client in
# Xvfb (press to new screen, exec to first frame, peak memory, idle cost) and in process (the
# grid on the canvas, the form-description reader), prints the tables and writes them to
# docs/performance.md. Arguments go to the probe, e.g. --sizes 1920x1080 --presses 60.
# VESKORA_BUILD_DIR names another build directory than build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VESKORA_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESKORA_BUILD_BENCH=ON
cmake --build "$build" -j "$(nproc)" \
  --target veskora veskora_floor veskora_probe veskora_inprocess_bench

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
load=$(cut -d' ' -f1-3 /proc/loadavg)
"$build/bench/veskora_probe" --veskora "$build/veskora" --floor "$build/bench/veskora_floor" \
  --markdown "$tmp/probe.md" "$@" >/dev/null
"$build/bench/veskora_inprocess_bench" --markdown="$tmp/inprocess.md" >/dev/null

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
} >"$out"
cat "$out"
