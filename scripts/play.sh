#!/usr/bin/env bash
# Builds the game and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DFE_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"
exec build/release/festival-console "${@:-scripts/demo.console}"
