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
case $option in
  1 | 2) ;;
  *) echo "league.sh: OPTION is 1 or 2, not '$option'" >&2; exit 2 ;;
esac
case $seed in
  '' | *[!0-9]*) echo "league.sh: FIRST_SEED is a whole number, not '$seed'" >&2; exit 2 ;;
esac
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
unwritten=" "
for club in "$@"; do
  echo "$club: teamsheet --seed $seed \"$club\" $option"
  # Standard input from /dev/null: a run never reads the script's input.
  if teamsheet --seed "$seed" "$club" "$option" </dev/null; then
    written=$((written + 1))
  else
    echo # a failed run's message may end without a line end
    unwritten="$unwritten$club "
  fi
  seed=$(((seed + 1) % 4294967296))
done

# The summary on standard error comes after the report it sums up.
report=$(teamsheet-check --all </dev/null 2>&1)
checked=$?
[ -n "$report" ] && printf '%s\n' "$report"

# A club has an error when its sheet could not be written, or when a line of
# the report about its roster or its sheet says so.
with_errors=0
for club in "$@"; do
  case $unwritten in
    *" $club "*) with_errors=$((with_errors + 1)); continue ;;
  esac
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
league=
if printf '%s\n' "$report" | grep -q '^league\.dat:[0-9]*:* error: '; then
  league=", league.dat has errors"
fi
echo "league: $written $sheets written, $with_errors $clubs with errors$league"
[ "$with_errors" = 0 ] && [ "$checked" = 0 ]
