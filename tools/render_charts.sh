#!/bin/sh
# Renders every chart kind (histogram sheet, frequency table, radar chart) to
# PNG through the program's print paths.
# Usage: tools/render_charts.sh [build folder] [output folder]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-/tmp/chart_png}
cmake --build "$build" --target render_charts >/dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/tools/render_charts" "$out"
ls "$out"/*.png
