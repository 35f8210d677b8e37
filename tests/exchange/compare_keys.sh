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
"$native/tests/exchange/structure_keys" structures.sdf >native
wine "$windows/structure_keys.exe" structures.sdf | tr -d '\r' >windows
diff native windows
echo "The same keys for $(grep -vc ' none$' native) of $(wc -l <native) structures."
