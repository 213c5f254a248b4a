#!/usr/bin/env bash
# Makes sure the unprivileged user the Wayland tests run compositors as exists, whole (its
# passwd entry and its group), once before those tests: the CTest fixture "wayland_user".
#   wayland-user.sh USER
# Compositors refuse to run as root, so only root needs the user; anyone else runs them as
# themselves and this does nothing. Safe to run again, and beside another creator (another
# checkout's tests on this machine): runs of ours take turns on a lock, and a useradd that
# loses the race for the system's own lock, or a user still half made, is waited out.
set -euo pipefail
user=${1:?usage: wayland-user.sh USER}

[ "$(id -u)" -eq 0 ] || { echo "not root: compositors run as $(id -un)"; exit 0; }

whole() { id -u "$user" >/dev/null 2>&1 && getent group "$(id -g "$user")" >/dev/null; }

# Root's own lock directory; a bare container may have only /run.
lockdir=/run/lock
[ -d "$lockdir" ] || lockdir=/run
exec 9>"$lockdir/veskora-wayland-user.lock"
flock -w 60 9 || { echo "FAIL: another run held the lock for 60 s" >&2; exit 1; }
for _ in $(seq 1 300); do
  if whole; then
    echo "user $user: uid $(id -u "$user"), group $(id -gn "$user")"
    exit 0
  fi
  id -u "$user" >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null ||
    true # another creator holds /etc/passwd's lock, or made the user first: look again
  whole || sleep 0.1
done
echo "FAIL: user $user is not whole after 30 s: $(getent passwd "$user" || echo no passwd entry)" >&2
exit 1
