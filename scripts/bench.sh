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
# A benchmark that cannot measure what it names says so with an error; that fails the run, so
# that a figure can never go missing unnoticed.
failed=0
for b in build/bin/bench_*; do
  echo "== $b"
  out=$(QT_QPA_PLATFORM=offscreen "$b" "${args[@]}")
  echo "$out"
  if grep -q 'ERROR OCCURRED' <<<"$out"; then
    grep 'ERROR OCCURRED' <<<"$out" | sed "s|^|bench: $(basename "$b"): |" >&2
    failed=1
  fi
done
exit "$failed"
