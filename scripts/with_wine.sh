#!/usr/bin/env bash
# Runs a command with a Wine of the project's own, in build/wine, and stops that Wine afterwards.
set -euo pipefail

WINEPREFIX=$(realpath -m "$(dirname "$0")/../build/wine")
# No offer to install .NET or a browser, no menu entries, and no debugger that waits for a click.
WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe,winedbg.exe='
export WINEPREFIX WINEDLLOVERRIDES WINEDEBUG=-all LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

# Started here, Wine's background programs do not hold on to the output of the first test.
mkdir -p "$WINEPREFIX"
trap 'wineserver --kill; wineserver --wait' EXIT
log=$WINEPREFIX.log
{ wineserver --persistent && wine wineboot; } >"$log" 2>&1 || { cat "$log" >&2; exit 1; }

"$@"
