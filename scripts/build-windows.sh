#!/usr/bin/env bash
# Cross-builds Veskora for 64-bit Windows with mingw-w64 and leaves build-windows/veskora.exe:
# one statically linked file that needs only Windows' own DLLs.
#   scripts/build-windows.sh             the program
#   scripts/build-windows.sh --package   also build-windows/veskora-VERSION-win64.zip and .msi
# Further arguments go to cmake's configure step (for example -DVESKORA_BUILD_TESTS=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-windows"

package=0
args=()
for arg in "$@"; do
  case "$arg" in
    --package) package=1 ;;
    *) args+=("$arg") ;;
  esac
done

# The cross compiler, and g++ with zlib for the build's own icon tool; for the packages wixl.
# Wine only runs the tests, whose packages come with scripts/packages/test.txt.
wanted=(cmake g++ zlib1g-dev g++-mingw-w64-x86-64)
[ "$package" -eq 0 ] || wanted+=(msitools wixl)
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc); [ "$jobs" -le 8 ] || jobs=8
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVESKORA_BUILD_TESTS=OFF "${args[@]}"
cmake --build "$build" -j "$jobs" --target veskora
if [ "$package" -eq 1 ]; then
  cmake --build "$build" -j "$jobs" --target windows_packages
fi
echo "built $build/veskora.exe"
