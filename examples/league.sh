#!/bin/sh
# Makes the team sheet of every club in this folder and checks them all.
#   sh league.sh [OPTION [FIRST_SEED]]
# Run it in the league's folder, which holds league.dat and one roster
# NAME.txt a club; teamsheet and teamsheet-check must be on PATH. OPTION is
# teamsheet's: 1 plays 4-4-2, 2 (the default) draws the formation too.
# Each club gets a seed of its own, FIRST_SEED (by default the clock's
# second) for the first club in name order and one more for each next, so
# that clubs of the same roster get different draws; the seed of each club
# is printed, and `teamsheet --seed SEED NAME OPTION` makes that sheet again.
# One teamsheet-check --all call then checks every roster with the sheet
# just written. The last line counts the sheets written and the clubs with
# errors; the exit status is 1 when any club has one or could not be
# checked, else 0.
option=${1:-2}
seed=${2:-$(date +%s)}
export Prompt_To_Finish=0 # no run waits for Enter

set --
for roster in *.txt; do
  case $roster in
    '*.txt') continue ;;  # no roster at all
    *sht.txt) continue ;; # a team sheet, not a roster
    README.txt | NEWS.txt | LICENSE.txt) continue ;; # the download's documents
  esac
  set -- "$@" "${roster%.txt}"
done

written=0
for club in "$@"; do
  echo "$club: teamsheet --seed $seed $club $option"
  # Standard input from /dev/null: a run never reads the script's input.
  if teamsheet --seed "$seed" "$club" "$option" </dev/null; then
    written=$((written + 1))
  fi
  seed=$(((seed + 1) % 4294967296))
done

report=$(teamsheet-check --all </dev/null)
checked=$?
[ -n "$report" ] && printf '%s\n' "$report"

# A club has an error when a line of the report about its roster or its
# sheet says so.
with_errors=0
for club in "$@"; do
  if printf '%s\n' "$report" | awk -v roster="$club.txt:" -v sheet="${club}sht.txt:" '
      (index($0, roster) == 1 || index($0, sheet) == 1) && index($0, ": error: ") { found = 1 }
      END { exit !found }'; then
    with_errors=$((with_errors + 1))
  fi
done

sheets=sheets
[ "$written" = 1 ] && sheets=sheet
clubs=clubs
[ "$with_errors" = 1 ] && clubs=club
echo "league: $written $sheets written, $with_errors $clubs with errors"
[ "$with_errors" = 0 ] && [ "$checked" = 0 ]
