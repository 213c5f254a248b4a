#!/usr/bin/env bash
# Makes a fresh Debian 12 root once (debootstrap minbase plus the named packages, up to date,
# with apt's lists) and keeps it in the cache, named after its recipe, for every later run.
# Made in a temporary folder and renamed when complete, under a lock, so that two runs make it
# once and a killed run leaves no half root for the next. Prints the root's path.
# usage: make-base.sh PACKAGE...   (cache: VESKORA_FRESH_CACHE, default /var/cache/veskora-fresh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${VESKORA_FRESH_CACHE:-/var/cache/veskora-fresh}
suite=bookworm
mapfile -t packages < <(printf '%s\n' "$@" | sort -u)
# Bump the recipe's number when the way a root is made changes, so that old roots are not reused.
recipe=$(printf 'recipe 1\n%s minbase\n' "$suite"; printf '%s\n' "${packages[@]}")
key=$(printf '%s' "$recipe" | sha256sum | cut -c1-16)
base="$cache/bases/$key"
mkdir -p "$cache/bases" "$cache/debootstrap-debs"
exec 9>"$cache/bases.lock"
flock -w 2400 9 || { echo "make-base: the cache stayed locked for 40 minutes" >&2; exit 1; }
# Roots that no run has used for 30 days (a recipe changed) go; each use touches its recipe.
find "$cache/bases" -maxdepth 1 -name '*.recipe' -mtime +30 -print | while read -r old; do
  rm -rf "${old%.recipe}" "$old"
done
if [ -d "$base" ]; then
  touch "$base.recipe"
  echo "$base"
  exit 0
fi
# Only a maker holding the lock writes here: what is left is from a killed run.
rm -rf "$cache"/bases/making.*
tmp=$(mktemp -d "$cache/bases/making.XXXXXX")
root="$tmp/root"
echo "make-base: making $key (${packages[*]}) in $cache/bases" >&2

# The host's own Debian 12 sources (the main suite, its updates and security), as apt knows them.
sources=$(apt-cache policy | awk -v s="$suite" '$1 ~ /^[0-9]+$/ && $3 ~ "^" s "(-[a-z]+)?/main$" {
  split($3, d, "/"); print "deb " $2 " " d[1] " main" }' | sort -u)
mirror=$(awk -v s="$suite" '$3 == s { print $2; exit }' <<<"$sources")
[ -n "$mirror" ] || { echo "make-base: no $suite source in this machine's apt sources" >&2; exit 3; }

include=$(IFS=,; echo "${packages[*]}")
setpriv --pdeathsig KILL timeout -k 10 1500 setpriv --pdeathsig KILL \
  unshare --mount --pid --fork --kill-child --propagation private \
  debootstrap --variant=minbase ${include:+--include="$include"} \
  --cache-dir="$cache/debootstrap-debs" "$suite" "$root" "$mirror" >"$tmp/debootstrap.log" 2>&1 ||
  { tail -n 30 "$tmp/debootstrap.log" >&2; echo "make-base: debootstrap failed" >&2; exit 1; }
printf '%s\n' "$sources" >"$root/etc/apt/sources.list"
# The host's apt proxy, if it has one, is the way out for the root too.
apt-config dump | grep -i '^Acquire::[a-z]*::Proxy' >"$root/etc/apt/apt.conf.d/90fresh-proxy" || true
rm -f "$root/etc/resolv.conf"
: >"$root/etc/resolv.conf"
"$here/enter-root.sh" "$root" 900 /bin/sh -c \
  'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get -y -q dist-upgrade && apt-get clean' \
  >"$tmp/upgrade.log" 2>&1 ||
  { tail -n 30 "$tmp/upgrade.log" >&2; echo "make-base: apt-get in the new root failed" >&2; exit 1; }
printf '%s\n' "$recipe" >"$tmp/recipe"
mv "$tmp/recipe" "$base.recipe"
mv "$root" "$base"
rm -rf "$tmp"
echo "$base"
