#!/usr/bin/env bash
# Runs every window test program of a build many times, several at once, to show that none of
# them fails or hangs now and then on a busy machine. A run that outlives its time limit is
# killed and counted as a hang. Exits non-zero when any run failed or hung.
#
#   scripts/repeat-window-tests.sh [-n RUNS] [-k AT_ONCE] [-t SECONDS] BUILD_DIR
#
#   -n  runs of each program (default 50)
#   -k  runs at the same time (default 8)
#   -t  time limit of one run in seconds (default 45)
#
# The logs of the runs that failed or hung are kept in BUILD_DIR/repeat-window-tests/.
set -euo pipefail

runs=50
at_once=8
limit=45
usage() {
  sed -n '6,11s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
while getopts "n:k:t:h" opt; do
  case "$opt" in
    n) runs=$OPTARG ;;
    k) at_once=$OPTARG ;;
    t) limit=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || usage
for n in "$runs" "$at_once" "$limit"; do
  [[ "$n" =~ ^[1-9][0-9]*$ ]] || { echo "not a positive number: $n" >&2; usage; }
done

[ -d "$1" ] || { echo "no build directory $1" >&2; exit 2; }
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# The window test programs are the ones built from tests/gui/*_test.cpp.
programs=()
for source in "$source_dir"/tests/gui/*_test.cpp; do
  name=$(basename "$source" .cpp)
  program="$build/tests/$name"
  if [ ! -x "$program" ]; then
    echo "missing $program: build the window tests first" >&2
    exit 2
  fi
  programs+=("$program")
done

logs="$build/repeat-window-tests"
rm -rf "$logs"
mkdir -p "$logs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# One run: the program's output goes to its own log, and a line "name run result seconds" to
# standard output. timeout answers 124 when the limit ran out; -k kills a run that ignores the
# first signal (137).
# shellcheck disable=SC2317  # called through xargs below
run_once() {
  local program=$1 run=$2
  local name log start rc result
  name=$(basename "$program")
  log="$REPEAT_LOGS/$name.$run.log"
  start=$EPOCHREALTIME
  rc=0
  (cd "$(dirname "$program")" && timeout -k 5 "$REPEAT_LIMIT" "$program" >"$log" 2>&1) || rc=$?
  case "$rc" in
    0) result=pass ;;
    124 | 137) result=hang ;;
    *) result="fail($rc)" ;;
  esac
  [ "$result" = pass ] && rm -f "$log"
  awk -v n="$name" -v r="$run" -v x="$result" -v a="$start" -v b="$EPOCHREALTIME" \
    'BEGIN { printf "%s %s %s %.1f\n", n, r, x, b - a }'
}
export -f run_once

# Round by round, so that the programs are mixed among the runs that go at the same time.
export REPEAT_LOGS=$logs REPEAT_LIMIT=$limit
results="$logs/results.txt"
# shellcheck disable=SC2016  # the arguments expand in the shell that xargs starts
for ((r = 1; r <= runs; r++)); do
  for p in "${programs[@]}"; do printf '%s %s\n' "$p" "$r"; done
done | xargs -P "$at_once" -n 2 bash -c 'run_once "$1" "$2"' _ >"$results" || true

status=0
printf '%-24s %6s %6s %6s %8s\n' program passed failed hung slowest
for p in "${programs[@]}"; do
  name=$(basename "$p")
  passed=$(awk -v n="$name" '$1 == n && $3 == "pass"' "$results" | wc -l)
  hung=$(awk -v n="$name" '$1 == n && $3 == "hang"' "$results" | wc -l)
  failed=$(awk -v n="$name" '$1 == n && $3 ~ /^fail/' "$results" | wc -l)
  slowest=$(awk -v n="$name" '$1 == n && $4 > m { m = $4 } END { printf "%.1fs", m }' "$results")
  printf '%-24s %6d %6d %6d %8s\n' "$name" "$passed" "$failed" "$hung" "$slowest"
  if [ "$passed" -ne "$runs" ]; then
    status=1
  fi
done

if [ "$status" -ne 0 ]; then
  echo
  echo "Runs that did not pass (logs in $logs):"
  awk '$3 != "pass"' "$results" | sort
  given=$(wc -l <"$results")
  if [ "$given" -ne $((${#programs[@]} * runs)) ]; then
    echo "$((${#programs[@]} * runs - given)) runs gave no result"
  fi
  for log in "$logs"/*.log; do
    [ -e "$log" ] || continue
    echo
    echo "== $(basename "$log" .log), last lines:"
    tail -n 15 "$log"
  done
else
  echo
  echo "${#programs[@]} programs, $runs runs each, $at_once at a time: all passed"
fi
exit "$status"
