#!/bin/sh
# Pictures of the data-list, export and backup windows over a few stored sheets.
# Usage: tools/screenshot_datalists.sh [build folder] [out folder]
# Runs under xvfb-run (real X11 fonts and styles) when it is there, else on
# the offscreen platform. A temporary HOME holds the settings file (data and
# backup folder, current version: no database check window).
set -eu
build=${1:-build}
out=${2:-/tmp/datalists_png}
tool=$build/tools/screenshot_datalists
[ -x "$tool" ] || { echo "build the target screenshot_datalists first ($tool)" >&2; exit 1; }
case $out in /*) ;; *) out=$PWD/$out ;; esac

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/verdano" "$home/data" "$home/backup" "$home/Documents"
cat > "$home/.config/verdano/verdano.ini" <<INI
[General]
qx71passdata=$home/data
qx71backpassdata=$home/backup
Dekigata5Ver=1.0.0.0
INI

export HOME="$home"
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$tool" "$out"
else
    QT_QPA_PLATFORM=offscreen "$tool" "$out"
fi

