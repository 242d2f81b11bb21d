#!/usr/bin/env bash
# Where each program stands against the least a program of its kind does:
# scripts/bench_bare.cpp, built here, which reads the roster in 4 kB blocks,
# looks at every byte and writes a one-line file, and cp of the same roster.
#   1. instructions of the whole process (callgrind) on the example roster;
#   2. wall time (hyperfine) on the example roster;
#   3. wall time on a roster of about 100 MB against cp and wc -l, and the
#      peak memory of --fix on it and on a roster of one 10 MB line.
# A part whose tool is missing is left out with a word that says so; the
# figures are no test, and nothing here fails for want of a tool.
# Usage: scripts/bench.sh [FOLDER OF THE PROGRAMS]   (default build-release)
set -euo pipefail

root=$(realpath "$(dirname "$0")/..")
programs=$(realpath "${1:-$root/build-release}")
rounds=${BENCH_ROUNDS:-5}
runs=${BENCH_RUNS:-20}
big_mb=${BENCH_BIG_MB:-100}

for program in teamsheet teamsheet-check teamsheet-roster; do
  [ -x "$programs/$program" ] || { echo "bench: no $programs/$program; run make release first" >&2; exit 1; }
done
have() { command -v "$1" >/dev/null 2>&1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/riverside.txt" "$root/examples/league.dat" "$work/"
cd "$work"
export Prompt_To_Finish=0

cxx=${CXX:-c++}
if "$cxx" -O2 -static -o bare "$root/scripts/bench_bare.cpp" 2>/dev/null; then
  bare_kind="static"
elif "$cxx" -O2 -o bare "$root/scripts/bench_bare.cpp"; then
  bare_kind="dynamic: no static C library here"
else
  echo "bench: the bare program does not build with $cxx" >&2
  exit 1
fi
# The sheet that the check reads beside the roster.
"$programs/teamsheet" riverside 2 >/dev/null

# Each case: a label, then the command (word-split; no word has a blank).
labels=("bare read and write" "cp" "teamsheet riverside 2" "teamsheet-check riverside"
        "teamsheet-roster riverside" "teamsheet-roster --fix riverside")
commands=("./bare riverside.txt out.txt" "cp riverside.txt copy.txt"
          "$programs/teamsheet riverside 2" "$programs/teamsheet-check riverside"
          "$programs/teamsheet-roster riverside" "$programs/teamsheet-roster --fix riverside")

echo "The example roster, $(wc -c <riverside.txt) bytes; programs of $programs, bare program $bare_kind"
echo
if have valgrind; then
  echo "Instructions of the whole process (callgrind):"
  printf '  %-36s %12s %8s\n' program instructions "x bare"
  bare_count=
  for i in "${!labels[@]}"; do
    # shellcheck disable=SC2086 # the command's words
    count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null ${commands[$i]} 2>&1 >/dev/null |
      awk '/Collected/ { print $4 }')
    bare_count=${bare_count:-$count}
    awk -v l="${labels[$i]}" -v c="$count" -v b="$bare_count" \
      'BEGIN { printf "  %-36s %12d %8.2f\n", l, c, c / b }'
  done
else
  echo "Instructions: left out, valgrind is not installed (apt-get install valgrind)."
fi
echo

timing=1
if ! have hyperfine; then
  echo "Wall times: left out, hyperfine is not installed (apt-get install hyperfine)."
  timing=0
elif ! have python3; then
  echo "Wall times: left out, python3 is needed to read hyperfine's results."
  timing=0
fi

# hyperfine's medians over alternating rounds, so that a change in the load
# of the machine touches every command alike. Arguments: the reference
# labels for the ratio columns as label:heading, then label=command pairs.
timed() {
  local references=$1
  shift
  local names=() cmds=()
  for pair in "$@"; do
    names+=("${pair%%=*}")
    cmds+=("${pair#*=}")
  done
  for round in $(seq "$rounds"); do
    # -i: a check's or a tidier's findings end it with a status of its own.
    if ! hyperfine -N -i --style none --warmup 2 --runs "$runs" --export-json "round$round.json" \
      "${cmds[@]}" >hyperfine.log 2>&1; then
      cat hyperfine.log >&2
      echo "bench: hyperfine failed" >&2
      return 1
    fi
  done
  python3 - "$rounds" "$references" "${names[@]}" <<'PY'
import json, statistics, sys
rounds, names = int(sys.argv[1]), sys.argv[3:]
references = [r.split(":") for r in sys.argv[2].split(",")]
times = [[] for _ in names]
for r in range(1, rounds + 1):
    with open(f"round{r}.json") as f:
        for i, result in enumerate(json.load(f)["results"]):
            times[i].extend(result["times"])
medians = [statistics.median(t) * 1000 for t in times]
refs = [names.index(label) for label, _ in references]
head = "".join(f" {'x ' + heading:>10}" for _, heading in references)
print(f"  {'program':<36} {'ms':>10}{head}")
for name, median in zip(names, medians):
    ratios = "".join(f" {median / medians[r]:10.2f}" for r in refs)
    print(f"  {name:<36} {median:10.3f}{ratios}")
print(f"  (median of {len(times[0])} runs each)")
PY
}

if [ "$timing" = 1 ]; then
  echo "Wall time on the example roster (hyperfine):"
  pairs=()
  for i in "${!labels[@]}"; do
    pairs+=("${labels[$i]}=${commands[$i]}")
  done
  timed "bare read and write:bare,cp:cp" "${pairs[@]}"
  echo
fi

# A roster as a broken export leaves it: the example's rows again and again,
# past the 50 players a roster holds.
{
  head -n 2 riverside.txt
  rows=$(tail -n +3 riverside.txt)
  size=0
  target=$((big_mb * 1000000))
  block=$(for _ in $(seq 200); do echo "$rows"; done)
  while [ "$size" -lt "$target" ]; do
    echo "$block"
    size=$((size + ${#block} + 1))
  done
} >big.txt
head -c $((10 * 1000000)) /dev/zero | tr '\0' 'x' >long.txt
echo >>long.txt

if [ "$timing" = 1 ]; then
  echo "Wall time on a roster of $(($(wc -c <big.txt) / 1000000)) MB (hyperfine):"
  rounds=1 runs=${BENCH_BIG_RUNS:-5} timed "cp:cp,wc -l:wc -l" \
    "cp=cp big.txt big-copy.txt" "wc -l=wc -l big.txt" \
    "teamsheet big 2=$programs/teamsheet big 2" \
    "teamsheet-check big=$programs/teamsheet-check big" \
    "teamsheet-roster big=$programs/teamsheet-roster big" \
    "teamsheet-roster --fix big=$programs/teamsheet-roster --fix big"
  echo
fi

echo "Peak memory (resident):"
if [ ! -x /usr/bin/time ]; then
  echo "  left out: GNU time is not installed (apt-get install time)"
  exit 0
fi
peak() { # the peak resident memory of the command, in MB
  /usr/bin/time -f %M -o peak.txt "$@" >/dev/null 2>&1 || true
  tail -n 1 peak.txt | awk '{ printf "%.1f", $1 / 1024 }'
}
printf '  %-44s %8s MB\n' "teamsheet-roster --fix, the big roster" "$(peak "$programs/teamsheet-roster" --fix big)"
printf '  %-44s %8s MB\n' "teamsheet-roster --fix, one 10 MB line" "$(peak "$programs/teamsheet-roster" --fix long)"
printf '  %-44s %8s MB\n' "teamsheet-check, the big roster" "$(peak "$programs/teamsheet-check" big)"
printf '  %-44s %8s MB\n' "cp, the big roster" "$(peak cp big.txt big-copy.txt)"
