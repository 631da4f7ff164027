#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz") and runs each one for SECONDS (default 30).
# Corpora grow in build/fuzz-corpus/<target>, seeded from fuzz/seeds/<target> when present;
# logs and crashing inputs go to build/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
jobs="${TELMARA_FUZZ_JOBS:-2}"
artifacts=build/fuzz-artifacts

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target telmara_fuzzers -j "$jobs"
mkdir -p "$artifacts"

status=0
for source in fuzz/*_fuzz.cpp; do
  target="$(basename "$source" .cpp)"
  corpus="build/fuzz-corpus/$target"
  mkdir -p "$corpus"
  inputs=("$corpus")
  [ -d "fuzz/seeds/$target" ] && inputs+=("fuzz/seeds/$target")
  options=(-max_total_time="$seconds" -print_final_stats=1
           -artifact_prefix="$artifacts/$target-")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
  log="$artifacts/$target.log"
  if "build/fuzz/fuzz/$target" "${options[@]}" "${inputs[@]}" >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "fuzz: $target: ${runs:-?} runs in ${seconds}s, no failure"
  else
    echo "fuzz: $target FAILED; the end of $log:"
    tail -n 40 "$log"
    status=1
  fi
done
exit "$status"
