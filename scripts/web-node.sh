#!/usr/bin/env bash
# Makes ready what the browser tests run on: Debian's chromium and Node.js
# (18 or later, as Debian 12 ships) and playwright-core from npm as
# web/test/package-lock.json pins it, in build/web/node (never a browser
# download). Prints that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/need.sh
command -v chromium > /dev/null || need chromium
command -v node > /dev/null || need nodejs
command -v npm > /dev/null || need npm
node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 18 ]; then
  echo "web-node: the browser tests need Node.js 18 or later; this is $(node --version)" >&2
  exit 1
fi
node_dir=build/web/node
mkdir -p "$node_dir"
if ! cmp -s web/test/package-lock.json "$node_dir/package-lock.json" || [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  cp web/test/package.json web/test/package-lock.json "$node_dir/"
  (cd "$node_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) >&2
fi
echo "$node_dir"
