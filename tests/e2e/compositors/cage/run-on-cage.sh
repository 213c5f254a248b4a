#!/usr/bin/env bash
# Sets up a session for cage (the wlroots kiosk) and runs the cage checks in it; they start
# every cage themselves, on its headless backend at 1280 x 720 with pixman, each with one
# client.
#   run-on-cage.sh CHECKS PROGRAM CONTROL_CLIENT PROTOCOL-CHECK SUITE   SUITE: landscape | portrait
# As root the checks run as the user VESKORA_E2E_USER. The session set-up is the compositor
# tests' own (common/session.sh).
set -euo pipefail

checks=$1 program=$2 control=$3 protocol=$4 suite=$5
common=$(cd "$(dirname "$0")/../common" && pwd)
# shellcheck source=../common/session.sh
source "$common/session.sh"
session_begin cage 140 "$program" "$checks" "$control" "$protocol"
echo "cage $(cage -v 2>&1 | awk '{ print $NF }') headless, pixman renderer"

bin="$dir/bin"
as_user "$bin/$(basename "$checks")" --suite "$suite" --cage "$(command -v cage)" \
  --program "$program_bin" --control "$bin/$(basename "$control")" \
  --protocol-check "$bin/$(basename "$protocol")" --width 1280 --height 720
