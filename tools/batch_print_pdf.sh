#!/bin/sh
# 印刷データ選択 with one sheet of every authority and data form: a screenshot
# of the dialog and 一括印刷 into one PDF, whose pages become PNGs (60 dpi).
#   tools/batch_print_pdf.sh [build folder] [output folder]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-/tmp/batch_pdf}
cmake --build "$build" --target batch_print_pdf >/dev/null
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
rm -f "$out"/page*.png "$out"/batch.pdf "$out"/batch.pdf.*.log "$out"/dialog.png
if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/batch_print_pdf" "$data" "$out/dialog.png" "$out/batch.pdf"
else
    QT_QPA_PLATFORM=offscreen "$build/tools/batch_print_pdf" "$data" "$out/dialog.png" "$out/batch.pdf"
fi
pdfinfo "$out/batch.pdf" | grep Pages
pdftoppm -png -r 60 "$out/batch.pdf" "$out/page"
ls "$out"/dialog.png "$out"/page*.png
