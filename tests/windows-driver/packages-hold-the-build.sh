#!/usr/bin/env bash
# The Windows packages hold exactly the files that ship, and the veskora.exe in each is the
# build's own byte for byte: not one of the broken copies built beside it for the driver's test.
#   packages-hold-the-build.sh SOURCE-DIR WINDOWS-BUILD-DIR WORK-DIR CMAKE
set -euo pipefail
source=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$3
cmake=$4
failed=0

# check WHAT COMMAND...: one line saying whether COMMAND held.
check() {
  local what=$1
  shift
  if "$@"; then
    echo "PASS  $what"
  else
    echo "FAIL  $what"
    failed=1
  fi
}

# The one package of a kind in the build (a second, of another version, would go unread).
only() {
  local found=("$build"/veskora-*-win64."$1")
  if [ ${#found[@]} -ne 1 ] || [ ! -f "${found[0]}" ]; then
    echo "FAIL  one .$1 in $build, found: ${found[*]}" >&2
    exit 1
  fi
  echo "${found[0]}"
}

# The build's program, byte for byte; else which broken copy it is, if one.
is_the_build() {
  cmp -s "$1" "$build/veskora.exe" && return 0
  for copy in "$build"/wine/veskora_broken_*.exe; do
    if [ -f "$copy" ] && cmp -s "$1" "$copy"; then
      echo "      it is $(basename "$copy")"
    fi
  done
  return 1
}

# holds NAME DIR FOLDER: the package NAME, unpacked in DIR, holds FOLDER with the three files
# that ship and no other file, each the build's or the source's.
holds() {
  local name=$1 dir=$2 folder=$3 listing
  listing=$(cd "$dir" && find . -type f | sort | tr '\n' ' ')
  check "$name holds $folder/ with LICENSE.txt, README.md and veskora.exe alone (holds: $listing)" \
    test "$listing" = "./$folder/LICENSE.txt ./$folder/README.md ./$folder/veskora.exe "
  check "$name: its veskora.exe is the build's, byte for byte" is_the_build "$dir/$folder/veskora.exe"
  check "$name: its README.md is the source's" cmp -s "$dir/$folder/README.md" "$source/README.md"
  check "$name: its LICENSE.txt is the source's LICENSE" \
    cmp -s "$dir/$folder/LICENSE.txt" "$source/LICENSE"
}

zip=$(only zip)
msi=$(only msi)
rm -rf "$work"
mkdir -p "$work/zip" "$work/msi"
(cd "$work/zip" && "$cmake" -E tar xf "$zip")
msiextract -C "$work/msi" "$msi" > /dev/null
holds "$(basename "$zip")" "$work/zip" "$(basename "$zip" .zip)"
holds "$(basename "$msi")" "$work/msi" Veskora
exit "$failed"
