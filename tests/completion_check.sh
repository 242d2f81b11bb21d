#!/usr/bin/env bash
# Runs the bash completion functions as bash calls them, on a scratch folder
# of rosters, sheets and a spreadsheet's file, and compares what each
# command line offers.
#   tests/completion_check.sh COMPLETION_SCRIPT
set -uo pipefail

script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch riverside.txt riversidesht.txt rovers.txt hawks.csv notes.md
mkdir league.txt

# shellcheck source=/dev/null
source "$script"

failures=0
# expect FUNCTION "WORDS..." "OFFERED...": the last word is the one being
# completed ("" for a new word); = stands apart, as bash splits it.
expect() {
  local function=$1 line=$2 wanted=$3
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  got=${got% }
  if [[ $got != "$wanted" ]]; then
    echo "completion_check: $function '$line': got '$got', wanted '$wanted'" >&2
    failures=$((failures + 1))
  fi
}

expect _teamsheet "teamsheet " "riverside rovers"
expect _teamsheet "teamsheet ri" "riverside"
expect _teamsheet "teamsheet riverside " "1 2"
expect _teamsheet "teamsheet --seed 7 riverside " "1 2"
expect _teamsheet "teamsheet --formation = 4-3-3 riverside " "1 2"
expect _teamsheet "teamsheet riverside 2 " ""
expect _teamsheet "teamsheet --f" "--formation"
expect _teamsheet "teamsheet --formation 4-" "4-2-4 4-3-3 4-4-2 4-5-1"
expect _teamsheet "teamsheet --formation = 5" "5-2-3 5-3-2 5-4-1"
expect _teamsheet "teamsheet --formation =" "3-4-3 3-5-2 4-2-4 4-3-3 4-4-2 4-5-1 5-2-3 5-3-2 5-4-1"
expect _teamsheet "teamsheet --tactic " "A C D E L N P T"
expect _teamsheet "teamsheet --seed " ""
expect _teamsheet_check "teamsheet-check " "riverside rovers"
expect _teamsheet_check "teamsheet-check --ignore = left" "left-out"
expect _teamsheet_check "teamsheet-check --ignore left-out,empty-sl" "left-out,empty-slot left-out,empty-slots"
expect _teamsheet_check "teamsheet-check --format " "json text"
expect _teamsheet_check "teamsheet-check --colour = n" "never"
expect _teamsheet_check "teamsheet-check --formation = 3-" "3-4-3 3-5-2"
expect _teamsheet_check "teamsheet-check --st" "--strict"
expect _teamsheet_check "teamsheet-check --all " "league.txt"
expect _teamsheet_roster "teamsheet-roster --fix " "hawks.csv riverside rovers"
expect _teamsheet_roster "teamsheet-roster --f" "--fix --force"
expect _teamsheet_roster "teamsheet-roster -o h" "hawks.csv"

# Every program has its function.
for program in teamsheet teamsheet-check teamsheet-roster; do
  complete -p "$program" >/dev/null 2>&1 || {
    echo "completion_check: no completion for $program" >&2
    failures=$((failures + 1))
  }
done
exit $((failures > 0))
