#!/usr/bin/env bash
# Builds the game and plays it in a window. Arguments go to festival-escape
# (see --help), e.g. scripts/play.sh --store /tmp/try.db --record /tmp/session.console
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DFE_BUILD_TESTS=OFF > /dev/null
cmake --build build/release -j "$(nproc)" --target festival-escape
exec build/release/festival-escape "$@"
