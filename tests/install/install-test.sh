#!/usr/bin/env bash
# Installs Veskora into a staging tree and checks it, validates the desktop entry, the metadata
# and the manual, builds the .deb and lints it. As root in CI (CI=true) it also installs the
# .deb, runs /usr/bin/veskora once in Xvfb from start to a key press, and removes it again.
#
# Arguments: the build tree, the version, the driving helper (DriveInstalled.cpp, which starts
# the program through the kit's launcher), the e2e suite's throwing program (empty to skip the
# error-box step).
set -euo pipefail
build=$1 version=$2 drive=$3 throwing=${4:-}

work=$(mktemp -d)
installed=""
cleanup() {
  [ -z "$installed" ] || DEBIAN_FRONTEND=noninteractive apt-get remove -y -q veskora >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "install into a staging tree (DESTDIR and a prefix of our own)"
prefix=/opt/veskora-test
DESTDIR="$work/stage" cmake --install "$build" --prefix "$prefix" >"$work/install.log"
root="$work/stage$prefix"
[ -d "$root" ] || fail "nothing was installed under DESTDIR$prefix"

expected="bin/veskora
share/applications/veskora.desktop
share/doc/veskora/changelog.gz
share/doc/veskora/copyright
share/icons/hicolor/32x32/apps/veskora.png
share/icons/hicolor/scalable/apps/veskora.svg
share/man/man1/veskora.1.gz
share/metainfo/veskora.metainfo.xml"
# The program's private modules (the error box) live in ${libdir}/veskora and nowhere else.
modules='^lib/([^/]+/)?veskora/[^/]+\.so$'
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | grep -Ev "$modules" | sort)
[ "$actual" = "$expected" ] || fail "installed tree differs:
$(diff <(echo "$expected") <(echo "$actual") || true)"
[ -x "$root/bin/veskora" ] || fail "bin/veskora is not executable"
for module in "$build"/*.so; do
  [ -e "$module" ] || continue
  found=$( (cd "$root" && find . -type f -name "$(basename "$module")") | sed 's|^\./||' |
    grep -E "$modules" || true)
  [ -n "$found" ] || fail "the module $(basename "$module") was built but not installed in \${libdir}/veskora"
done
file -b "$root/share/icons/hicolor/32x32/apps/veskora.png" | grep -q '^PNG image data, 32 x 32, 8-bit/color RGBA' ||
  fail "the hicolor icon is not a 32 x 32 RGBA PNG"
zcat "$root/share/man/man1/veskora.1.gz" | grep -q "Veskora $version" || fail "manual lacks version $version"
grep -q "<release version=\"$version\"" "$root/share/metainfo/veskora.metainfo.xml" ||
  fail "metadata lacks release $version"
zcat "$root/share/doc/veskora/changelog.gz" | head -1 | grep -q "^veskora ($version)" ||
  fail "changelog does not start with version $version"
! grep -rl '@[A-Z_]*@' "$root/share/metainfo" "$root/share/applications" || fail "unsubstituted @VARIABLE@"
! zgrep -l '@[A-Z_]*@' "$root/share/man/man1/veskora.1.gz" "$root/share/doc/veskora/changelog.gz" ||
  fail "unsubstituted @VARIABLE@"

step "validators"
desktop-file-validate "$root/share/applications/veskora.desktop"
appstreamcli validate --no-net "$root/share/metainfo/veskora.metainfo.xml"
warnings=$(MANWIDTH=80 man --warnings -l "$root/share/man/man1/veskora.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man reports: $warnings"

if [ -n "$throwing" ]; then
  step "a program in the staged tree finds the error-box module there"
  cp "$throwing" "$root/bin/veskora-throwing"
  "$drive" --suite error-box --program "$root/bin/veskora-throwing"
  rm "$root/bin/veskora-throwing"
fi

step "build the .deb"
arch=$(dpkg --print-architecture)
deb="$work/pkg/veskora_${version}_${arch}.deb"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
[ -f "$deb" ] || fail "no $(basename "$deb"), cpack made: $(ls "$work/pkg")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ $depends == *libc6* ]] || fail "run-time dependencies were not computed"
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/veskora ./usr/share/doc/veskora/copyright ./usr/share/applications/veskora.desktop; do
  grep -q " $path\$" <<<"$contents" || fail "the .deb lacks $path"
done

step "lintian"
lintian --fail-on error --display-info --tag-display-limit 0 "$deb"

if [ "$(id -u)" -ne 0 ] || [ "${CI:-}" != true ]; then
  echo "== not root in CI: the .deb is not installed on this machine"
  exit 0
fi

step "install the .deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall "$deb" >"$work/apt.log" ||
  { cat "$work/apt.log"; fail "apt-get install failed"; }
installed=1
[ -x /usr/bin/veskora ] || fail "/usr/bin/veskora is missing after installing the .deb"

step "the installed program: without a display, and in Xvfb from start to a key press"
"$drive" --suite installed --program /usr/bin/veskora

step "remove the package"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q veskora >"$work/apt.log"
installed=""
[ ! -e /usr/bin/veskora ] || fail "/usr/bin/veskora is still there after removing the package"
echo "install test passed"
