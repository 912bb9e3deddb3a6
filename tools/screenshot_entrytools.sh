#!/bin/sh
# Pictures of the simulation, batch-change and road-plan dialogs (the plan
# also with its grid's pop-up menu open), and the
# road plan printed to PDF and turned into PNG pages.
# Usage: tools/screenshot_entrytools.sh [build folder] [out folder]
set -eu
build=${1:-build}
out=${2:-$PWD/entrytools}
tool=$build/tools/screenshot_entrytools
[ -x "$tool" ] || { echo "build the target screenshot_entrytools first ($tool)" >&2; exit 1; }
case $out in /*) ;; *) out=$PWD/$out ;; esac
mkdir -p "$out"
"$(dirname "$0")/with_temp_home.sh" "$tool" "$out"
pdftoppm -r 60 -png "$out/roadplan.pdf" "$out/roadplan"
ls "$out"
