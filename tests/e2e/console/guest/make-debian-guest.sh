#!/usr/bin/env bash
# Usage: make-debian-guest.sh CACHE PROGRAM...
# Prints the directory under CACHE (VESKORA_CONSOLE_DEBIAN_CACHE overrides it) that holds a
# Debian guest as a console machine's user has it: debootstrap's minbase with systemd, udev,
# D-Bus, logind's PAM module, Debian's kernel and the packages that hold the PROGRAMs'
# libraries; no polkit, no seat daemon. An ordinary user in no group is logged in on tty1 by
# agetty --autologin and its login shell starts the guest's controller (debian-controller).
# The directory, named after a hash of what goes into it, is made once and renamed into place
# whole, so that a run never sees half of one; rootfs.ext4 in it is only read (QEMU's
# snapshot mode), vmlinuz and initrd.img boot it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${VESKORA_CONSOLE_DEBIAN_CACHE:-$1}
shift

# The packages that hold the programs' libraries and those of the modules beside them, asked
# of dpkg at once by every name a library may be known under on a merged /usr.
library_packages() {
  local program dir
  for program in "$@"; do
    dir=$(dirname "$program")
    ldd "$program" "$dir"/*.so 2>/dev/null | grep -o '/[^ ]*\.so[^ ]*' || true
  done | sort -u | while read -r lib; do
    echo "$lib"
    echo "/usr$lib"
    readlink -f "$lib"
  done | sort -u | xargs -r dpkg -S 2>/dev/null | sed 's/:.*//' | sort -u
}
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
# The fonts the error box draws with.
packages=(systemd systemd-sysv udev dbus libpam-systemd fonts-dejavu-core)
mapfile -t libraries < <(library_packages "$@")
packages+=("${libraries[@]}")

hash=$( (cat "$0" "$here/debian-controller"; echo "$codename ${packages[*]}") |
  sha256sum | cut -c1-16)
dir="$cache/$codename-$hash"
if [ -f "$dir/ready" ]; then
  echo "$dir"
  exit 0
fi
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -f "$dir/ready" ]; then
  echo "$dir"
  exit 0
fi

work=$(mktemp -d "$cache/.make.XXXXXX")
chmod 755 "$work"
root="$work/root"
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
list=$(IFS=,; echo "${packages[*]}")
for attempt in 1 2 3; do
  if debootstrap --variant=minbase --include="$list" "$codename" "$root" >"$work/debootstrap.log" 2>&1; then
    break
  fi
  if [ "$attempt" = 3 ]; then
    tail -n 30 "$work/debootstrap.log" >&2
    echo "make-debian-guest.sh: debootstrap failed" >&2
    exit 1
  fi
  rm -rf "$root"
  sleep $((attempt * 10))
done

# libseat's dependency on a seat manager is met by logind as well: seatd goes, so that what
# holds the seat here is logind alone, and polkit is not there either.
chroot "$root" dpkg --purge seatd >>"$work/debootstrap.log" 2>&1 || true
if chroot "$root" dpkg-query -W -f '${Status}\n' seatd polkitd 2>/dev/null | grep -qx 'install ok installed'; then
  echo "make-debian-guest.sh: seatd or polkitd is in the guest" >&2
  exit 1
fi

# The kernel, with an initramfs of the few modules that reach the root file system: one with
# every module costs seconds to unpack under emulation.
mkdir -p "$root/etc/initramfs-tools/conf.d"
echo "MODULES=list" >"$root/etc/initramfs-tools/conf.d/veskora.conf"
printf '%s\n' virtio_pci virtio_blk ext4 >>"$root/etc/initramfs-tools/modules"
mount -t proc proc "$root/proc"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
  --no-install-recommends linux-image-amd64 >"$work/kernel.log" 2>&1 ||
  { tail -n 30 "$work/kernel.log" >&2; exit 1; }
chroot "$root" apt-get clean
umount "$root/proc"

# The user: no password, no group but its own.
chroot "$root" useradd --create-home --shell /bin/bash veskora
echo console-guest >"$root/etc/hostname"
echo "/dev/vda / ext4 rw 0 0" >"$root/etc/fstab"
printf 'XKBMODEL="pc105"\nXKBLAYOUT="us"\n' >"$root/etc/default/keyboard"

units="$root/etc/systemd/system"
mkdir -p "$units/getty@tty1.service.d"
cat >"$units/getty@tty1.service.d/autologin.conf" <<'UNIT'
[Service]
ExecStart=
ExecStart=-/sbin/agetty --autologin veskora --noclear %I $TERM
UNIT
# The programs come on a second disk, as a tar archive at their build paths, put in place
# before the user logs in.
cat >"$units/veskora-programs.service" <<'UNIT'
[Unit]
Description=The programs under test
Requires=dev-vdb.device
After=dev-vdb.device
Before=getty@tty1.service

[Service]
Type=oneshot
ExecStart=/bin/tar -x -f /dev/vdb -C /

[Install]
WantedBy=multi-user.target
UNIT
ln -s ../veskora-programs.service "$units/multi-user.target.wants/veskora-programs.service"
# The user cannot power the machine off without polkit: the controller asks for it with a file.
cat >"$units/veskora-poweroff.path" <<'UNIT'
[Path]
PathExists=/tmp/veskora-poweroff

[Install]
WantedBy=multi-user.target
UNIT
cat >"$units/veskora-poweroff.service" <<'UNIT'
[Service]
ExecStart=/bin/systemctl poweroff --force --force
UNIT
ln -s ../veskora-poweroff.path "$units/multi-user.target.wants/veskora-poweroff.path"
# What a booted system runs on timers or for its network costs boot time and changes nothing.
for unit in apt-daily.timer apt-daily-upgrade.timer dpkg-db-backup.timer e2scrub_all.timer \
  fstrim.timer serial-getty@ttyS0.service systemd-networkd-wait-online.service \
  systemd-timesyncd.service; do
  ln -sf /dev/null "$units/$unit"
done
# The journal in memory only: nothing is kept across boots of a read-only image anyway.
mkdir -p "$root/etc/systemd/journald.conf.d"
printf '[Journal]\nStorage=volatile\n' >"$root/etc/systemd/journald.conf.d/veskora.conf"
# The controller's serial port belongs to the user, so that it needs no group either.
echo 'KERNEL=="ttyS1", OWNER="veskora", MODE="0600"' >"$root/etc/udev/rules.d/70-veskora.rules"
install -m 0755 "$here/debian-controller" "$root/usr/local/bin/veskora-controller"
cat >"$root/home/veskora/.bash_profile" <<'PROFILE'
if [ "$(tty)" = /dev/tty1 ]; then
  veskora-controller 4<>/dev/tty1 </dev/null >/dev/null 2>&1 &
  PS1='$ '
fi
PROFILE
chroot "$root" chown veskora:veskora /home/veskora/.bash_profile

version=$(ls "$root/lib/modules")
cp "$root/boot/vmlinuz-$version" "$work/vmlinuz"
cp "$root/boot/initrd.img-$version" "$work/initrd.img"
rm -rf "$root/var/cache/apt/archives"/*.deb "$root/var/lib/apt/lists"/*_Packages
size=$(du -sm "$root" | cut -f1)
mkfs.ext4 -q -L root -d "$root" "$work/rootfs.ext4" "$((size + 512))M" >&2
rm -rf "$root"
echo "$codename, linux $version" >"$work/ready"
mv "$work" "$dir"
trap - EXIT
# Older systems go, but for the newest few, which other build trees may still boot.
ls -1dt "$cache/$codename"-* | tail -n +4 | xargs -r rm -rf
echo "$dir"
