#!/bin/sh
# Renders every summary form of a sample grid to PNG, and a picture of the
# summary window. Usage: tools/render_summary.sh [build folder] [output folder]
# The window runs under xvfb-run when it is there (temporary HOME for the
# settings and the database file), else on the offscreen platform.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-/tmp/summary_png}
cmake --build "$build" --target render_summary >/dev/null
tool=$build/tools/render_summary
mkdir -p "$out"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$tool" "$out"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/verdano" "$home/data"
printf '[General]\nqx71passdata=%s/data\n' "$home" > "$home/.config/verdano/verdano.ini"
export HOME="$home"
unset XDG_CONFIG_HOME
if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$tool" --window "$out/window.png"
else
    QT_QPA_PLATFORM=offscreen "$tool" --window "$out/window.png"
fi
ls "$out"/*.png
