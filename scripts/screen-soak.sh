#!/usr/bin/env bash
# Runs screen tests over and over, each on its own, while a compile keeps the machine busy: a test
# that waits for what it needs (a window, the focus, the window manager's answer) passes every run;
# one that waits a fixed time fails now and then. Each run is one attempt, without ctest's retry.
#   scripts/screen-soak.sh [-n RUNS] [-j JOBS] [-b BUILD] [--no-load] REGEX...
#     REGEX      ctest name patterns of the tests (e.g. 'ThreePhaseStageScreen\.')
#     -n RUNS    runs of each test in a row (20)
#     -j JOBS    compiles at once for the load (4)
#     -b BUILD   the build folder (build)
#     --no-load  no compile of its own (the machine is loaded otherwise)
# The load compiles the screen tests' sources again and again, output thrown away, without the
# compiler cache. Prints each test's count of passes and failures; the logs of failed runs stay in
# BUILD/screen-soak/. Exits non-zero when any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=20
jobs=4
build=build
load=1
patterns=()
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    -j) jobs="$2"; shift 2 ;;
    -b) build="$2"; shift 2 ;;
    --no-load) load=0; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) patterns+=("$1"); shift ;;
  esac
done
[ ${#patterns[@]} -gt 0 ] || { echo "usage: $0 [-n RUNS] [-j JOBS] [-b BUILD] [--no-load] REGEX..." >&2; exit 2; }
build="$(cd "$build" && pwd)"
logs="$build/screen-soak"
mkdir -p "$logs"

# The tests the patterns name, one ctest name a line.
tests=()
for p in "${patterns[@]}"; do
  while IFS= read -r t; do
    [ -n "$t" ] && tests+=("$t")
  done < <(ctest --test-dir "$build" -N -R "$p" | sed -n 's/^ *Test *#[0-9]*: //p')
done
[ ${#tests[@]} -gt 0 ] || { echo "no test matches ${patterns[*]}" >&2; exit 2; }

loader=""
stop_load() {
  if [ -n "$loader" ]; then
    kill -- "-$loader" 2>/dev/null || true
    wait "$loader" 2>/dev/null || true
  fi
}
trap stop_load EXIT
if [ "$load" = 1 ]; then
  # The compile commands of the screen tests' sources, writing nowhere and past the cache.
  mapfile -t commands < <(ninja -C "$build" -t commands test_screen |
    grep -E ' -c [^ ]*tests/screen/[^ ]*\.cpp' |
    sed -E -e 's#^[^ ]*ccache +##' -e 's# -o [^ ]+# -o /dev/null#' -e 's# -MD -MT [^ ]+ -MF [^ ]+##')
  [ ${#commands[@]} -gt 0 ] || { echo "no compile commands for the load" >&2; exit 2; }
  set -m
  (
    cd "$build"
    while :; do
      for c in "${commands[@]}"; do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
        bash -c "$c" >/dev/null 2>&1 &
      done
    done
  ) &
  loader=$!
  set +m
  echo "load: ${#commands[@]} compiles, $jobs at once (process group $loader)"
fi

failed=0
for t in "${tests[@]}"; do
  pass=0
  fail=0
  for ((i = 1; i <= runs; ++i)); do
    log="$logs/$(echo "$t" | tr -c 'A-Za-z0-9._-' '_')-$i.log"
    if ctest --test-dir "$build" -R "^${t//./\\.}\$" --output-on-failure >"$log" 2>&1 &&
       grep -q '100% tests passed' "$log"; then
      pass=$((pass + 1))
      rm -f "$log"
    else
      fail=$((fail + 1))
    fi
  done
  echo "$t: $pass passed, $fail failed of $runs (load average $(cut -d' ' -f1 /proc/loadavg))"
  [ "$fail" -eq 0 ] || failed=1
done
exit "$failed"
