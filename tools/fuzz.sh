#!/usr/bin/env bash
# Runs the fuzz targets under libFuzzer, with AddressSanitizer and
# UndefinedBehaviorSanitizer, each for the given number of seconds.
#   tools/fuzz.sh [SECONDS] [TARGET...]     targets: numbers dates linedate cp932 dtx
# Builds with clang into ./build-fuzz. New inputs go to build-fuzz/corpus/,
# a failing input to build-fuzz/findings/<target>/; it replays in the normal
# build with build/fuzz/fuzz_<target> FILE. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(numbers dates linedate cp932 dtx)
jobs="${VERDANO_JOBS:-$(nproc)}"

scripts/packages.sh clang libclang-rt-14-dev
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR=1
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
scripts/configure.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVERDANO_FUZZ=ON -DVERDANO_TOOLS_AND_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags"
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/scripts/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  # Exchange files need room for deep nesting and entity declarations.
  maxlen=512
  [ "$t" = dtx ] && maxlen=65536
  echo "== fuzz_$t for ${secs} s"
  if ! "build-fuzz/fuzz/fuzz_$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$maxlen" -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t/" \
      "build-fuzz/corpus/$t" "fuzz/corpus/$t" 2>"build-fuzz/fuzz_$t.log"; then
    tail -n 40 "build-fuzz/fuzz_$t.log"
    echo "fuzz_$t: finding in build-fuzz/findings/$t/" >&2
    exit 1
  fi
  grep -E "^stat::number_of_executed_units|^Done" "build-fuzz/fuzz_$t.log" || true
done
