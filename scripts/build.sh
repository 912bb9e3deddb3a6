#!/usr/bin/env bash
# Configures and builds into ./build (Release with debug info): every
# target, or only the ones named (scripts/build.sh verdano).
# VERDANO_JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR=1
scripts/configure.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "${VERDANO_JOBS:-$(nproc)}" ${1:+--target "$@"}
