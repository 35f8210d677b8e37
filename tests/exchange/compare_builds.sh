#!/usr/bin/env bash
# Compares the native build in $1 with the Windows build in $2, on the spectra of the file $3.
set -euo pipefail
native=$1 windows=$2 spectra=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

under_wine() { wine "$windows/$1.exe" "${@:2}" | tr -d '\r'; }

# Line ends and how long the library took to make are all that may differ.
timeless() { tr -d '\r' | sed 's/added in [0-9]* s\./added in some seconds./'; }
"$native/examples/search_demo" 2>progress | timeless >expected
under_wine search_demo 2>progress | timeless | diff expected -

# Whichever build takes a turn with the library, each turn must find the same in it.
on_linux() { "$native/tests/exchange/exchange_host" library "$spectra"; }
on_windows() { under_wine exchange_host library "$spectra"; }
take_turns() {
  rm -rf library
  for turn in "$@"; do $turn; done
}
take_turns on_linux on_linux on_linux >expected
take_turns on_linux on_windows on_linux | diff expected -
take_turns on_windows on_linux on_windows | diff expected -
