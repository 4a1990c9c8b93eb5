#!/usr/bin/env bash
# Serves the web version (build/web/site, made by scripts/web-build.sh) on
# localhost until Ctrl-C, sending the build's precompressed .br and .gz files
# to browsers that take them. Usage: scripts/web-serve.sh [PORT] (default 8000).
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
port=${1:-8000}
if [ ! -f "$site/festival-escape.js" ]; then
  echo "web-serve: no web build in $site: run scripts/web-build.sh first" >&2
  exit 1
fi
echo "web-serve: open http://127.0.0.1:$port/ (on this machine; Ctrl-C stops)"
exec python3 web/serve.py --port "$port" "$site"
