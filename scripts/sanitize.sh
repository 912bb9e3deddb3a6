#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-asan and runs every test there;
# any sanitizer report fails the run. Arguments go to ctest (e.g. -R pattern).
# VERDANO_JOBS sets the parallel build and test jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${VERDANO_JOBS:-$(nproc)}"
san="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR=1
# -O1 without debug info: builds much faster than -O2 -g and the suite
# still runs quickly; reports name functions through the symbol table.
scripts/configure.sh build-asan -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DVERDANO_TOOLS_AND_BENCH=OFF -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san"
cmake --build build-asan -j "$jobs"
# Leak detection is off: the embedded engine keeps its allocations until exit.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/scripts/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
cd build-asan
ctest --output-on-failure -j "$jobs" "$@"
