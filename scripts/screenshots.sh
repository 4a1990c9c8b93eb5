#!/usr/bin/env bash
# Regenerates docs/screenshots/*.png from the current scenes, without a
# display, and the gallery between the screenshot markers of README.md.
# A picture whose script fails (its content does not exist yet) is skipped
# with a note and keeps its old file, if any.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DFE_BUILD_TESTS=OFF > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build build/release -j "$(nproc)" --target festival-escape > "$work/build.log" 2>&1 || {
  cat "$work/build.log" >&2
  exit 1
}
game=build/release/festival-escape
out=docs/screenshots
mkdir -p "$out"

names=()
captions=()
# shot NAME CAPTION SCRIPT: runs the console script on a fresh game, then
# takes the picture.
shot() {
  local name=$1 caption=$2 script=$3
  printf '%s\nscreenshot %s\n' "$script" "$work/$name.png" > "$work/$name.console"
  if "$game" --headless --script "$work/$name.console" > /dev/null 2> "$work/$name.err"; then
    mv "$work/$name.png" "$out/$name.png"
    echo "$out/$name.png"
  else
    echo "skipped $name: $(tr '\n' ' ' < "$work/$name.err")" >&2
  fi
  if [ -f "$out/$name.png" ]; then
    names+=("$name")
    captions+=("$caption")
  fi
}

shot title "The title" "load TitleScene
wait 6"
shot game "The shrine grounds, the first view" "load GameScene
frames 2"
shot inventory "Items in the inventory" "store set KEY_DATE2 1
store set KEY_HAVEITEM1 1
store set KEY_HAVEITEM2 1
store set KEY_HAVEITEM4 1
store set KEY_HAVEITEM5 1
load GameScene
frames 2"
shot panel "A code panel: the lamps" "load GameScene
frames 2
set MoveManager.wallNo NIDANUEPASS
call MoveManager.Display
frames 1"
shot ending "The ending" "store set KEY_T12OPEN 1
load GameScene
frames 2
call MoveManager.AApushButton_Door
wait 13"

# The gallery: one row of pictures, captions below.
gallery="$work/gallery.md"
{
  echo "<!-- screenshots: made by scripts/screenshots.sh -->"
  row="|" rule="|" text="|"
  for i in "${!names[@]}"; do
    row+=" ![${captions[$i]}](docs/screenshots/${names[$i]}.png) |"
    rule+=" --- |"
    text+=" ${captions[$i]} |"
  done
  if [ ${#names[@]} -gt 0 ]; then
    echo "$row"
    echo "$rule"
    echo "$text"
  fi
  echo "<!-- /screenshots -->"
} > "$gallery"
if [ -f README.md ] && grep -q '^<!-- screenshots' README.md; then
  awk -v gallery="$gallery" '
    /^<!-- screenshots/ { while ((getline line < gallery) > 0) print line; skip = 1; next }
    /^<!-- \/screenshots -->/ { skip = 0; next }
    !skip { print }' README.md > "$work/README.md"
  cp "$work/README.md" README.md
fi
