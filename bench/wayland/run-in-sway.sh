#!/usr/bin/env bash
# Starts sway on its headless backend with two outputs of one size and scale, runs the
# Wayland probe in it (the floor on the first output, Veskora on the second), and stops it.
#   run-in-sway.sh WIDTHxHEIGHT SCALE PROBE --veskora PATH --floor PATH [PROBE ARGUMENTS]
# sway refuses to run as root, so as root everything runs as the user VESKORA_E2E_USER, which
# the CTest fixture "wayland_user" (tests/e2e/wayland-user.sh) makes; the programs are copied
# where that user can reach them.
set -euo pipefail

mode=$1 scale=$2 probe=$3
shift 3

dir=$(mktemp -d /tmp/veskora-wlbench.XXXXXX)
chmod 711 "$dir"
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
  user=${VESKORA_E2E_USER:-veskora-e2e}
  id -u "$user" >/dev/null 2>&1 || fail "no user $user: tests/e2e/wayland-user.sh $user makes it"
fi

mkdir "$dir/bin"
cp "$probe" "$dir/bin/"
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --veskora | --floor)
      cp "$2" "$dir/bin/"
      cp "$(dirname "$2")"/libveskora_*.so "$dir/bin/" 2>/dev/null || true
      args+=("$1" "$dir/bin/$(basename "$2")")
      shift 2 ;;
    --rows)
      # Written by the user, copied out by us.
      rows_out=$2
      args+=("$1" "$dir/rows.md")
      shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
chmod -R a+rX "$dir/bin"
runtime="$dir/runtime"
mkdir -m 700 "$runtime"
chown "$user" "$runtime"
touch "$dir/rows.md"
chown "$user" "$dir/rows.md"

width=${mode%x*} height=${mode#*x}
logical=$((width / scale))
cat >"$dir/config" <<CONFIG
xwayland disable
output HEADLESS-1 mode ${width}x${height} scale ${scale} position 0 0
output HEADLESS-2 mode ${width}x${height} scale ${scale} position ${logical} 0
default_border none
focus_follows_mouse no
CONFIG
chmod a+r "$dir/config"

ucmd=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime"
  WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=2 WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman)
if [ "$(id -u)" -eq 0 ]; then
  ucmd=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups "${ucmd[@]}")
fi
"${ucmd[@]}" sway -c "$dir/config" >"$dir/sway.log" 2>&1 &
sway_pid=$!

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
"${ucmd[@]}" WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc" \
  "$dir/bin/$(basename "$probe")" --scale "$scale" "${args[@]}" || status=$?
if [ "$status" -ne 0 ]; then
  [ -s "$dir/sway.log" ] && { echo "--- sway.log" >&2; tail -n 30 "$dir/sway.log" >&2; }
elif [ -n "${rows_out:-}" ]; then
  cat "$dir/rows.md" >>"$rows_out"
fi
exit "$status"
