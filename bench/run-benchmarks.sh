#!/bin/sh
# Builds the optimised preset and runs the benchmarks; each prints its ratios with targets.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release
cmake --build --preset release -j2 --target model_bench settings_bench obex_bench proxy_bench \
    proxy_lifecycle_bench panel_switch_bench tree_filter_bench undo_bench
./build/release/bench/model_bench "$@"
./build/release/bench/settings_bench "$@"
./build/release/bench/obex_bench
./build/release/bench/proxy_bench
./build/release/bench/proxy_lifecycle_bench
./build/release/bench/panel_switch_bench
./build/release/bench/tree_filter_bench
./build/release/bench/undo_bench
