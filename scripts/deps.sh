#!/usr/bin/env bash
# Installs with apt-get whatever this machine lacks to build and test the game.
set -euo pipefail
. "$(dirname "$0")/lib/need.sh"
need build-essential cmake pkg-config clang libclang-rt-14-dev nlohmann-json3-dev libsqlite3-dev zlib1g-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libstb-dev fonts-dejavu-core xvfb xauth
