#!/usr/bin/env bash
# Configures one build folder: scripts/configure.sh DIR [CMAKE_ARGS...].
# Ninja, ccache when present (keyed on paths relative to the checkout's
# folder, so another clone hits the same cache). Runs cmake only when DIR is
# not configured yet, or when VERDANO_WERROR is set (ON turns warnings into
# errors, as CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$1"
shift
args=()
if [ -n "${VERDANO_WERROR:-}" ]; then args+=(-DVERDANO_WERROR="$VERDANO_WERROR"); fi
if [ -f "$dir/build.ninja" ] && [ ${#args[@]} -eq 0 ]; then exit 0; fi
if command -v ccache >/dev/null; then args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$dir" -G Ninja "$@" "${args[@]}"
