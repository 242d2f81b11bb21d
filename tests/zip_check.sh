#!/usr/bin/env bash
# Unpacks the Windows .zip and checks that it holds exactly the programs,
# README.txt (the players' guide), NEWS.txt, LICENSE.txt, the whole README
# and a text rendering of every page of man/ in manual/, and the examples,
# and that every text file in it ends each line with CR LF and says what its
# source says.
#   tests/zip_check.sh ZIP SOURCE_DIR
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 ZIP SOURCE_DIR" >&2
  exit 2
fi
zip=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "zip_check: $*" >&2
  failures=$((failures + 1))
}

# cmake -E tar reads a .zip as well, so no unzip is needed.
if ! (cd "$work" && cmake -E tar xf "$zip"); then
  fail "cannot unpack $zip"
  exit 1
fi
top=$(basename "$zip" .zip)
if [ ! -d "$work/$top" ]; then
  fail "$zip does not hold the folder $top"
  exit 1
fi
cd "$work/$top" || exit 1

expected=(teamsheet.exe teamsheet-roster.exe teamsheet-check.exe teamsheet-league.exe README.txt
  NEWS.txt LICENSE.txt
  manual/README.txt)
for page in "$source_dir"/man/*.1; do
  expected+=("manual/$(basename "$page" .1).txt")
done
windows_examples=()
for example in "$source_dir"/examples/*; do
  windows_examples+=("$(basename "$example")")
done
for example in "${windows_examples[@]}"; do
  expected+=("examples/$example")
done
want=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
have=$(find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$want" != "$have" ]; then
  fail "the files differ from those expected (< expected, > in the zip):"
  diff <(echo "$want") <(echo "$have") | grep '^[<>]' >&2
fi

# Every line ends with CR LF: as many CRs as lines, each before its LF, and
# the last line ended too.
crlf_text() { # file
  local lines ended carriage_returns
  lines=$(wc -l <"$1")
  ended=$(grep -c $'\r$' "$1")
  carriage_returns=$(tr -cd '\r' <"$1" | wc -c)
  [ -s "$1" ] && [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ] &&
    [ "$lines" = "$ended" ] && [ "$lines" = "$carriage_returns" ]
}
# The file with CR LF taken back to LF.
unix_text() { sed 's/\r$//' "$1"; }

for file in "${expected[@]}"; do
  case $file in *.exe) continue ;; esac
  [ -f "$file" ] || continue
  crlf_text "$file" || fail "$file does not end every line with CR LF"
done

same_text() { # file in the zip, its source
  [ -f "$1" ] || return
  unix_text "$1" | cmp -s - "$source_dir/$2" || fail "$1 is not $2 with CR LF"
}
same_text NEWS.txt NEWS.md
same_text LICENSE.txt LICENSE
for example in "${windows_examples[@]}"; do
  same_text "examples/$example" "examples/$example"
done
same_text manual/README.txt README.md
same_text README.txt packaging/windows-readme.txt
# README.txt is the players' guide, which names what they need and nothing of
# building the programs.
if [ -f README.txt ]; then
  head -n 1 README.txt | grep -q '^teamsheet for Windows' || fail "README.txt does not open as the Windows guide"
  for topic in 'Press Enter' 'drag' league.dat teamsheet-check teamsheet-league league.html 'manual\README.txt'; do
    grep -qF "$topic" README.txt || fail "README.txt does not speak of $topic"
  done
  for builder in apt-get 'make test' 'make windows' cmake fuzz; do
    grep -qF "$builder" README.txt && fail "README.txt speaks of $builder"
  done
fi
# A manual page as plain text: its title line, and no formatting left over.
for page in "$source_dir"/man/*.1; do
  name=$(basename "$page" .1)
  text=manual/$name.txt
  [ -f "$text" ] || continue
  upper=$(echo "$name" | tr '[:lower:]' '[:upper:]')
  head -n 1 "$text" | grep -q "^$upper(1) " || fail "$text does not open with the title $upper(1)"
  if grep -q $'\b\|\033\|^\\.[A-Z][A-Z] ' "$text"; then
    fail "$text holds overstrikes, escape sequences or roff requests"
  fi
done

[ $failures = 0 ] && echo "zip_check: $(basename "$zip"): ${#expected[@]} files, text with CR LF"
[ $failures = 0 ]
