#!/usr/bin/env bash
# The library in $1 exports exactly the functions that the header in $2 declares.
set -euo pipefail
diff <(sed -n 's/^RADIDA_API [a-z0-9_]* \([A-Za-z0-9_]*\)(.*/\1/p' "$2" | sort) \
  <(nm --dynamic --defined-only --format=just-symbols "$1" | sort)
