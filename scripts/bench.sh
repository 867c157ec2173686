#!/usr/bin/env bash
# Builds and runs the benchmarks.
#   scripts/bench.sh            full runs, figures on standard output
#   scripts/bench.sh --smoke    each benchmark once, briefly (CI)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja ${CI:+-DDRAVOLINE_WERROR=ON} >/dev/null
cmake --build build
args=()
if [ "${1:-}" = "--smoke" ]; then args+=(--benchmark_min_time=0.001); fi
for b in build/bin/bench_*; do
  echo "== $b"
  QT_QPA_PLATFORM=offscreen "$b" "${args[@]}"
done
