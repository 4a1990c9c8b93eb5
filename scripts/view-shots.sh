#!/usr/bin/env bash
# Screenshots of every view, fresh and late in the game, without a display:
# build/view-shots/fresh/NAME.png (a new game) and build/view-shots/solved/NAME.png
# (the committed playthrough up to the last door, every other lock open).
# Usage: scripts/view-shots.sh [BUILD_DIR] [OUT_DIR] [VIEW...]   (default: build/ci, build/view-shots, all)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
out=${2:-build/view-shots}
shift $(( $# > 2 ? 2 : $# ))
game=$build/festival-escape
[ -x "$game" ] || { echo "no $game: build first" >&2; exit 1; }
if [ $# -gt 0 ]; then
  views=("$@")
else
  mapfile -t views < <(grep -o '"name": "View_[A-Z0-9]*"' data/scenes/GameScene/05_views.json | sed 's/.*View_//; s/"//')
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/fresh" "$out/solved"
playthrough=tests/scripts/playthrough.console
# The late game: every line of the playthrough before its first tap on the last door.
last=$(grep -n '^tapon Hot_AAAALastpass' "$playthrough" | head -1 | cut -d: -f1)
shots() {  # shots DIR: one screenshot per view, appended to standard output as commands
  for v in "${views[@]}"; do
    printf 'set MoveManager.wallNo %s\ncall MoveManager.Display\nframes 2\n' "$v"
    printf 'screenshot %s/%s.png\n' "$1" "$v"
  done
}
{ printf 'load GameScene\nframes 2\n'; shots "$out/fresh"; } > "$work/fresh.console"
{ head -n $((last - 1)) "$playthrough"; shots "$out/solved"; } > "$work/solved.console"
for state in fresh solved; do
  "$game" --headless --script "$work/$state.console" > "$work/$state.out" 2> "$work/$state.err" || {
    cat "$work/$state.err" >&2
    exit 1
  }
done
echo "${#views[@]} views in $out/fresh and $out/solved"
