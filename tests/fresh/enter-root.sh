#!/usr/bin/env bash
# Runs a command as root inside a Debian root, bounded in time, in a mount and PID namespace of
# its own: /proc, /dev and the host's resolv.conf (for apt) are mounted only there, so they
# vanish with the command, and every process it leaves is killed when it ends, even when this
# script is killed (the namespace's first process dies with its parent).
# usage: enter-root.sh ROOT SECONDS COMMAND...   (stdin is /dev/null; the command's status)
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  [ $# -ge 3 ] || { echo "usage: enter-root.sh ROOT SECONDS COMMAND..." >&2; exit 2; }
  root=$1 seconds=$2
  shift 2
  # Each link of the chain dies with the one before it, so a killed caller takes it all along.
  exec setpriv --pdeathsig KILL timeout -k 10 "$seconds" setpriv --pdeathsig KILL \
    unshare --mount --pid --fork --kill-child --propagation private \
    "$0" --inside "$root" "$@" </dev/null
fi
root=$2
shift 2
mount -t proc proc "$root/proc"
# A /dev of the few nodes apt and a build use: no console, no display device, as in a chroot.
mount -t tmpfs -o mode=755,size=64k,nosuid fresh-dev "$root/dev"
for node in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
  IFS=: read -r name major minor <<<"$node"
  mknod -m 666 "$root/dev/$name" c "$major" "$minor"
done
ln -s /proc/self/fd "$root/dev/fd"
for fd in 0:stdin 1:stdout 2:stderr; do ln -s "/proc/self/fd/${fd%%:*}" "$root/dev/${fd#*:}"; done
mkdir "$root/dev/pts" "$root/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666,mode=620 fresh-pts "$root/dev/pts" # apt's log of dpkg
ln -s pts/ptmx "$root/dev/ptmx"
mount -t tmpfs -o mode=1777,size=64m,nosuid,nodev fresh-shm "$root/dev/shm"
[ -f "$root/etc/resolv.conf" ] || { rm -f "$root/etc/resolv.conf"; : >"$root/etc/resolv.conf"; }
mount --bind /etc/resolv.conf "$root/etc/resolv.conf"
# A newcomer's plain environment: no display, no session, no build settings of the host's.
# OMP_NUM_THREADS is what nproc reports, so that "-j $(nproc)" keeps to the test's share.
status=0
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  OMP_NUM_THREADS="${VESKORA_FRESH_JOBS:-2}" "$@" || status=$?
exit "$status"
