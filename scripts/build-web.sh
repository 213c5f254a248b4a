#!/usr/bin/env bash
# Builds Veskora for the browser with Debian's emscripten and leaves build-web/site/: one
# static page (index.html, veskora.js, veskora.wasm) that works from any http origin.
#   scripts/build-web.sh          the site
# Further arguments go to cmake's configure step; -DVESKORA_BUILD_TESTS=ON also builds the
# tests' throwing page into build-web/throwing/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VESKORA_WEB_BUILD:-$root/build-web}"

# emscripten only: Node.js is whatever the machine has (Debian's nodejs is one way to get it).
if ! dpkg-query -W -f='${Status}' emscripten 2>/dev/null | grep -q 'install ok installed'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends emscripten
fi

# emscripten's optimiser finds acorn among Debian's Node modules. Not emcmake: it sets a
# test emulator flag that the Node of a build machine may reject; nothing here runs in Node.
export NODE_PATH=/usr/share/nodejs
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
jobs=$(nproc); [ "$jobs" -le 8 ] || jobs=8
# Release, not MinSizeRel: with less inlined, Asyncify instruments more calls, and the page
# comes out both larger and slower to its first frame.
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DVESKORA_BUILD_TESTS=OFF -DVESKORA_HARDENING=OFF "$@"
cmake --build "$build" -j "$jobs"
echo "built $build/site"
