#!/usr/bin/env bash
# Installs the missing packages of the given groups of packages.txt.
set -euo pipefail

if ! command -v dpkg-query >/dev/null; then
  echo "This is not Debian: see scripts/packages.txt for what must be installed." >&2
  exit 0
fi

missing=()
for group in "$@"; do
  for package in $(sed -n "s/^$group //p" "$(dirname "$0")/packages.txt"); do
    status=$(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ $status == installed* ]] || missing+=("$package")
  done
done
((${#missing[@]})) || exit 0

as_root=()
((EUID == 0)) || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
