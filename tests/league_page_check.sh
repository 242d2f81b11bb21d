#!/usr/bin/env bash
# The league's page as readers see it: teamsheet-league writes the page of a
# small league (a club named <script>, a player named &amp;, a club without
# a sheet), tidy reads it strictly and must find nothing, and headless
# Chromium renders it at a phone's width to a PNG, prints it and dumps its
# DOM: the PNG has the window's size, the print is on A4 pages, and the
# pitch of every club with a sheet is drawn with its eleven.
#   tests/league_page_check.sh BIN_DIR EXAMPLES_DIR
# Exits 77 (a skip) when tidy or chromium is missing, and says which.
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BIN_DIR EXAMPLES_DIR" >&2
  exit 2
fi
bin=$(realpath "$1")
examples=$(realpath "$2")
for tool in tidy chromium; do
  if ! command -v "$tool" >/dev/null; then
    echo "league_page_check: skipped, $tool is not installed (apt-get install $tool)" >&2
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "league_page_check: $*" >&2
  failures=$((failures + 1))
}

league=$work/league
mkdir "$league"
cp "$examples/league.dat" "$league/"
sed 's/^Adams /\&amp; /; s/^Price /<b>Pr"ce /' "$examples/riverside.txt" >"$league/riverside.txt"
cp "$league/riverside.txt" "$league/<script>.txt"
cp "$examples/riverside.txt" "$league/rovers.txt"
printf 'Name,Age,Nat,St,Tk,Ps,Sh\nAdams,29,eng,15,1,1,1\n' >"$league/broken.txt"
clubs_with_sheets=3

(cd "$work" && Prompt_To_Finish=0 "$bin/teamsheet-league" --seed=11 --report=page.html league \
  >"$work/report.txt" 2>&1)
code=$?
[ "$code" = 1 ] || fail "teamsheet-league ended with $code, not 1 (a club without a sheet): $(cat "$work/report.txt")"
page=$work/page.html
if [ ! -s "$page" ]; then
  fail "no page was written"
  exit 1
fi

# tidy says nothing, not even a warning, of a well-formed page.
said=$(tidy -errors -quiet "$page" 2>&1 >/dev/null)
status=$?
[ "$status" = 0 ] && [ -z "$said" ] || fail "tidy (exit $status) finds fault with the page: $said"
grep -q '<script' "$page" && fail "the page holds <script"
grep -q '<b>Pr' "$page" && fail "a player's name stands unescaped in the page"
grep -q '&lt;script&gt;' "$page" || fail "the club <script> is not named escaped"
grep -q '>&amp;amp;<' "$page" || fail "the player &amp; is not named escaped"

# A fresh profile for each start, and a home of its own for what Chromium
# keeps beside it (caches, a certificate store), all in the scratch folder;
# as root Chromium runs only without its sandbox.
chrome() {
  local profile
  profile=$(mktemp -d "$work/profile.XXXXXX")
  local sandbox=()
  [ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
  HOME=$profile XDG_CONFIG_HOME=$profile/config XDG_CACHE_HOME=$profile/cache \
    timeout 120 chromium --headless "${sandbox[@]}" --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" "$@" "file://$page" 2>"$work/chromium.log"
}

# A phone's width, and room enough for the whole page.
width=412
height=4000
chrome --hide-scrollbars --window-size="$width,$height" --screenshot="$work/page.png" >/dev/null
if [ ! -s "$work/page.png" ]; then
  fail "Chromium wrote no screenshot: $(tail -n 3 "$work/chromium.log")"
else
  # The PNG's width and height stand big-endian at bytes 16 and 20.
  size=$(od -An -tu1 -j16 -N8 "$work/page.png" |
    awk '{ printf "%d %d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }')
  [ "$size" = "$width $height" ] || fail "the screenshot is $size, not $width $height"
fi

chrome --no-pdf-header-footer --print-to-pdf="$work/page.pdf" >/dev/null
if [ ! -s "$work/page.pdf" ]; then
  fail "Chromium printed no PDF: $(tail -n 3 "$work/chromium.log")"
else
  # A4 is 595 x 842 points; the letter size would be 612 x 792.
  boxes=$(grep -a -o 'MediaBox \[0 0 [0-9.]* [0-9.]*\]' "$work/page.pdf" | sort -u)
  echo "$boxes" | grep -q 'MediaBox \[0 0 59[45]\.[0-9]* 84[12]\.[0-9]*\]' ||
    fail "the print is not on A4 pages: $boxes"
fi

dom=$(chrome --dump-dom)
pitches=$(grep -o '<svg class="pitch"' <<<"$dom" | wc -l)
[ "$pitches" = "$clubs_with_sheets" ] || fail "Chromium's DOM holds $pitches pitches, not $clubs_with_sheets"
players=$(grep -o '<g class="player' <<<"$dom" | wc -l)
[ "$players" = $((11 * clubs_with_sheets)) ] ||
  fail "Chromium's DOM holds $players players on the pitches, not $((11 * clubs_with_sheets))"
penalty=$(grep -o '<g class="player penalty"' <<<"$dom" | wc -l)
[ "$penalty" = "$clubs_with_sheets" ] || fail "the DOM marks $penalty penalty takers, not $clubs_with_sheets"
grep -q '&lt;script&gt;' <<<"$dom" || fail "the club <script> is not in the DOM as text"

[ $failures = 0 ] && echo "league_page_check: the page is well-formed and renders ($width x $height, A4 print, $pitches pitches)"
[ $failures = 0 ]
