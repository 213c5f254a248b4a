#!/usr/bin/env bash
# Builds Veskora in build/ and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESKORA_BUILD_TESTS=OFF
cmake --build "$root/build" -j "$(nproc)" --target veskora
exec "$root/build/veskora"
