#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the game's libraries instrumented
# too) and runs each for a bounded time (FUZZ_SECONDS, default 60): the scene
# loader, the console language, and scenes the loader accepts played and drawn
# offscreen. Fails on any crash.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
. scripts/lib/need.sh
need clang libclang-rt-14-dev
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFE_FUZZ=ON \
  -DFE_SANITIZE=ON -DFE_BUILD_TESTS=OFF -DFE_BUILD_BENCH=OFF
cmake --build build/fuzz -j "$(nproc)" --target fuzz_loader fuzz_console fuzz_render
for target in loader console render; do
  work=$(mktemp -d)
  cp fuzz/corpus/$target/* "$work"/
  echo "fuzzing $target for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=0 build/fuzz/fuzz_$target -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix=build/fuzz/crash-$target- "$work" 2>&1 | tail -n 12
  rm -rf "$work"
done
