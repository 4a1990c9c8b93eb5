#!/usr/bin/env bash
# Explores every state of the game's scenes with festival-explore on all cores
# (see README: "Every order of play finishes"), with the committed playthrough
# replayed for dead handlers. Arguments are passed on, e.g.
# --data DIR or --max-states N. Exit status: festival-explore's.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFE_WERROR=ON >/dev/null
cmake --build build/ci -j "$(nproc)" --target festival-explore
exec build/ci/festival-explore --threads "$(nproc)" --replay tests/scripts/playthrough.console "$@"
