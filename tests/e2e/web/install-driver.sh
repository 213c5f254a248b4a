#!/usr/bin/env bash
# Puts the browser driver (driver.mjs, and browser-setup.mjs, which the bench takes too) and
# its pinned npm packages into the build tree:
#   install-driver.sh SOURCE-DIR DRIVER-DIR NPM
# npm ci runs only when the lock file changed since the last install, so that once
# installed the tests need no network.
set -euo pipefail
source=$1 driver=$2 npm=$3
mkdir -p "$driver"
cp "$source/driver.mjs" "$source/browser-setup.mjs" "$source/package.json" "$driver/"
if [ -d "$driver/node_modules" ] && cmp -s "$source/package-lock.json" "$driver/package-lock.json"; then
  exit 0
fi
cp "$source/package-lock.json" "$driver/"
cd "$driver"
"$npm" ci --no-audit --no-fund
