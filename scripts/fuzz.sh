#!/usr/bin/env bash
# Runs fuzz targets for a bounded time each and fails when any of them finds
# a crash, a leak, a hang or a broken property.
#   scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]
# Each target grows a scratch corpus in BUILD_DIR/fuzz-corpus/TARGET and
# reads the committed seeds in fuzz/corpus/TARGET without changing them.
# Failing inputs land in BUILD_DIR/fuzz-artifacts/TARGET/, logs in
# BUILD_DIR/fuzz-logs/.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
build=$1
seconds=$2
shift 2
targets=("$@")
# Without names, every target that fuzz/CMakeLists.txt builds.
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzz/fuzz_*; do
    [ -x "$program" ] && [ -f "$program" ] && targets+=("${program##*/fuzz_}")
  done
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# Longest input per target: a roster of 50 players with room for long lines,
# a league.dat of several over-long lines, a number with plenty of digits;
# for the checks, a roster of 50 players of every column with its sheet.
max_len_of() {
  case $1 in
    decimal) echo 128 ;;
    league) echo 4096 ;;
    check) echo 20000 ;;
    *) echo 8192 ;;
  esac
}

status=0
mkdir -p "$build/fuzz-logs"
for target in "${targets[@]}"; do
  program=$build/fuzz/fuzz_$target
  if [ ! -x "$program" ]; then
    echo "fuzz: $program is missing" >&2
    status=1
    continue
  fi
  scratch=$build/fuzz-corpus/$target
  artifacts=$build/fuzz-artifacts/$target
  log=$build/fuzz-logs/$target.log
  mkdir -p "$scratch" "$artifacts"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len_of "$target")"
        -artifact_prefix="$artifacts/" -print_final_stats=1)
  [ -f "$source_dir/fuzz/$target.dict" ] && args+=(-dict="$source_dir/fuzz/$target.dict")
  if "$program" "${args[@]}" "$scratch" "$source_dir/fuzz/corpus/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "fuzz_$target: ${runs:-?} runs in ${seconds} s, $cov, no failure"
  else
    echo "fuzz_$target: FAILED; see $log and $artifacts/" >&2
    grep -E '^(SUMMARY|==[0-9]+==ERROR|[a-z]+: )' "$log" | head -5 >&2
    status=1
  fi
done
exit $status
