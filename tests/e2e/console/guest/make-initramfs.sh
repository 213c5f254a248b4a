#!/usr/bin/env bash
# Usage: make-initramfs.sh KERNEL_DIR OUT.cpio PROGRAM...
# Builds the console guest's root file system as an uncompressed initramfs: busybox, udev's
# daemon with the system's rules and hardware database, seatd, the kernel's modules from
# KERNEL_DIR (see fetch-kernel.sh), the keyboard, cursor and font data the libraries read, and
# each PROGRAM at its own path with every shared module lying beside it (they are loaded from
# the program's own directory) and all their libraries as ldd finds them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kernel=$1
out=$2
shift 2

stage=$(mktemp -d "${TMPDIR:-/tmp}/veskora-initramfs.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cd "$stage"
# Debian's merged /usr, so that the paths ldd prints land where the loader looks.
mkdir -p usr/bin usr/sbin usr/lib/x86_64-linux-gnu usr/lib64 etc dev proc sys run tmp root \
  home/veskora var/cache
ln -s usr/bin bin
ln -s usr/sbin sbin
ln -s usr/lib lib
ln -s usr/lib64 lib64

# One file at its own path, following links.
copy() {
  mkdir -p ".$(dirname "$1")"
  cp -L --preserve=mode,timestamps "$1" ".$1"
}
# An executable or library with everything it links to.
copy_elf() {
  copy "$1"
  ldd "$1" 2>/dev/null | grep -o '/[^ ]*' | while read -r lib; do
    [ -e ".$lib" ] || copy "$lib"
  done
}
copy_tree() {
  mkdir -p ".$(dirname "$1")"
  cp -a "$1" ".$(dirname "$1")/"
}

cp /bin/busybox usr/bin/busybox
for applet in $(usr/bin/busybox --list); do
  [ -e "usr/bin/$applet" ] || ln -s busybox "usr/bin/$applet"
done

# udev's daemon (it loads the modules for the devices it finds, as on a booted system) and
# the data it and libinput read; seatd, the seat daemon.
copy_elf /usr/lib/systemd/systemd-udevd
rm -f usr/bin/udevadm
copy_elf /usr/bin/udevadm
copy_tree /usr/lib/udev
copy_tree /etc/udev
copy_elf /usr/sbin/seatd
copy_elf /usr/bin/kmod
ln -sf ../bin/kmod usr/sbin/modprobe
copy_tree /usr/share/libinput
copy_tree /usr/share/X11/xkb
mkdir -p usr/share/icons/Adwaita
copy_tree /usr/share/icons/default
copy_tree /usr/share/icons/DMZ-White
copy_tree /usr/share/icons/Adwaita/cursors
copy /usr/share/icons/Adwaita/index.theme
copy_tree /etc/fonts
copy_tree /usr/share/fonts/truetype/dejavu
[ -d /var/cache/fontconfig ] && copy_tree /var/cache/fontconfig

version=$(cat "$kernel/version")
mkdir -p usr/lib/modules
cp -a "$kernel/lib/modules/$version" usr/lib/modules/

for program in "$@"; do
  copy_elf "$program"
  dir=$(dirname "$program")
  for module in "$dir"/*.so; do
    [ -e "$module" ] && copy_elf "$module"
  done
done

cat >etc/passwd <<'PASSWD'
root:x:0:0:root:/root:/bin/sh
veskora:x:1000:1000:console user:/home/veskora:/bin/sh
PASSWD
cat >etc/group <<'GROUP'
root:x:0:
video:x:44:veskora
input:x:105:
render:x:108:
veskora:x:1000:
GROUP
cat >etc/default-keyboard <<'KEYBOARD'
XKBMODEL="pc105"
XKBLAYOUT="us"
KEYBOARD
mkdir -p etc/default
mv etc/default-keyboard etc/default/keyboard
install -m 0755 "$here/init" init

find . -mindepth 1 | LC_ALL=C sort | cpio --quiet -o -H newc -R 0:0 >"$out.part"
mv "$out.part" "$out"
