#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks that the programs, manual
# pages, README, licence, changelog and examples land where they belong,
# runs the installed programs on the example league, then removes it all
# again with the build's uninstall target and finds no file left.
#   tests/install_check.sh BUILD_DIR SOURCE_DIR VERSION PROGRAM...
# Every page of SOURCE_DIR/man/ must be installed, compressed.
set -uo pipefail

build=$1
source_dir=$2
version=$3
shift 3
programs=("$@")
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

failures=0
fail() {
  echo "install_check: $*" >&2
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install failed"
  exit 1
fi

same_file() { # installed path, source path
  if [ ! -f "$prefix/$1" ]; then
    fail "$1 was not installed"
  elif ! cmp -s "$prefix/$1" "$source_dir/$2"; then
    fail "$1 differs from $2"
  fi
}
same_gzip_file() { # installed path, source path: gzip -9n of the source
  if [ ! -f "$prefix/$1" ]; then
    fail "$1 was not installed"
  elif ! gzip -dc "$prefix/$1" | cmp -s - "$source_dir/$2"; then
    fail "$1 does not unpack to $2"
  elif ! gzip -9nc "$source_dir/$2" | cmp -s - "$prefix/$1"; then
    fail "$1 is not compressed by gzip -9n"
  fi
}
for page in "$source_dir"/man/*.1; do
  name=$(basename "$page")
  same_gzip_file "share/man/man1/$name.gz" "man/$name"
done
same_file share/doc/teamsheet/README.md README.md
same_gzip_file share/doc/teamsheet/changelog.gz NEWS.md
same_file share/doc/teamsheet/examples/riverside.txt examples/riverside.txt
same_file share/doc/teamsheet/examples/league.dat examples/league.dat
# The copyright file holds LICENSE's terms in its own form: indented by a
# blank, an empty line written as " .".
copyright=$prefix/share/doc/teamsheet/copyright
terms=$(awk '/^License: Expat$/ { text = ""; next }
             { sub(/^ /, ""); if ($0 == ".") $0 = ""; text = text $0 "\n" }
             END { printf "%s", text }' "$copyright" 2>/dev/null)
if ! grep -q '^Copyright: 2026 the teamsheet authors$' "$copyright" ||
   [ "$terms" != "$(tail -n +5 "$source_dir/LICENSE")" ]; then
  fail "share/doc/teamsheet/copyright does not hold the copyright and terms of LICENSE"
fi
for program in "${programs[@]}"; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program was not installed"
done
# What only the Debian package holds stays out of a plain install.
for debian_only in share/doc/teamsheet/changelog.Debian.gz share/lintian; do
  [ ! -e "$prefix/$debian_only" ] || fail "$debian_only was installed"
done
[ $failures = 0 ] || exit 1

expect() { # what, expected text, actual text
  if [ "$2" != "$3" ]; then
    fail "$1: expected"
    printf '%s\n' "$2" | sed 's/^/  | /' >&2
    echo "install_check: got" >&2
    printf '%s\n' "$3" | sed 's/^/  | /' >&2
  fi
}

expect "teamsheet --version" "teamsheet $version" "$("$prefix/bin/teamsheet" --version | head -n 1)"
for program in teamsheet-roster teamsheet-check teamsheet-league; do
  expect "$program --version" "$program $version" "$("$prefix/bin/$program" --version | head -n 1)"
done

# The installed examples make a sheet; only its tactic letter is the clock's.
cp "$prefix/share/doc/teamsheet/examples/riverside.txt" \
   "$prefix/share/doc/teamsheet/examples/league.dat" "$work/"
out=$(cd "$work" && env -i Prompt_To_Finish=0 "$prefix/bin/teamsheet" riverside 1)
code=$?
expect "teamsheet riverside 1: exit code" 0 "$code"
expect "teamsheet riverside 1: output" "riversidesht.txt created successfully" "$out"
# It is the worked example's sheet, whose tactic letter is D.
fixture=$source_dir/tests/fixtures/riversidesht.txt
if ! sed '2s/^[NPCADL]$/D/' "$work/riversidesht.txt" 2>/dev/null | cmp -s - "$fixture"; then
  fail "riversidesht.txt is not tests/fixtures/riversidesht.txt but for the tactic letter:"
  sed '2s/^[NPCADL]$/D/' "$work/riversidesht.txt" 2>/dev/null | diff "$fixture" - | sed 's/^/  | /' >&2
fi

# The example roster is in the canonical layout already.
if ! (cd "$work" && "$prefix/bin/teamsheet-roster" riverside) | cmp -s - "$work/riverside.txt"; then
  fail "teamsheet-roster riverside does not give the example roster back"
fi

# The example league has nothing to mend: notes at most, and exit status 0.
report=$(cd "$work" && env -i "$prefix/bin/teamsheet-check" riverside)
code=$?
expect "teamsheet-check riverside: exit code" 0 "$code"
if printf '%s\n' "$report" | grep -q ': error: \|: warning: '; then
  fail "teamsheet-check riverside reports an error or a warning: $report"
fi

# Uninstalling leaves no file behind, nor a folder of the project's own.
if ! cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1; then
  cat "$work/uninstall.log" >&2
  fail "the uninstall target failed"
fi
left=$(cd "$prefix" && find . ! -type d -o -name '*teamsheet*')
expect "what uninstall left in the prefix" "" "$left"

[ $failures = 0 ]
