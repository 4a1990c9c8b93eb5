#!/usr/bin/env bash
# Installs with apt-get whatever this machine lacks to build and test the game.
set -euo pipefail
packages=(build-essential cmake pkg-config clang libclang-rt-14-dev nlohmann-json3-dev libsqlite3-dev
          zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libstb-dev fonts-dejavu-core xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
