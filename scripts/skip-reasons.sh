#!/bin/sh
# Prints why each test that did not run was skipped, from the last ctest
# log of the build folder $1: one line "NAME: REASON" a test.
#   scripts/skip-reasons.sh build
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $3 }
  skipped { if (reason == "") reason = $0; if (/^\[  SKIPPED \]/) { skipped = 0 } }
  / Skipped$/ && /^[^ ]+:[0-9]+: Skipped$/ { skipped = 1; reason = "" }
  /^\[  SKIPPED \]/ && name != "" && !(name in told) {
    told[name] = 1
    if (reason == "" || reason ~ /^\[  SKIPPED \]/) reason = "no reason given"
    printf "  %s: %s\n", name, reason
    reason = ""
  }
' "$log" | sort | {
  lines=$(cat)
  if [ -n "$lines" ]; then
    echo "Why the tests above that did not run were skipped:"
    printf '%s\n' "$lines"
  fi
}
