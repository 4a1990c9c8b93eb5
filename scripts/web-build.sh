#!/usr/bin/env bash
# Builds the web version into build/web/site/ (index.html, festival-escape.js,
# .wasm and .data): installs emscripten and what it needs with apt-get, builds
# SDL2 for the web from Debian's libsdl2 source once into a cache outside the
# clone, then the game itself.
#
# Environment: FE_WEB_CACHE (default ${XDG_CACHE_HOME:-$HOME/.cache}/festival-escape)
# holds SDL2 for the web; delete its sdl2-web-gamepad folder to build SDL2 again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
out="$root/build/web"
cache="${FE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/festival-escape}"
sdl="$cache/sdl2-web-gamepad"  # with the browser's Gamepad API
say() { echo "web-build: $*"; }

. scripts/lib/need.sh
need emscripten cmake make dpkg-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core python3 python3-fonttools
# Debian's emscripten runs its JavaScript tools with the node on PATH; a node
# from elsewhere does not look in Debian's module folder by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# What SDL2 for the web is built with; a change builds it again.
# sed reads all of it: head would close the pipe early, and emcc's broken
# pipe fails the script under pipefail.
emver=$(emcc --version | sed -n 1p)
sdl_options=(-DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
             -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_ATOMIC=OFF
             -DSDL_JOYSTICK=ON -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF)
stamp="$emver | ${sdl_options[*]}"

if [ -f "$sdl/built-with" ] && [ "$(cat "$sdl/built-with")" = "$stamp" ]; then
  say "SDL2 for the web: $sdl (cached)"
else
  say "SDL2 for the web: building into $sdl"
  work="$out/sdl2"
  rm -rf "$work"
  mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
  # A source list of our own, for Debian's own libsdl2 source package, from the
  # mirror this machine already uses.
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  mirror=$(
    { grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}'
      grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | sed 's/\[[^]]*\]//' | awk '{print $2}'
    } | grep -v -e security -e '^$' | grep -i debian | head -n1 || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  echo "deb-src $mirror $codename main" > "$work/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
            -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o Debug::NoLocking=1)
  say "libsdl2 source from $mirror ($codename)"
  apt-get "${apt_opts[@]}" -qq update
  (cd "$work/src" && apt-get "${apt_opts[@]}" -qq source libsdl2 2>&1 | grep -v -e '^dpkg-source: info' -e 'unsandboxed' || true)
  srcdir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n1)
  [ -n "$srcdir" ] && [ -f "$srcdir/CMakeLists.txt" ] || { say "no libsdl2 source in $work/src"; exit 1; }
  emcmake cmake -S "$srcdir" -B "$work/build" "${sdl_options[@]}" -DCMAKE_INSTALL_PREFIX="$sdl.new" \
    > "$work/configure.log" 2>&1 || { tail -n 30 "$work/configure.log"; exit 1; }
  cmake --build "$work/build" -j "$jobs" > "$work/build.log" 2>&1 || { tail -n 30 "$work/build.log"; exit 1; }
  rm -rf "$sdl.new"
  cmake --install "$work/build" > /dev/null
  echo "$stamp" > "$sdl.new/built-with"
  rm -rf "$sdl"
  mv "$sdl.new" "$sdl"
fi

say "the game"
mkdir -p "$out"
emcmake cmake -S web -B "$out/game" -DSDL2_DIR="$sdl/lib/cmake/SDL2" -DFE_SITE_DIR="$out/site" -DFE_WERROR=ON \
  > "$out/configure.log" 2>&1 || { tail -n 30 "$out/configure.log"; exit 1; }
cmake --build "$out/game" -j "$jobs"
say "done: $out/site (scripts/web-serve.sh serves it)"
