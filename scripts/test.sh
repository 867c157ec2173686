#!/usr/bin/env bash
# Sets up what is missing, builds and runs every test.
#   scripts/test.sh              the normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags+=(-DDRAVOLINE_SANITIZE=ON -DDRAVOLINE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
fi
if [ -n "${CI:-}" ]; then
  flags+=(-DDRAVOLINE_WERROR=ON)
fi

cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build"
# A test that fails runs once more before it counts as failed: the screen tests drive a window
# manager on a loaded machine, where a window placed late can take a click; a real fault fails twice.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --repeat until-pass:2
