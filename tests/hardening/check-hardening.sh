#!/usr/bin/env bash
# Checks the built program and its error box module for Debian's hardening: PIE, stack
# protector, full RELRO with immediate binding, and _FORTIFY_SOURCE.
# Usage: check-hardening.sh COMPILE_COMMANDS_JSON ELF...
set -euo pipefail
commands=$1
shift

# Control-flow protection needs every object linked in, the C runtime's included, to carry
# it, which Debian's own build flags do not ask for.
report=$(hardening-check --nocfprotection --nofortify "$@") || {
    printf '%s\n' "$report"
    exit 1
}
printf '%s\n' "$report"

# hardening-check can only see a fortified call where the compiler could not prove the
# buffer large enough; a program whose every call is proved safe shows none. So fortify
# passes on either evidence: a fortified call in the binary, or every one of our
# translation units compiled with _FORTIFY_SOURCE=2 and the optimiser it needs.
for elf in "$@"; do
    fortify=$(hardening-check --nocfprotection "$elf" | grep "Fortify Source functions:" || true)
    echo "$elf: $fortify"
done
total=$(grep -c '"command":' "$commands")
unfortified=$(grep '"command":' "$commands" | grep -v -e '-D_FORTIFY_SOURCE=2' | grep -c . || true)
unoptimised=$(grep '"command":' "$commands" | grep -v -E -e ' -O[123s]( |")' | grep -c . || true)
echo "translation units: $total, without _FORTIFY_SOURCE=2: $unfortified, without -O: $unoptimised"
if [ "$total" -eq 0 ] || [ "$unfortified" -ne 0 ] || [ "$unoptimised" -ne 0 ]; then
    exit 1
fi
