#!/bin/sh
# Prints a 20-row 開発局 thickness sheet to PDF in a temporary data folder
# and turns its pages into PNGs (80 dpi) for looking at. Further arguments
# choose the document: sheet, hist or chart, the 区分 index and the class
# width box (hist) or stored chart step (chart), e.g. "hist 0 ''" or
# "chart 2 0".
#   tools/print_sheet_pdf.sh [build folder] [output folder] [rows] [doc kubun box]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-/tmp/sheet_pdf}
rows=${3:-20}
[ $# -gt 3 ] && shift 3 || set --
cmake --build "$build" --target print_sheet_pdf >/dev/null
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
rm -f "$out"/sheet*.png "$out"/sheet.pdf
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/tools/print_sheet_pdf" "$data" "$out/sheet.pdf" "$rows" "$@"
pdftoppm -png -r 80 "$out/sheet.pdf" "$out/sheet"
ls "$out"/sheet*.png
