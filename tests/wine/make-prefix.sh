#!/usr/bin/env bash
# Makes the wine tests' own Wine prefix once (about 20 s and 700 MB); later runs reuse it.
set -euo pipefail
prefix=$1
# No Mono or Gecko prompts; no menu entries in the real home (see Wine.cpp).
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
if [ -f "$prefix/system.reg" ] && [ -f "$prefix/.made" ]; then
  exit 0
fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
start=$(date +%s%N)
wineboot -u
# Its registry is written when its server ends.
wineserver -w
touch "$prefix/.made"
echo "Wine prefix $prefix made in $((($(date +%s%N) - start) / 1000000)) ms, $(du -sh "$prefix" | cut -f1)"
