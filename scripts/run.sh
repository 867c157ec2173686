#!/usr/bin/env bash
# Sets up what is missing, builds the program and starts it. Arguments go to the program
# (a ".tro" design file to open). Without a display (no X11 or Wayland session) the program
# runs on a virtual X server (xvfb-run).
#   scripts/run.sh [design.tro]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target dravoline
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  exec build/bin/dravoline "$@"
fi
echo "run: no display; starting the program on a virtual X server"
exec xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/dravoline "$@"
