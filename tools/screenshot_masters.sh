#!/bin/sh
# Pictures of the master-data dialogs, the tolerance dialog and the
# registered work-type picker, and the tolerance rule list as PDF and PNG.
# Usage: tools/screenshot_masters.sh [build folder] [out folder]
# Runs under xvfb-run when it is there, else on the offscreen platform; a
# temporary HOME holds the settings file and a fresh data folder.
set -eu
build=${1:-build}
out=${2:-/tmp/masters_png}
tool=$build/tools/screenshot_masters
[ -x "$tool" ] || { echo "build the target screenshot_masters first ($tool)" >&2; exit 1; }
case $out in /*) ;; *) out=$PWD/$out ;; esac
mkdir -p "$out"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/verdano" "$home/data" "$home/backup" "$home/Documents"
cat > "$home/.config/verdano/verdano.ini" <<INI
[General]
qx71passdata=$home/data
qx71backpassdata=$home/backup
INI

export HOME="$home"
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$tool" "$out"
else
    QT_QPA_PLATFORM=offscreen "$tool" "$out"
fi
if command -v pdftoppm >/dev/null 2>&1; then
    pdftoppm -r 60 -png "$out/kikaku_list.pdf" "$out/kikaku_list"
fi
ls "$out"
