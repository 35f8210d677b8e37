#!/usr/bin/env bash
# The DLL in $1 exports exactly the functions that the header in $2 declares, and imports only from
# Windows itself. $3 is the objdump to use.
set -euo pipefail
tables=$("$3" -p "$1")

diff <(sed -n 's/^RADIDA_API [^(]* \(\w*\)(.*/\1/p' "$2" | sort) \
  <(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[.*\] //p' <<<"$tables" | sort)
diff <(printf '%s\n' KERNEL32.dll msvcrt.dll) <(sed -n 's/^\tDLL Name: //p' <<<"$tables" | sort)
