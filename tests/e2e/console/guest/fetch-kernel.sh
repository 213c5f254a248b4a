#!/usr/bin/env bash
# Usage: fetch-kernel.sh CACHE
# Prints the directory under CACHE that holds Debian's kernel for the console guest: vmlinuz
# and, under lib/modules/VERSION, only the modules the guest needs with their index. The
# package is downloaded once per cache (one build directory); later runs, and runs where the
# archive cannot be reached, take what is already there.
set -euo pipefail
cache=$1
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

# The guest's devices: the two displays, virtio's PCI transport, keyboard and mouse, evdev.
roots=(bochs virtio-gpu virtio_pci virtio_input evdev)

newest_cached() {
  local ready
  ready=$(ls -1t "$cache"/linux-image-*/ready 2>/dev/null | head -n 1) || true
  [ -n "$ready" ] && dirname "$ready"
}

# The kernel package that Debian's metapackage names today.
package=$(apt-cache depends linux-image-amd64 2>/dev/null |
  sed -n 's/^ *Depends: \(linux-image-[0-9][^ ]*-amd64\)$/\1/p' | head -n 1) || true
if [ -z "$package" ]; then
  cached=$(newest_cached) || { echo "fetch-kernel.sh: no kernel package known to apt" >&2; exit 1; }
  echo "$cached"
  exit 0
fi
dir="$cache/$package"
if [ -f "$dir/ready" ]; then
  echo "$dir"
  exit 0
fi

work=$(mktemp -d "$cache/.fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
fetched=""
for attempt in 1 2 3 4; do
  if (cd "$work" && apt-get download -q -o APT::Sandbox::User=root "$package" >&2); then
    fetched=yes
    break
  fi
  sleep $((attempt * 5))
done
if [ -z "$fetched" ]; then
  cached=$(newest_cached) || { echo "fetch-kernel.sh: cannot download $package" >&2; exit 1; }
  echo "fetch-kernel.sh: cannot download $package, using $cached" >&2
  echo "$cached"
  exit 0
fi

dpkg-deb -x "$work"/"$package"_*.deb "$work/root"
rm -f "$work"/*.deb
version=$(ls "$work/root/lib/modules")
from="$work/root/lib/modules/$version"
to="$work/kept/lib/modules/$version"
mkdir -p "$to"
cp "$from"/modules.order "$from"/modules.builtin "$from"/modules.builtin.modinfo "$to"/
depmod -b "$work/root" "$version"
for module in "${roots[@]}"; do
  modprobe -d "$work/root" -S "$version" --show-depends "$module"
done | sed -n 's/^insmod \([^ ]*\).*/\1/p' | sort -u | while read -r path; do
  relative=${path#"$from"/}
  mkdir -p "$to/$(dirname "$relative")"
  cp "$path" "$to/$relative"
done
depmod -b "$work/kept" "$version"
cp "$work/root/boot/vmlinuz-$version" "$work/kept/vmlinuz"
echo "$version" >"$work/kept/version"
touch "$work/kept/ready"
rm -rf "$dir"
mv "$work/kept" "$dir"
echo "$dir"
