#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks that the programs, manual
# pages, README and examples land where they belong, and runs the installed
# programs on the example league.
#   tests/install_check.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail

build=$1
source_dir=$2
version=$3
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
same_file share/man/man1/teamsheet.1 man/teamsheet.1
same_file share/man/man1/teamsheet-roster.1 man/teamsheet-roster.1
same_file share/man/man1/teamsheet-check.1 man/teamsheet-check.1
same_file share/doc/teamsheet/README.md README.md
same_file share/doc/teamsheet/examples/riverside.txt examples/riverside.txt
same_file share/doc/teamsheet/examples/league.dat examples/league.dat
for program in teamsheet teamsheet-roster teamsheet-check; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program was not installed"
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

expect "teamsheet --version" "teamsheet $version" "$("$prefix/bin/teamsheet" --version)"
for program in teamsheet-roster teamsheet-check; do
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
if ! sed '2s/^[A-Z]$/D/' "$work/riversidesht.txt" 2>/dev/null | cmp -s - "$fixture"; then
  fail "riversidesht.txt is not tests/fixtures/riversidesht.txt but for the tactic letter:"
  sed '2s/^[A-Z]$/D/' "$work/riversidesht.txt" 2>/dev/null | diff "$fixture" - | sed 's/^/  | /' >&2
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

[ $failures = 0 ]
