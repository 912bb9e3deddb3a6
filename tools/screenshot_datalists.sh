#!/bin/sh
# Pictures of the data-list, export and backup windows over a few stored sheets.
# Usage: tools/screenshot_datalists.sh [build folder] [out folder]
set -eu
build=${1:-build}
out=${2:-/tmp/datalists_png}
tool=$build/tools/screenshot_datalists
[ -x "$tool" ] || { echo "build the target screenshot_datalists first ($tool)" >&2; exit 1; }
case $out in /*) ;; *) out=$PWD/$out ;; esac
"$(dirname "$0")/with_temp_home.sh" "$tool" "$out"
