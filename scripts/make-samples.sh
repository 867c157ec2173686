#!/usr/bin/env bash
# Makes the sample designs again (data/Default.tro and data/examples/) through their design flows
# and the program's own save. The test SampleDesigns.* checks that the shipped ones are what this
# makes.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target dv_make_samples
# The settings file of whoever runs this must not change the designs: a private, empty one.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" build/bin/dv_make_samples data
