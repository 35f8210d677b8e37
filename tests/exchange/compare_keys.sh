#!/usr/bin/env bash
# Compares the InChIKeys that the native build in $1 and the Windows build in $2 compute for the
# structures of the SD file $3, which may be gzipped. Gives 77, for a skip, without libinchi.dll.
set -euo pipefail
native=$1 windows=$2 structures=$3
if [[ ! -f $windows/libinchi.dll ]]; then
  echo "No libinchi.dll beside the Windows build: no keys to compare."
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

gzip --decompress --stdout --force "$structures" >structures.sdf
"$native/tests/exchange/structure_keys" structures.sdf >native.keys
wine "$windows/structure_keys.exe" structures.sdf | tr -d '\r' >windows.keys
grep --quiet --invert-match ' none$' native.keys || { echo "The native build computed no key." >&2; exit 1; }
diff native.keys windows.keys
echo "The same keys for $(grep -vc ' none$' native.keys) of $(wc -l <native.keys) structures."
