#!/usr/bin/env bash
# Configures and builds into ./build (Release with debug info): every
# target, or only the ones named (scripts/build.sh verdano).
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache, when present, keyed on paths relative to the checkout, so another
# clone of the project hits the same cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR=1
if [ ! -f build/build.ninja ]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
cmake --build build -j "$(nproc)" ${1:+--target "$@"}
