#!/usr/bin/env bash
# Checks the C++ sources under src/, tests/ and fuzz/: clang-format must find
# every file formatted, and clang-tidy must find nothing to warn about.
#   scripts/lint.sh BUILD_DIR [JOBS]
# BUILD_DIR holds the compile_commands.json that clang-tidy reads; the files
# run through clang-tidy in JOBS parallel processes (default: every core).
# CLANG_FORMAT and CLANG_TIDY name other versions of the two tools.
set -uo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [JOBS]" >&2
  exit 2
fi
build=$1
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
cd "$(dirname "$0")/.."

pick() { # the first of the commands that is installed
  for tool in "$@"; do
    if command -v "$tool" >/dev/null; then
      echo "$tool"
      return
    fi
  done
  echo "lint: none of $* is installed" >&2
  exit 2
}
format=${CLANG_FORMAT:-$(pick clang-format-14 clang-format)} || exit 2
tidy=${CLANG_TIDY:-$(pick clang-tidy-14 clang-tidy)} || exit 2
if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint: $build/compile_commands.json is missing; configure $build first" >&2
  exit 2
fi

mapfile -t sources < <(find src tests fuzz -name '*.cpp' -o -name '*.h' | sort)
# The largest files first, so that the longest runs do not start last.
mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$' | xargs ls -S)

status=0
if ! "$format" --dry-run -Werror "${sources[@]}"; then
  echo "lint: clang-format would change the files above; run $format -i on them" >&2
  status=1
fi
# Headers are checked inside the files that include them (HeaderFilterRegex).
# clang-tidy's count of the warnings it suppressed is left out of the output.
if ! printf '%s\n' "${units[@]}" |
     xargs -P "$jobs" -n 1 "$tidy" -p "$build" --quiet --warnings-as-errors='*' \
       2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2); then
  echo "lint: clang-tidy found the problems above" >&2
  status=1
fi
[ $status = 0 ] && echo "lint: ${#sources[@]} files formatted, ${#units[@]} files clang-tidy clean"
exit $status
