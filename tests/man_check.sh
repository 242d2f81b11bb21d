#!/usr/bin/env bash
# Renders each manual page with the warnings of man and groff on and fails on
# any warning, or when a page's title line does not carry the version.
#   tests/man_check.sh VERSION PAGE...
# Exits 77 (a skip) when neither man nor groff is installed.
set -uo pipefail

version=$1
shift
have_man=0
have_groff=0
command -v man >/dev/null && have_man=1
command -v groff >/dev/null && have_groff=1
if [ $have_man = 0 ] && [ $have_groff = 0 ]; then
  echo "man_check: neither man nor groff is installed" >&2
  exit 77
fi

status=0
for page in "$@"; do
  if ! grep -q "^\.TH .* \"teamsheet $version\" " "$page"; then
    echo "$page: the .TH line does not name teamsheet $version" >&2
    status=1
  fi
  if [ $have_man = 1 ]; then
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
      printf '%s: man warns:\n%s\n' "$page" "$warnings" >&2
      status=1
    fi
  fi
  if [ $have_groff = 1 ]; then
    warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
    if [ -n "$warnings" ]; then
      printf '%s: groff warns:\n%s\n' "$page" "$warnings" >&2
      status=1
    fi
  fi
done
exit $status
