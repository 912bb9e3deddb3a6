#!/bin/sh
# Pictures of the first window the tolerance list, road-plan and summary
# preview buttons open (the preview itself, no printer dialog before it).
# Usage: tools/screenshot_previews.sh [build folder] [out folder]
set -eu
build=${1:-build}
out=${2:-$PWD/previews}
tool=$build/tools/screenshot_previews
[ -x "$tool" ] || { echo "build the target screenshot_previews first ($tool)" >&2; exit 1; }
case $out in /*) ;; *) out=$PWD/$out ;; esac
mkdir -p "$out"
"$(dirname "$0")/with_temp_home.sh" "$tool" "$out"
ls "$out"
