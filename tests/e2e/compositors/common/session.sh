# Sourced by the run-on-<compositor>.sh scripts: one compositor session, headless, as an
# unprivileged user, bounded in time, every process it starts stopped by its PID.
#   session_begin NAME SECONDS PROGRAM...   the scratch directory, the user and its copies
#                                           (the first PROGRAM is Veskora; its copy's path
#                                           in $program_bin)
# Then: as_user CMD... (foreground), start_as_user LOG CMD... (background, pid in $started_pid),
# start_program LOG [VAR=VALUE...] (the program under test, through the kit's launcher named
# by VESKORA_E2E_LAUNCH; pid in $veskora_pid),
# start_sway CONFIG (sway on its headless backend: $sway_pid, $socket, $ipc),
# wait_for_socket PID NAME, start_session_bus LOG, fail MESSAGE, note MESSAGE.
# Used by every run-on-<compositor>.sh, sway's included.

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$dir"/*.log "$dir"/*.err; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 25 "$log" >&2; }
  done
  exit 1
}

# What the test cannot drive or read back here: said in its output, never passed over.
note() { echo "NOT CHECKED: $*"; }

# Under CTest the fixture wayland_user (tests/e2e/wayland-user.sh) has made the user already;
# run by hand, the user exists once another run has made it: a concurrent useradd fails on the
# lock or on the name, and the retry then finds it.
ensure_user() {
  local until=$((SECONDS + 10))
  until id -u "$1" >/dev/null 2>&1; do
    useradd --system --no-create-home --shell /usr/sbin/nologin "$1" 2>/dev/null && break
    [ $SECONDS -lt $until ] || { echo "FAIL: cannot create the user $1" >&2; exit 1; }
    sleep 0.1
  done
}

# A session bus of the test's own, as dbus-run-session would make, but at a known address and
# with a PID to stop it by; its socket in $bus.
start_session_bus() {
  bus="$runtime/bus"
  start_as_user "$1" dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus"
  until [ -S "$bus" ]; do
    kill -0 "$started_pid" 2>/dev/null || fail "the session bus did not start"
    [ $SECONDS -lt $deadline ] || fail "no session bus"
    sleep 0.05
  done
}

session_begin() {
  local name=$1 seconds=$2 file
  shift 2
  deadline=$((SECONDS + seconds))
  user=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    user=${VESKORA_E2E_USER:-veskora-e2e}
    ensure_user "$user"
  fi
  dir=$(mktemp -d "/tmp/veskora-$name.XXXXXX")
  chmod 711 "$dir" # the user reaches its runtime directory and copies, nothing else
  pids=()
  trap session_end EXIT
  # The user may not see into the build tree: it gets its own copies.
  mkdir "$dir/bin"
  for file in "$@"; do cp "$file" "$dir/bin/"; done
  program_bin="$dir/bin/$(basename "$1")"
  if [ -n "${VESKORA_E2E_LAUNCH:-}" ]; then
    cp "$VESKORA_E2E_LAUNCH" "$dir/bin/"
    launch_bin="$dir/bin/$(basename "$VESKORA_E2E_LAUNCH")"
  fi
  cp "$(dirname "$1")"/libveskora_*.so "$dir/bin/" 2>/dev/null || true # the error box module
  # A sanitizer build's leak suppressions, where the user can read them.
  if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]+) ]]; then
    cp "${BASH_REMATCH[1]}" "$dir/bin/lsan.supp"
    LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$dir/bin/lsan.supp}
  fi
  chmod -R a+rX "$dir/bin"
  runtime="$dir/runtime"
  mkdir -m 700 "$runtime"
  chown "$user" "$runtime"
  # Where the user writes what the test reads: screenshots and logs of its own processes.
  out="$dir/out"
  mkdir -m 700 "$out"
  chown "$user" "$out"
}

session_end() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$dir"
}

# A clean environment for the user; the caller adds its own variables in "user_env".
user_env=()
user_cmd() {
  ucmd=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime"
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS}
    ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} "${user_env[@]}")
  if [ "$(id -u)" -eq 0 ]; then
    ucmd=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups "${ucmd[@]}")
  fi
}
as_user() { user_cmd; "${ucmd[@]}" "$@"; }

# Both setpriv and env exec, so the pid in $! is the program's own.
start_as_user() {
  local log=$1
  shift
  user_cmd
  "${ucmd[@]}" "$@" >"$log" 2>&1 &
  started_pid=$!
  pids+=("$started_pid")
}

# The one way a runner starts the program under test: its copy, as the user, with the
# session's environment and the given variables, through the kit's launcher (which becomes the
# program, so its pid is the program's); the pid in $veskora_pid.
start_program() {
  local log=$1
  shift
  [ -n "${launch_bin:-}" ] || fail "start_program: VESKORA_E2E_LAUNCH names no launcher"
  start_as_user "$log" "$launch_bin" "$@" "$program_bin"
  veskora_pid=$started_pid
}

# sway on its headless backend with the given configuration, its log in $dir/sway.log; ready
# once it has both its Wayland socket ($socket) and its IPC socket ($ipc). A sway that ends
# before that fails the test at once, with its log.
start_sway() {
  user_env+=(WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman)
  start_as_user "$dir/sway.log" sway -c "$1"
  sway_pid=$started_pid
  socket= ipc=
  local path until=$((SECONDS + 30))
  until [ -n "$socket" ] && [ -n "$ipc" ]; do
    for path in "$runtime"/wayland-? "$runtime"/sway-ipc.*.sock; do
      [ -S "$path" ] || continue
      case $path in */wayland-?) socket=$(basename "$path") ;; *) ipc=$path ;; esac
    done
    [ -n "$socket" ] && [ -n "$ipc" ] && break
    kill -0 "$sway_pid" 2>/dev/null || fail "sway ended before it was ready"
    [ $SECONDS -lt $until ] || fail "sway made no sockets within 30 s"
    sleep 0.05
  done
}

# A compositor that dies or makes no socket fails the test at once, with its log.
wait_for_socket() {
  local pid=$1 name=$2 until=$((SECONDS + 15))
  until [ -S "$runtime/$name" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the compositor did not start"
    [ $SECONDS -lt $until ] || fail "the compositor made no socket $name within 15 s"
    sleep 0.05
  done
}

# Waits (bounded) for the program's process to end; its status in $status.
wait_for_exit() {
  local pid=$1 until=$((SECONDS + 10))
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $until ] || fail "$2"
    sleep 0.05
  done
  status=0
  wait "$pid" || status=$?
}
