#!/bin/sh
# Runs a picture tool with a temporary HOME whose settings file names a data
# and a backup folder and the current version (no database check window).
# Usage: tools/with_temp_home.sh tool [arguments...]
# Under xvfb-run (real X11 fonts and styles) when it is there, else on the
# offscreen platform.
set -eu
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
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
else
    QT_QPA_PLATFORM=offscreen "$@"
fi
