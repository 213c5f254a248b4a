#!/usr/bin/env bash
# Runs the form-description fuzzer for VESKORA_FUZZ_SECONDS (60 unless set) from the
# committed seeds. New inputs go to the build tree, never into the seeds; a crash leaves its
# input there as crash-* and fails the test.
# Usage: run-fuzzer.sh FUZZER SEED_DIR DICTIONARY WORK_DIR
set -euo pipefail
fuzzer=$1 seeds=$2 dict=$3 work=$4
seconds=${VESKORA_FUZZ_SECONDS:-60}
mkdir -p "$work/corpus"
exec "$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -max_len=4096 \
    -print_final_stats=1 -dict="$dict" -artifact_prefix="$work/" "$work/corpus" "$seeds"
