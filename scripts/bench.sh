#!/usr/bin/env bash
# Builds an optimised tree and runs the benchmarks (figures and ratios).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DFE_BUILD_TESTS=OFF
cmake --build build/bench -j "$(nproc)" --target fe_bench
exec build/bench/bench/fe_bench "$@"
