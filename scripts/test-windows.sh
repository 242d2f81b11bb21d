#!/usr/bin/env bash
# Runs the end-to-end and bad-input cases of the Linux build's suite against
# the Windows programs under Wine, then checks that every Windows program
# gives the bytes of its Linux twin with CR LF line ends: the --version of
# each, and teamsheet-roster.exe's tidied example roster.
#   scripts/test-windows.sh LINUX_BUILD WINDOWS_BUILD [JOBS]
# LINUX_BUILD and WINDOWS_BUILD are the folders of the default and windows
# presets, which the windows test preset joins.
# WINE64 names Wine's loader; Debian's wine64 keeps it outside PATH. The
# Wine prefix lives in WINDOWS_BUILD/wineprefix and is made once (that takes
# half a minute); a persistent wineserver saves each case the seconds of a
# cold Wine start.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 LINUX_BUILD WINDOWS_BUILD [JOBS]" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
linux=$1
windows=$2
jobs=${3:-$(nproc 2>/dev/null || echo 2)}

wine64=${WINE64:-$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -n 1)}
wine64=${wine64:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
if [ ! -x "$wine64" ]; then
  echo "test-windows: Wine's wine64 is not installed (apt-get install wine64)" >&2
  exit 2
fi
wineserver=$(dirname "$wine64")/wineserver
unset DISPLAY
export WINEPREFIX=$(realpath "$windows")/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine64" wineboot -i && "$wineserver" -w || exit 1
fi
"$wineserver" -p 2>/dev/null # already running is fine
trap '"$wineserver" -k 2>/dev/null' EXIT

status=0
# Windows knows no SIGXFSZ: there a write past a limit fails as on a full
# disk, which is what the cases of a file size limit look for. Wine itself
# runs on Linux, so it is started with the signal ignored. Wine on a busy
# machine now and then fails to start a program at all (exit code 1, not a
# byte written); a case that fails is run once more, and fails for good
# only when it fails again.
TEAMSHEET_TEST_WRAPPER="env --ignore-signal=XFSZ $wine64" \
  ctest --preset windows -j "$jobs" --repeat until-pass:2 || status=1

# PROGRAM ARGUMENT...: the Windows program must write what the Linux one
# does, each line ended by CR LF (the x keeps trailing line ends counted).
same_output() {
  local program=$1 expected actual
  shift
  expected=$("$linux/$program" "$@" | sed 's/$/\r/'; echo x)
  actual=$("$wine64" "$windows/$program.exe" "$@"; echo x)
  if [ "$expected" != "$actual" ]; then
    echo "test-windows: $program.exe $* differs from the Linux build's with CR LF" >&2
    status=1
  fi
}
for exe in "$windows"/*.exe; do
  same_output "$(basename "$exe" .exe)" --version
done
same_output teamsheet-roster examples/riverside
exit $status
