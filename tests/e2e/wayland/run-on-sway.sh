#!/usr/bin/env bash
# Starts sway on its headless backend, runs the Wayland checks inside it, and stops it.
#   run-on-sway.sh CHECKS PROGRAM SUITE WIDTH HEIGHT SCALE
# CHECKS (veskora_wl_e2e) runs PROGRAM and the checks of SUITE; see its usage. sway refuses to
# run as root, so as root both run as the user VESKORA_E2E_USER, which the CTest fixture
# "wayland_user" (tests/e2e/wayland-user.sh) has made beforehand.
set -euo pipefail

checks=$1 program=$2 suite=$3 width=$4 height=$5 scale=$6

dir=$(mktemp -d /tmp/veskora-wayland.XXXXXX)
chmod 711 "$dir" # the user reaches its runtime directory and copies, nothing else
sway_pid=
cleanup() {
  if [ -n "$sway_pid" ]; then
    kill "$sway_pid" 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$dir/sway.log" ] && { echo "--- sway.log" >&2; tail -n 30 "$dir/sway.log" >&2; }
  exit 1
}

user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=${VESKORA_E2E_USER:?as root, set VESKORA_E2E_USER (CTest does, with the fixture)}
  id -u "$user" >/dev/null 2>&1 || fail "no user $user: the fixture wayland_user makes it"
fi

# The user may not see into the build tree: it gets its own copies (with the error box module).
mkdir "$dir/bin"
cp "$checks" "$program" "$dir/bin/"
cp "$(dirname "$program")"/libveskora_*.so "$dir/bin/" 2>/dev/null || true
# A sanitizer build's leak suppressions, where the user can read them.
if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]+) ]]; then
  cp "${BASH_REMATCH[1]}" "$dir/bin/lsan.supp"
  LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$dir/bin/lsan.supp}
fi
chmod -R a+rX "$dir/bin"
runtime="$dir/runtime"
mkdir -m 700 "$runtime"
chown "$user" "$runtime"

# The command prefix that runs a program as the user in a clean environment, in "ucmd". Both
# setpriv and env exec, so a program started with it in the background has its pid in $!.
user_cmd() {
  ucmd=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime"
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS}
    ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS})
  if [ "$(id -u)" -eq 0 ]; then
    ucmd=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups "${ucmd[@]}")
  fi
}

cat >"$dir/config" <<CONFIG
xwayland disable
output HEADLESS-1 mode ${width}x${height} scale ${scale} position 0 0
default_border none
seat * hide_cursor 100
CONFIG
chmod a+r "$dir/config"
user_cmd
"${ucmd[@]}" sway -c "$dir/config" >"$dir/sway.log" 2>&1 &
sway_pid=$!

# Ready once it has both its Wayland socket and its IPC socket; a sway that ends before that
# fails the test at once, with its log.
socket= ipc=
for _ in $(seq 1 600); do
  for path in "$runtime"/wayland-? "$runtime"/sway-ipc.*.sock; do
    [ -S "$path" ] || continue
    case $path in */wayland-?) socket=$(basename "$path") ;; *) ipc=$path ;; esac
  done
  [ -n "$socket" ] && [ -n "$ipc" ] && break
  kill -0 "$sway_pid" 2>/dev/null || fail "sway ended before it was ready"
  sleep 0.05
done
[ -n "$socket" ] && [ -n "$ipc" ] || fail "sway made no sockets within 30 s"

status=0
"${ucmd[@]}" WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc" VESKORA_SWAY_PID="$sway_pid" \
  "$dir/bin/$(basename "$checks")" --suite "$suite" --program "$dir/bin/$(basename "$program")" \
  --width "$width" --height "$height" --scale "$scale" || status=$?
if [ "$status" -ne 0 ]; then
  [ -s "$dir/sway.log" ] && { echo "--- sway.log" >&2; tail -n 30 "$dir/sway.log" >&2; }
fi
exit "$status"
