#!/bin/sh
# Builds the picture generator and draws the picture library's bitmaps and metafiles, the toolbar
# strips and the program icon into data/. With a folder argument it also writes contact sheets
# of everything there.
#   scripts/make-pictures.sh [SHEETS_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target make_pictures
if [ $# -gt 0 ]; then
  "$build/bin/make_pictures" "$root/data" --sheet "$1"
else
  "$build/bin/make_pictures" "$root/data"
fi
