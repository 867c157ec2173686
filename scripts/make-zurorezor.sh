#!/bin/sh
# Builds the database builder and writes data/Dravoline.wrh from the starter tables in
# data/zurorezor/ (see data/zurorezor/SOURCES.md).
#   scripts/make-zurorezor.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target make_zurorezor
"$build/bin/make_zurorezor" "$root/data/zurorezor" "$root/data/Dravoline.wrh"
