#!/usr/bin/env bash
# Configures and builds into ./build (Release with debug info): every
# target, or only the ones named (scripts/build.sh verdano).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j "$(nproc)" ${1:+--target "$@"}
