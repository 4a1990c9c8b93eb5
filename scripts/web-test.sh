#!/usr/bin/env bash
# Builds the web version (scripts/web-build.sh) and plays it in headless
# Chromium from a static server on 127.0.0.1: touches on a phone screen, a
# hotspot, a pickup, a reload that continues the stored game, the privacy link
# in a new tab, and the title against the native program's screenshot.
# Screenshots and the pixel figures land in build/web/test/.
#
# Environment: FE_NATIVE_GAME, a built festival-escape for the native
# screenshot (default: build/ci's, else one built in build/web/native).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out="$root/build/web"
say() { echo "web-test: $*"; }

bash scripts/web-build.sh

# Chromium, Node.js and playwright-core (scripts/web-node.sh).
node_dir="$root/$(bash scripts/web-node.sh)"
cp web/test/browser-test.mjs "$node_dir/"

# The native program's screenshot of the settled title.
game="${FE_NATIVE_GAME:-}"
if [ -z "$game" ]; then
  if [ -x build/ci/festival-escape ]; then
    game=build/ci/festival-escape
  else
    bash scripts/deps.sh
    cmake -S . -B "$out/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFE_BUILD_TESTS=OFF -DFE_BUILD_BENCH=OFF > /dev/null
    cmake --build "$out/native" -j "$(nproc)" --target festival-escape
    game="$out/native/festival-escape"
  fi
fi
results="$out/test"
rm -rf "$results"
mkdir -p "$results"
printf 'load TitleScene\nwait 3.5\nscreenshot %s\n' "$results/native-title-720.png" > "$results/title.console"
"$game" --headless --data data --script "$results/title.console"

say "headless Chromium: $(chromium --version 2>/dev/null | head -n1)"
node "$node_dir/browser-test.mjs" "$out/site" "$results/native-title-720.png" "$results"
