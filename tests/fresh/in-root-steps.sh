#!/usr/bin/env bash
# The README's commands as a newcomer types them, inside a fresh root, with the checks on what
# each leaves. Run by fresh-test.sh through enter-root.sh, with the clean clone at /src.
#   build: scripts/run.sh, then "From source" (the same build), then the .deb made by cpack
#   deb:   the .deb installed with apt into another fresh root, run, removed and purged
#   cross: the Windows build (with its packages and the tests' driver) and the page
# Figures for the README go to /results/figures.
set -uo pipefail
failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_startup_line() { # WHAT STATUS STDERR-FILE [STDOUT-FILE]: one start-up line, status 1
  local what=$1 status=$2 err=$3 out=${4:-}
  local line
  line=$(tail -n 1 "$err")
  if [ "$status" -eq 1 ] && [[ $line == "Veskora: cannot open a display: "* ]]; then
    pass "$what ends with status 1 and: $line"
  else
    fail "$what: status $status, last line on stderr: ${line:-(none)}"
    return 1
  fi
  if [ -n "$out" ]; then
    if [ "$(wc -l <"$err")" -eq 1 ] && [ ! -s "$out" ]; then
      pass "$what says one line, on stderr only"
    else
      fail "$what: $(wc -l <"$err") line(s) on stderr, $(wc -c <"$out") byte(s) on stdout"
    fi
  fi
}
run_program() { # WHAT PATH
  local status=0
  timeout -k 5 60 "$2" >/results/program.out 2>/results/program.err || status=$?
  expect_startup_line "$1" "$status" /results/program.err /results/program.out
}
package_list() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }
# Every file apt and dpkg keep of their own (state, logs, caches) left out, the rest of the root.
file_list() {
  find / -xdev \( -path /proc -o -path /dev -o -path /src -o -path /results -o -path /tmp \
    -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache -o -path /var/log \
    -o -path /etc/ld.so.cache \) -prune -o -print | sort
}
newly_installed() { sed -n -E 's/.* ([0-9]+) newly installed.*/\1/p' "$1" | head -n 1; }
listed() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$1" | tr -d '[:blank:]' | sort -u; }
before_install() { # what the root holds before a script installs its packages
  package_list >/results/packages-before
  apt-mark showmanual | sort >/results/manual-before
}
# apt's "Need to get 12 MB of archives" (or "0 B/12 MB" when some were in the cache), and the
# disk it says it will use, from a script's log.
apt_need() { sed -n -E 's/^Need to get (.*) of archives.*/\1/p' "$1" | head -n 1; }
apt_disk() {
  sed -n -E 's/^After this operation, ([^ ]+ [kMG]?B) of additional disk space.*/\1/p' "$1" | head -n 1
}

# A user who is not root, on a root that has no sudo: one clear word, nothing installed.
no_sudo() {
  local status=0
  setpriv --reuid=65534 --regid=65534 --clear-groups scripts/run.sh >/results/nosudo.out \
    2>/results/nosudo.err || status=$?
  if [ "$status" -ne 0 ] && grep -q "run this as root (there is no sudo here)" /results/nosudo.err; then
    pass "scripts/run.sh as a user with no sudo says: $(tail -n 1 /results/nosudo.err)"
  else
    fail "scripts/run.sh as a user with no sudo: status $status, stderr: $(cat /results/nosudo.err)"
  fi
}

build_paths() {
  cd /src || exit 1
  command -v sudo >/dev/null || no_sudo
  before_install
  local status=0
  timeout -k 10 1200 scripts/run.sh >/results/run.out 2>/results/run.err || status=$?
  expect_startup_line "scripts/run.sh" "$status" /results/run.err ||
    tail -n 40 /results/run.out /results/run.err

  # Only what run.txt names, and everything it names, was asked for; the rest came as their needs.
  package_list >/results/packages-after
  apt-mark showmanual | sort >/results/manual-after
  listed scripts/packages/run.txt >/results/run-list
  comm -23 /results/run-list /results/packages-before >/results/run-missing
  comm -13 /results/manual-before /results/manual-after >/results/manual-new
  comm -13 /results/packages-before /results/packages-after >/results/packages-new
  if cmp -s /results/run-missing /results/manual-new; then
    pass "scripts/run.sh asked for the $(wc -l </results/run-missing) packages of run.txt the root lacked, and no other"
  else
    fail "scripts/run.sh asked for other packages than run.txt's missing ones:"
    diff /results/run-missing /results/manual-new
  fi
  local missing
  missing=$(comm -23 /results/run-list /results/packages-after | tr '\n' ' ')
  if [ -z "$missing" ]; then pass "every package of run.txt is installed"; else fail "not installed: $missing"; fi
  local count newly
  count=$(wc -l </results/packages-new)
  newly=$(newly_installed /results/run.out)
  if [ "$count" -eq "${newly:-0}" ]; then
    pass "scripts/run.sh installed $count packages, as apt said"
  else
    fail "scripts/run.sh: $count new packages in the root, apt said ${newly:-nothing}"
  fi
  local need download fetched disk
  need=$(apt_need /results/run.out)
  download=${need#*/}
  fetched=${need%/*}
  disk=$(apt_disk /results/run.out)
  printf 'packages=%s\ndownload=%s\nfetched=%s\ndisk=%s\n' "$count" "$download" "$fetched" "$disk" \
    >/results/figures
  run_program "build/veskora" build/veskora

  # From source: the same configure line, the whole build, a per-user install.
  status=0
  {
    timeout -k 10 600 cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESKORA_BUILD_TESTS=OFF &&
      timeout -k 10 600 cmake --build build -j "$(nproc)" &&
      timeout -k 10 300 cmake --install build --prefix /root/.local
  } >/results/source.log 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    pass "From source: configured, built and installed into /root/.local"
    run_program "/root/.local/bin/veskora" /root/.local/bin/veskora
  else
    fail "From source: status $status"
    tail -n 40 /results/source.log
  fi

  # The .deb: what making it takes, then cpack as the README says.
  status=0
  {
    timeout -k 10 600 scripts/install-deps.sh deb &&
      (cd build && timeout -k 10 300 cpack -G DEB)
  } >/results/deb.log 2>&1 || status=$?
  local debs=(build/veskora_*.deb)
  if [ "$status" -eq 0 ] && [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; then
    local depends
    depends=$(dpkg-deb -f "${debs[0]}" Depends)
    if [[ $depends == *libc6* ]]; then
      pass "cpack made ${debs[0]}, depending on: $depends"
      cp "${debs[0]}" /results/
    else
      fail "cpack made ${debs[0]} without its run-time libraries (Depends: ${depends:-none})"
    fi
  else
    fail "cpack: status $status, packages: ${debs[*]}"
    tail -n 40 /results/deb.log
  fi
}

deb_paths() {
  cd /src || exit 1
  file_list >/results/files-before
  local status=0
  DEBIAN_FRONTEND=noninteractive timeout -k 10 600 apt-get install -y -q ./build/veskora_*.deb \
    >/results/apt-install.log 2>&1 || status=$?
  local newly
  newly=$(newly_installed /results/apt-install.log)
  if [ "$status" -eq 0 ] && [ "${newly:-0}" -gt 1 ]; then
    pass "apt-get install ./build/veskora_*.deb: veskora and $((newly - 1)) run-time packages"
  else
    fail "apt-get install ./build/veskora_*.deb: status $status, ${newly:-no} packages"
    tail -n 40 /results/apt-install.log
    return
  fi
  run_program "/usr/bin/veskora" /usr/bin/veskora
  file_list >/results/files-installed
  dpkg-query -L veskora | sort >/results/package-files
  comm -13 /results/files-before /results/package-files | grep -v '^$' >/results/package-own || true

  status=0
  DEBIAN_FRONTEND=noninteractive timeout -k 10 300 apt-get remove -y -q veskora \
    >/results/apt-remove.log 2>&1 || status=$?
  file_list >/results/files-removed
  local left
  left=$(comm -12 /results/package-own /results/files-removed | grep -v '^/etc/' | tr '\n' ' ')
  if [ "$status" -eq 0 ] && [ -z "$left" ]; then
    pass "apt-get remove veskora took away every file it installed (outside /etc)"
  else
    fail "apt-get remove veskora: status $status, left: $left"
  fi
  status=0
  DEBIAN_FRONTEND=noninteractive timeout -k 10 300 apt-get purge -y -q veskora \
    >/results/apt-purge.log 2>&1 || status=$?
  file_list >/results/files-purged
  local new stale
  new=$(comm -13 /results/files-installed /results/files-purged | tr '\n' ' ')
  stale=$(comm -12 /results/package-own /results/files-purged | tr '\n' ' ')
  if [ "$status" -eq 0 ] && [ -z "$new$stale" ] && ! dpkg-query -W veskora >/dev/null 2>&1 &&
    ! grep -i veskora /results/files-purged; then
    pass "apt-get purge veskora left nothing of it (no file, no package state)"
  else
    fail "apt-get purge veskora: status $status, left: $stale; new: $new"
  fi
  # With the libraries it pulled in gone again, the root is as before: nothing it made at
  # install time is left, under any name.
  status=0
  DEBIAN_FRONTEND=noninteractive timeout -k 10 300 apt-get autoremove --purge -y -q \
    >/results/apt-autoremove.log 2>&1 || status=$?
  file_list >/results/files-after
  local changed
  changed=$(diff /results/files-before /results/files-after | sed -n 's/^[<>] //p' | tr '\n' ' ')
  if [ "$status" -eq 0 ] && [ -z "$changed" ]; then
    pass "apt-get autoremove --purge after it: the root's files as before the .deb"
  else
    fail "apt-get autoremove --purge: status $status, not as before: $changed"
  fi
}

# The first bytes of FILE, as hex.
magic() { od -An -tx1 -N"$2" -j"${3:-0}" "$1" | tr -d ' \n'; }
# A PE32+ image for x86-64: "MZ", and at the offset the DOS header names, "PE\0\0" and 0x8664.
is_win64_exe() {
  [ "$(magic "$1" 2)" = 4d5a ] || return 1
  local pe
  pe=$(od -An -tu4 -N4 -j60 "$1" | tr -d ' ')
  [ "$(magic "$1" 6 "$pe")" = 504500006486 ]
}
# A script that installs what it needs, then builds: the packages it asked for must be only
# those it names (WANTED) that the root lacked.
installs_only() { # WHAT LOG WANTED...
  local what=$1 log=$2
  shift 2
  printf '%s\n' "$@" | sort -u >/results/wanted
  comm -23 /results/wanted /results/packages-before >/results/wanted-missing
  comm -13 /results/manual-before <(apt-mark showmanual | sort) >/results/manual-new
  if cmp -s /results/wanted-missing /results/manual-new; then
    pass "$what asked for the $(wc -l </results/wanted-missing) packages it needs that the root lacked, and no other"
  else
    fail "$what asked for other packages than its own missing ones:"
    diff /results/wanted-missing /results/manual-new
  fi
  local need
  need=$(apt_need "$log")
  echo "$what: installed $(newly_installed "$log") packages, a ${need#*/} download, $(apt_disk "$log") of disk"
}

# The Windows build and the page, as the README gives them, each from its own script.
cross_paths() {
  cd /src || exit 1
  local status=0
  before_install
  timeout -k 10 1500 scripts/build-windows.sh --package >/results/windows.log 2>&1 || status=$?
  installs_only "scripts/build-windows.sh --package" /results/windows.log \
    cmake g++ zlib1g-dev g++-mingw-w64-x86-64 msitools wixl
  local zip=build-windows/veskora-*-win64.zip msi=build-windows/veskora-*-win64.msi
  # shellcheck disable=SC2086 # the globs
  if [ "$status" -eq 0 ] && is_win64_exe build-windows/veskora.exe && [ -f $zip ] && [ -f $msi ]; then
    pass "scripts/build-windows.sh --package: a 64-bit Windows veskora.exe, the .zip and the .msi"
  else
    fail "scripts/build-windows.sh --package: status $status"
    tail -n 40 /results/windows.log
  fi
  status=0
  {
    timeout -k 10 900 scripts/build-windows.sh -DVESKORA_BUILD_TESTS=ON &&
      timeout -k 10 900 cmake --build build-windows --target veskora_windows_driver
  } >/results/driver.log 2>&1 || status=$?
  if [ "$status" -eq 0 ] && is_win64_exe build-windows/wine/veskora-windows-driver.exe; then
    pass "the Windows driver built as the README says: build-windows/wine/veskora-windows-driver.exe"
  else
    fail "the Windows driver's build: status $status"
    tail -n 40 /results/driver.log
  fi

  status=0
  before_install
  timeout -k 10 1500 scripts/build-web.sh >/results/web.log 2>&1 || status=$?
  installs_only "scripts/build-web.sh" /results/web.log emscripten
  local site=build-web/site
  if [ "$status" -eq 0 ] && [ -s "$site/index.html" ] && [ -s "$site/veskora.js" ] &&
    [ "$(magic "$site/veskora.wasm" 4)" = 0061736d ]; then
    pass "scripts/build-web.sh: $site holds index.html, veskora.js and a WebAssembly veskora.wasm"
  else
    fail "scripts/build-web.sh: status $status"
    tail -n 40 /results/web.log
  fi
}

mkdir -p /results
case "${1:-}" in
  build) build_paths ;;
  deb) deb_paths ;;
  cross) cross_paths ;;
  *) echo "usage: in-root-steps.sh build|deb|cross" >&2; exit 2 ;;
esac
echo "in-root-steps $1: $failures failure(s)"
[ "$failures" -eq 0 ]
