#!/usr/bin/env bash
# Makes the sample designs again through their design flows and the program's own save:
# data/Default.tro through the program's dialogs (checked by SingleLoopEndToEnd.*), data/examples/
# through the flows with the dialogs' answers scripted (checked by SampleDesigns.*).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target dv_make_samples dv_make_default
# The settings file of whoever runs this must not change the designs: a private, empty one.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" build/bin/dv_make_samples data
XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen build/bin/dv_make_default data
