#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ (built by scripts/test-sanitized.sh
# into build-san/fuzz/).  Every target starts from its seed inputs in
# fuzz/corpus/<name>/ plus what earlier runs found (build-san/fuzz-corpus/).
#
#   scripts/fuzz.sh                      every target for 10 minutes
#   scripts/fuzz.sh --seconds 60 ini_file lzrw_block
#   scripts/fuzz.sh --jobs 2             at most two targets at a time
#
# Fails when a target finds a crash, a hang, a leak or a sanitizer report;
# the input is then in build-san/fuzz-artifacts/<name>/ and the report in
# build-san/fuzz-logs/<name>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
jobs=$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))
targets=()
while (($#)); do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

BUILD_DIR="${SAN_BUILD_DIR:-build-san}"
bin="$BUILD_DIR/fuzz"
if [ ! -d "$bin" ]; then
  echo "No fuzz targets in $bin: run scripts/test-sanitized.sh first." >&2
  exit 1
fi
if ((${#targets[@]} == 0)); then
  for f in "$bin"/fuzz_*; do
    if [ -f "$f" ] && [ -x "$f" ]; then targets+=("$(basename "$f" | sed 's/^fuzz_//')"); fi
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$BUILD_DIR/fuzz-logs"

run_one() {
  local name="$1"
  local exe="$bin/fuzz_$name"
  local work="$BUILD_DIR/fuzz-corpus/$name" artifacts="$BUILD_DIR/fuzz-artifacts/$name/"
  local log="$BUILD_DIR/fuzz-logs/$name.log"
  [ -x "$exe" ] || { echo "no target $name" >&2; return 1; }
  mkdir -p "$work" "$artifacts"
  local seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  local TIMEFORMAT="%U %S"
  local cpu rc=0
  # New inputs go to the first folder only: the seeds stay as they are.
  cpu=$( { time "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
             -print_final_stats=1 -artifact_prefix="$artifacts" "$work" "${seeds[@]}" \
             >"$log" 2>&1; } 2>&1 ) || rc=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  local used
  used=$(awk '{printf "%.0f", $1 + $2}' <<<"$cpu")
  if ((rc == 0)); then
    printf '%-18s ok      %6s s CPU  %10s inputs\n' "$name" "$used" "$runs"
  else
    printf '%-18s FAILED  %6s s CPU  (see %s)\n' "$name" "$used" "$log"
    grep -E 'ERROR|runtime error|property failed|Test unit written|SUMMARY' "$log" | head -8 | sed 's/^/    /'
    return 1
  fi
}

failed=0
running=0
for t in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
