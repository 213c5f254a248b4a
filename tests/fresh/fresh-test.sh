#!/usr/bin/env bash
# The README's ways to build Veskora, tried as a newcomer would on a fresh Debian 12 machine: a
# debootstrap minbase root with only the named packages (made once, kept in the cache), a
# clean clone of the checkout's committed HEAD, then either (native) scripts/run.sh, "From
# source" and the .deb in one build, and the .deb installed into a second fresh root, or
# (cross) the Windows build and the page. Leaves no mount and no process behind, and checks
# that it did not.
# usage: fresh-test.sh SOURCE_DIR NAME native|cross [PACKAGE...]
#   VESKORA_FRESH_CACHE  where the roots and downloaded packages are kept (/var/cache/veskora-fresh)
#   VESKORA_FRESH_JOBS   the build's jobs inside the root (2)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$1 name=$2 steps=$3
shift 3
skip() { echo "NOT CHECKED: fresh-$name: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root (debootstrap, chroot, mount namespaces)"
for tool in debootstrap unshare chroot flock git; do
  command -v "$tool" >/dev/null || { echo "FAIL: fresh-$name: $tool is missing (scripts/packages/test.txt)"; exit 1; }
done
cache=${VESKORA_FRESH_CACHE:-/var/cache/veskora-fresh}
archives="$cache/archives"
mkdir -p "$cache/work" "$archives"
started=$(date +%s)

# A killed run leaves its folder (never a mount or a process): whoever finds it unlocked clears
# it. Under one lock, so that no run's new folder is taken for a killed one's before it is locked.
exec 6>"$cache/work.lock"
flock -w 600 6
for old in "$cache"/work/*/; do
  [ -d "$old" ] || continue
  exec 8>>"$old/lock" && flock -n 8 && rm -rf "$old"
  exec 8>&-
done
work=$(mktemp -d "$cache/work/$name.XXXXXX")
exec 7>"$work/lock"
flock 7
exec 6>&-
# shellcheck disable=SC2317 # called from the trap
leftovers() { # the processes and mounts of this run that are still there
  grep -F " $work/" /proc/self/mountinfo | awk '{ print "mount " $5 }' || true
  local p
  for p in /proc/[0-9]*; do
    [[ $(readlink "$p/root" 2>/dev/null) == "$work"/* ]] && echo "process ${p#/proc/}: $(tr '\0' ' ' <"$p/cmdline")"
  done
  true
}
# shellcheck disable=SC2317 # the trap
cleanup() {
  local left
  left=$(leftovers)
  if [ -n "$left" ]; then
    echo "FAIL: fresh-$name: left behind:"$'\n'"$left"
    exit 1
  fi
  rm -rf "$work"
}
trap cleanup EXIT

status=0
base=$("$here/make-base.sh" "$@") || status=$?
[ "$status" -ne 3 ] || skip "this machine's apt has no Debian 12 (bookworm) source"
[ "$status" -eq 0 ] || { echo "FAIL: fresh-$name: no base root"; exit 1; }
echo "fresh-$name: base $base: Debian 12 minbase with: ${*:-nothing more}"
echo "fresh-$name: base ready after $(($(date +%s) - started)) s"

# Downloaded packages are shared between runs: in before a step, new ones out after it.
# Hard links, as the work folders are in the cache: apt only ever adds or deletes a package file.
archives_in() { find "$archives" -maxdepth 1 -name '*.deb' -exec cp -l -t "$1/var/cache/apt/archives" {} +; }
archives_out() {
  local deb
  for deb in "$1"/var/cache/apt/archives/*.deb; do
    if [ ! -f "$deb" ] || [ -e "$archives/${deb##*/}" ]; then continue; fi
    cp "$deb" "$archives/.${deb##*/}.$$" && mv "$archives/.${deb##*/}.$$" "$archives/${deb##*/}"
  done
}
fresh_root() { # NAME: a throwaway copy of the base
  cp -a "$base" "$work/$1"
  archives_in "$work/$1"
  cp "$here/in-root-steps.sh" "$work/$1/in-root-steps.sh"
}

failed=0
fresh_root build-root
git clone -q --no-hardlinks "$src" "$work/build-root/src"
echo "fresh-$name: clone of $(git -C "$work/build-root/src" log -1 --format='%h %s')"
if [ "$steps" = cross ]; then
  "$here/enter-root.sh" "$work/build-root" 2400 /in-root-steps.sh cross || failed=1
  archives_out "$work/build-root"
  echo "fresh-$name: done after $(($(date +%s) - started)) s"
  exit "$failed"
fi
"$here/enter-root.sh" "$work/build-root" 1800 /in-root-steps.sh build || failed=1
archives_out "$work/build-root"
echo "fresh-$name: run.sh, from source and cpack after $(($(date +%s) - started)) s"
figures="$work/build-root/results/figures"
if [ -f "$figures" ]; then
  figure() { sed -n "s/^$1=//p" "$figures"; }
  echo "fresh-$name: figures: scripts/run.sh installed $(figure packages) packages, a" \
    "$(figure download) download (fetched now: $(figure fetched); the rest was in the cache)," \
    "$(figure disk) of disk, on a Debian 12 minbase root with: ${*:-nothing more}"
fi

debs=("$work"/build-root/results/veskora_*.deb)
if [ -f "${debs[0]}" ]; then
  fresh_root deb-root
  mkdir -p "$work/deb-root/src/build"
  cp "${debs[0]}" "$work/deb-root/src/build/"
  rm -rf "$work/build-root"
  "$here/enter-root.sh" "$work/deb-root" 900 /in-root-steps.sh deb || failed=1
  archives_out "$work/deb-root"
else
  echo "FAIL: fresh-$name: no .deb to install"
  failed=1
fi
echo "fresh-$name: done after $(($(date +%s) - started)) s"
exit "$failed"
