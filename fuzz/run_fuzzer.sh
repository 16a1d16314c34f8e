#!/usr/bin/env bash
# Runs one libFuzzer program for a bounded time: new inputs go to a working
# copy of the corpus under the build folder, never into the committed seeds.
# usage: run_fuzzer.sh FUZZER SEEDS WORK SECONDS
# An input that fails is left as WORK/crash-* (or leak-*, timeout-*); commit it
# into SEEDS so every later test run replays it.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4
mkdir -p "$work/corpus"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$seeds"
