#!/usr/bin/env bash
# Usage: prepare-guest.sh CACHE OUT PROGRAM...
# Makes OUT the console guest's image: Debian's kernel (fetched once into CACHE), an
# initramfs holding the PROGRAMs, and boot-guest.sh to start it (see Guest.h).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
out=$2
shift 2
kernel=$("$here/fetch-kernel.sh" "$cache")
mkdir -p "$out"
ln -sfn "$kernel/vmlinuz" "$out/vmlinuz"
"$here/make-initramfs.sh" "$kernel" "$out/initramfs.cpio" "$@"
cp "$here/boot-guest.sh" "$out/boot-guest.sh"
echo "console guest: $(cat "$kernel/version"), $(du -h "$out/initramfs.cpio" | cut -f1) initramfs"
