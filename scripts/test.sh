#!/usr/bin/env bash
# Builds everything and runs the tests twice: a normal build with warnings as
# errors, then a build under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFE_WERROR=ON
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs"
# A bounded exploration of the game's scenes (the full one is scripts/explore.sh):
# no stuck state and no trap among the first states, and the title every store
# content they hold continues from leads to the ending; exit 1 only means "not
# exhausted".
status=0
out=$(build/ci/festival-explore --threads "$jobs" --max-states "${EXPLORE_STATES:-20000}" \
  --replay tests/scripts/playthrough.console 2>/dev/null) || status=$?
summary=$(printf '%s\n' "$out" | grep '^states ' || true)
echo "festival-explore: $summary"
if [ "$status" -gt 1 ] || [[ "$summary" != *" stuck 0 traps 0 "* ]] || [[ "$out" == *"# not proven"* ]]; then
  printf '%s\n' "$out"
  exit 1
fi
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DFE_WERROR=ON -DFE_SANITIZE=ON
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"
# Bounded fuzzing of the scene loader and the console language.
FUZZ_SECONDS=${FUZZ_SECONDS:-45} bash scripts/fuzz.sh
bash scripts/web-test.sh
