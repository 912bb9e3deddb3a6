#!/bin/sh
# Picture of the main window with a short 3-point height sheet typed in.
# Usage: tools/screenshot_main.sh [build folder] [out.png]
set -eu
build=${1:-build}
out=${2:-$PWD/mainwindow.png}
tool=$build/tools/screenshot_main
[ -x "$tool" ] || { echo "build the target screenshot_main first ($tool)" >&2; exit 1; }
case $out in /*) ;; *) out=$PWD/$out ;; esac
"$(dirname "$0")/with_temp_home.sh" "$tool" "$out"
echo "$out"
