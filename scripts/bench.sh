#!/usr/bin/env bash
# Times a full teamsheet run on the example roster against cp copying the
# same roster, in alternating rounds, and prints both medians and their ratio;
# with valgrind present, also both instruction counts.
set -euo pipefail

program=$(realpath "${1:-build/teamsheet}")
examples=$(realpath "$(dirname "$0")/../examples")
rounds=${BENCH_ROUNDS:-10}
runs=${BENCH_RUNS:-50}

command -v hyperfine >/dev/null || { echo "bench: hyperfine is needed (apt-get install hyperfine)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "bench: python3 is needed to read hyperfine's results" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$examples/riverside.txt" "$examples/league.dat" "$work/"
cd "$work"
export Prompt_To_Finish=0

# Alternate the two commands round by round so that a change in the load of
# the machine touches both alike.
for round in $(seq "$rounds"); do
  hyperfine -N --style none --warmup 5 --runs "$runs" --export-json "round$round.json" \
    "$program riverside 1" "cp riverside.txt copy.txt" >/dev/null
done

python3 - "$rounds" <<'PY'
import json, statistics, sys
rounds = int(sys.argv[1])
times = [[], []]
for r in range(1, rounds + 1):
    with open(f"round{r}.json") as f:
        results = json.load(f)["results"]
    for i in (0, 1):
        times[i].extend(results[i]["times"])
run, cp = (statistics.median(t) * 1000 for t in times)
print(f"teamsheet run: median {run:.3f} ms over {len(times[0])} runs")
print(f"cp of roster:  median {cp:.3f} ms over {len(times[1])} runs")
print(f"wall-time ratio (teamsheet / cp): {run / cp:.3f}")
PY

if command -v valgrind >/dev/null; then
  count() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected/ {print $4}'; }
  run_count=$(count "$program" riverside 1)
  cp_count=$(count cp riverside.txt copy.txt)
  echo "instructions: teamsheet $run_count, cp $cp_count"
  awk -v a="$run_count" -v b="$cp_count" 'BEGIN { printf "instruction ratio (teamsheet / cp): %.3f\n", a / b }'
fi
