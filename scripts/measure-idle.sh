#!/usr/bin/env bash
# Measures what a still screen costs: festival-escape in a window under Xvfb
# with software rendering (the whole process, and the game's own thread),
# on the title after its fade has settled, over 20 s of CPU time.
# Then, when a web build exists (scripts/web-build.sh), the web page in
# headless Chromium: all its processes over 20 s on the same still title,
# the bytes transferred and the time to the first drawn frame.
#
# Usage: scripts/measure-idle.sh [SECONDS] (default 20).
# Environment: FE_GAME, the festival-escape to measure (default build/ci's,
# built when missing); FE_SKIP_WEB=1 leaves out the web page.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-20}
say() { echo "measure-idle: $*"; }
. scripts/lib/need.sh
need xvfb xauth

game="${FE_GAME:-$root/build/ci/festival-escape}"
if [ ! -x "$game" ]; then
  bash scripts/deps.sh
  cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build build/ci -j "$(nproc)" --target festival-escape
fi

work=$(mktemp -d)
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2> /dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

ticks=$(getconf CLK_TCK)
# CPU ticks (user + system) of /proc/PID/stat or /proc/PID/task/TID/stat.
cpu() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$1" 2> /dev/null || echo 0; }
percent() { awk -v t="$1" -v hz="$ticks" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }

# ---- the window ----
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 1
DISPLAY=$display SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 \
  "$game" --store "$work/save.db" --data data > "$work/game.log" 2>&1 &
game_pid=$!
settle=8  # the title's cover fades for 2 s; more than enough to settle
sleep "$settle"
kill -0 "$game_pid" || { say "the game stopped:"; cat "$work/game.log"; exit 1; }
declare -A before
for t in /proc/$game_pid/task/*; do before[$t]=$(cpu "$t/stat"); done
total_before=$(cpu /proc/$game_pid/stat)
sleep "$seconds"
total_after=$(cpu /proc/$game_pid/stat)
say "window under Xvfb (software rendering), still title, ${seconds} s:"
say "  whole process: $(percent $((total_after - total_before)) "$seconds")% of one core (goal: at most 3%)"
for t in /proc/$game_pid/task/*; do
  now=$(cpu "$t/stat")
  name=$(cat "$t/comm")
  tid=${t##*/}
  used=$((now - ${before[$t]:-0}))
  if [ "$tid" = "$game_pid" ]; then
    say "  game thread ($name): $(percent "$used" "$seconds")% (goal: at most 1%)"
  elif [ "$used" -gt 0 ]; then
    say "  thread $name: $(percent "$used" "$seconds")%"
  fi
done
kill "$game_pid"
wait "$game_pid" 2> /dev/null || true
game_pid=
grep -v '^$' "$work/game.log" | sed 's/^/measure-idle:   the game said: /' || true

# ---- the web page ----
if [ "${FE_SKIP_WEB:-}" = 1 ]; then exit 0; fi
if [ ! -f build/web/site/festival-escape.js ]; then
  say "no web build in build/web/site (scripts/web-build.sh makes one): web page not measured"
  exit 0
fi
bash scripts/web-node.sh > /dev/null
cp web/test/measure-page.mjs build/web/node/
node build/web/node/measure-page.mjs build/web/site "$seconds" | sed 's/^/measure-idle: /'
