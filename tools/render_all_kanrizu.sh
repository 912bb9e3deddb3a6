#!/bin/sh
# Renders a two-page control chart of each authority and data form to PNG
# through the 管理図 print cycle. Usage: tools/render_all_kanrizu.sh [build folder] [output folder]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-/tmp/kanrizu_png}
cmake --build "$build" --target render_kanrizu >/dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/tools/render_kanrizu" "$out"
ls "$out"/*.png
