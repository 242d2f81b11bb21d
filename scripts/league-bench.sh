#!/usr/bin/env bash
# Times teamsheet-league over a league of CLUBS clubs (1,000 by default, each
# a copy of the example roster) against what it replaces: one teamsheet run
# a club and one teamsheet-check --all, and shows its peak memory over
# leagues of 10, 100 and CLUBS clubs, which must not grow with the clubs.
#   scripts/league-bench.sh [BUILD_DIR]
# BENCH_CLUBS sets CLUBS; GNU time (Debian's `time`) measures the memory.
set -euo pipefail

build=$(realpath "${1:-build}")
examples=$(realpath "$(dirname "$0")/../examples")
clubs=${BENCH_CLUBS:-1000}
for program in teamsheet teamsheet-check teamsheet-league; do
  [ -x "$build/$program" ] || { echo "league-bench: $build/$program is not built" >&2; exit 1; }
done
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || { echo "league-bench: GNU time is needed (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export Prompt_To_Finish=0

# A league of $1 clubs in the folder $2.
make_league() {
  mkdir -p "$2"
  cp "$examples/league.dat" "$2/"
  for i in $(seq -w 1 "$1"); do
    cp "$examples/riverside.txt" "$2/club$i.txt"
  done
}

seconds() { date +%s.%N; }

make_league "$clubs" "$work/league"
cd "$work/league"

start=$(seconds)
"$build/teamsheet-league" --seed=1 >/dev/null
league_time=$(awk -v a="$(seconds)" -v b="$start" 'BEGIN { print a - b }')

start=$(seconds)
seed=1
for roster in club*.txt; do
  case $roster in *sht.txt) continue ;; esac
  "$build/teamsheet" --seed "$seed" "${roster%.txt}" 2 >/dev/null
  seed=$((seed + 1))
done
"$build/teamsheet-check" --all >/dev/null 2>&1 || true
runs_time=$(awk -v a="$(seconds)" -v b="$start" 'BEGIN { print a - b }')

echo "league of $clubs clubs:"
printf '  teamsheet-league:                         %8.3f s\n' "$league_time"
printf '  %d teamsheet runs + teamsheet-check --all: %8.3f s\n' "$clubs" "$runs_time"
awk -v a="$league_time" -v b="$runs_time" 'BEGIN { printf "  ratio (league / runs):                    %8.3f\n", a / b }'

echo "peak memory of teamsheet-league, with its page:"
for n in 10 100 "$clubs"; do
  make_league "$n" "$work/memory$n"
  kilobytes=$("$gnu_time" -f %M "$build/teamsheet-league" --seed=1 --report="$work/memory$n.html" \
    "$work/memory$n" 2>&1 >/dev/null | tail -n 1)
  printf '  %5d clubs: %6d KiB\n' "$n" "$kilobytes"
done
