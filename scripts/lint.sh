#!/usr/bin/env bash
# Checks the layers, the format and clang-tidy's findings. Needs a configured build/release.
# With --fix-format it only formats.
set -euo pipefail
cd "$(dirname "$0")/.."

sources() { git ls-files --cached --others --exclude-standard -- "$@"; }

if [[ ${1:-} == --fix-format ]]; then
  sources '*.c' '*.cpp' '*.h' | xargs clang-format-16 -i
  exit
fi

scripts/check_layers.py
sources '*.c' '*.cpp' '*.h' | xargs clang-format-16 --dry-run --Werror
sources 'src/*.cpp' | grep -v /windows/ |
  xargs -P "$(nproc)" -n 4 clang-tidy-16 -p build/release --quiet 2> >(grep -v ' generated\.$' >&2)
