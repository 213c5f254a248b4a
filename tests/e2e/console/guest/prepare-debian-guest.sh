#!/usr/bin/env bash
# Usage: prepare-debian-guest.sh CACHE OUT PROGRAM...
# Makes OUT the Debian console guest's image: the system made once into CACHE
# (make-debian-guest.sh), an archive of the PROGRAMs at their own paths with the shared
# modules lying beside them, which the guest unpacks as it boots, and boot-guest.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
out=$2
shift 2
system=$("$here/make-debian-guest.sh" "$cache" "$@")
mkdir -p "$out"
for file in vmlinuz initrd.img rootfs.ext4; do
  ln -sfn "$system/$file" "$out/$file"
done
files=()
for program in "$@"; do
  files+=("${program#/}")
  for module in "$(dirname "$program")"/*.so; do
    [ -e "$module" ] && files+=("${module#/}")
  done
done
tar -c -f "$out/programs.tar.part" -C / "${files[@]}"
mv "$out/programs.tar.part" "$out/programs.tar"
cp "$here/boot-guest.sh" "$out/boot-guest.sh"
echo "console guest: $(cat "$system/ready"), from $system"
