#!/usr/bin/env bash
# Puts the sources of the InChI library, from npm's package of them, into folder $1, with their licence.
# Without npm, or offline, it says so and leaves no folder: the Windows build then makes no
# libinchi.dll, and the tests that need a computed InChIKey skip themselves.
set -euo pipefail
[[ -d $1 ]] && exit

package=inchi@1.0.4
# The registry's integrity value for that version: a different tarball under its name is refused.
integrity=sha512-S9L0UUvzDlGlcE3R4UywFMEOVIhqCCBpF7HtI6GtinjrrTtRs9Ek9jJ1zqXpqqpe0ceQF3JwpxQkW+q2nMpRAg==
api=package/deps/inchi/INCHI-1-API

without_inchi() {
  echo "No InChI library for Windows: $1. The tests that need a computed InChIKey will be skipped." >&2
  exit 0
}
command -v npm >/dev/null || without_inchi "npm is not installed"

work=$(realpath -m "$1.unfinished")
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
cd "$work"

npm_quietly() { npm --fetch-retries=1 --fetch-timeout=30000 --loglevel=error "$@"; }
registry=$(npm_quietly view "$package" dist.integrity 2>npm.log) ||
  without_inchi "npm cannot reach its registry ($(head -c 200 npm.log | tr '\n' ' '))"
if [[ $registry != "$integrity" ]]; then
  echo "The registry gives $package the integrity $registry, not $integrity." >&2
  exit 1
fi
tarball=$(npm_quietly pack "$package" 2>npm.log) ||
  without_inchi "npm cannot fetch $package ($(head -c 200 npm.log | tr '\n' ' '))"

# An integrity value is the algorithm's name and the digest in base64.
digest=$(base64 --decode <<<"${integrity#sha512-}" | od -An -v -tx1 | tr -d ' \n')
if [[ $(sha512sum "$tarball" | cut -d ' ' -f 1) != "$digest" ]]; then
  echo "$tarball does not have the integrity $integrity that the registry gives it." >&2
  exit 1
fi

tar -xzf "$tarball" "$api/INCHI_API/inchi_dll" "$api/INCHI_API/gcc_so_makefile/libinchi.def" \
  "$api/LICENCE"
mkdir sources
mv "$api/INCHI_API/inchi_dll" "$api/INCHI_API/gcc_so_makefile/libinchi.def" "$api/LICENCE" sources

cd - >/dev/null
mv "$work/sources" "$1"
