#!/bin/sh
# Renders a two-page sheet of each data-sheet layout and a two-page control
# chart of each authority and data form to PNG through the program's print
# cycles. Usage: tools/render_all_sheets.sh [build folder] [output folder]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-/tmp/sheet_png}
cmake --build "$build" --target render_sheets >/dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/tools/render_sheets" "$out"
ls "$out"/*.png
