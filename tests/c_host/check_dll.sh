#!/usr/bin/env bash
# Checks with the objdump $1 that the DLL $2 exports what the header $3 declares, no more and no
# less, and that it imports only from Windows itself.
set -euo pipefail
tables=$("$1" -p "$2")

diff <(sed -n 's/^RADIDA_API [^(]* \(\w*\)(.*/\1/p' "$3" | sort) \
  <(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[.*\] //p' <<<"$tables" | sort)
diff <(printf '%s\n' KERNEL32.dll msvcrt.dll) <(sed -n 's/^\tDLL Name: //p' <<<"$tables" | sort)
