#!/usr/bin/env bash
# Usage: run.sh TARGET SECONDS [libFuzzer's options]. Needs the target built in build/fuzz.
# What it learns stays in build/fuzz/corpus, and what it finds goes to build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."

target=$1
seconds=$2
shift 2

mkdir -p "build/fuzz/corpus/$target" build/fuzz/findings
exec "build/fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=120 \
  -malloc_limit_mb=256 -close_fd_mask=1 -verbosity=0 -print_final_stats=1 \
  -dict="fuzz/dictionaries/$target.dict" -artifact_prefix="build/fuzz/findings/$target-" "$@" \
  "build/fuzz/corpus/$target" "fuzz/seeds/$target"
