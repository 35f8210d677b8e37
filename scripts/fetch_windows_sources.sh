#!/usr/bin/env bash
# Puts the sources of SQLite, expat and {fmt}, which Debian has not built for Windows, into folder $1.
# They come from the mirrors that this machine's apt uses; its settings and lists stay untouched.
set -euo pipefail
[[ -d $1 ]] && exit

work=$(realpath -m "$1.unfinished")
rm -rf "$work"
mkdir -p "$work"/{lists/partial,cache,sources}
cd "$work"

codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
for release in "$codename"{,-updates,-security}; do
  apt-get indextargets --no-release-info --format 'deb-src $(REPO_URI) $(RELEASE) main' \
    "Release: $release" "Component: main"
done | sort -u >sources.list

cat >apt.conf <<END
Dir::Etc::SourceList "$work/sources.list";
Dir::Etc::SourceParts "-";
Dir::State::Lists "$work/lists";
Dir::Cache "$work/cache";
APT::Sandbox::User "$(id -un)";
#clear APT::Update;
END
apt-get -qq -c apt.conf update

# A mirror may list an update whose files it lacks. Then the next older version has to do.
fetch() {
  for version in $(apt-cache -c apt.conf showsrc "$1" | sed -n 's/^Version: //p' | sort -urV); do
    apt-get -qq -c apt.conf source "$1=$version" >/dev/null && return
    echo "Warning: $1 $version cannot be had." >&2
  done
  return 1
}
fetch sqlite3
fetch expat
fetch fmtlib

mkdir amalgamation sources/sqlite
(cd amalgamation && ../sqlite3-*/configure --disable-tcl && make sqlite3.c) >amalgamation.log 2>&1 ||
  { cat amalgamation.log >&2; exit 1; }
mv amalgamation/sqlite3.[ch] sources/sqlite
mv expat-*/expat sources/expat
mv fmtlib-*/ sources/fmt

cd - >/dev/null
mv "$work/sources" "$1"
rm -rf "$work"
