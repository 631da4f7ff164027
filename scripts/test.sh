#!/usr/bin/env bash
# Sets up the machine, builds everything under AddressSanitizer and UndefinedBehaviorSanitizer,
# runs all tests, then runs every fuzz target for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
jobs="$(nproc)"
# ccache (when set up) keeps objects between runs on this machine, also across clones of the
# repository in other folders: paths are taken relative to the checkout.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

# Each fuzz target runs briefly; a longer run is fuzz/run-fuzzers.sh.
if [ -f fuzz/CMakeLists.txt ] && [ "${TELMARA_SKIP_FUZZ:-0}" != 1 ]; then
  bash fuzz/run-fuzzers.sh "${TELMARA_FUZZ_SECONDS:-15}"
fi

ctest --preset asan -j "$jobs"
