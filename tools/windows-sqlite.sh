#!/bin/sh
# SQLite for Windows, built for MinGW-w64 once per machine into a cache entry of its own beside
# the Qt one (tools/windows-deps.sh), from the amalgamation that Debian's sqlitecpp source
# package carries (sqlite3's own source package is the full tree, whose amalgamation needs tclsh).
#   tools/windows-sqlite.sh CACHE
# Leaves it in CACHE/mingw-w64-sqlite3.40.0 (include/sqlite3.h, lib/libsqlite3.a). Does nothing
# when that folder's stamp says it holds this build; about half a minute on 2 cores otherwise.
set -eu
# Whole, since the build changes folder: the cache may be given by a relative path.
mkdir -p "$1"
CACHE=$(cd "$1" && pwd)
NAME=mingw-w64-sqlite3.40.0
PREFIX=$CACHE/$NAME
# Versions and options of the build: a change here makes the cache build again.
STAMP="sqlitecpp 3.2.1-1 (SQLite 3.40.0 amalgamation); static; threadsafe; no extension loading"

if [ -f "$PREFIX/zorvel-stamp" ] && [ "$(cat "$PREFIX/zorvel-stamp")" = "$STAMP" ]; then
  exit 0
fi
echo "Windows libraries: building SQLite from Debian's sources into $PREFIX"
sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
if ! grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  $sudo apt-get update
fi
rm -rf "$PREFIX" "$PREFIX.partial"
mkdir -p "$PREFIX.partial/include" "$PREFIX.partial/lib"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
apt-get source --download-only sqlitecpp=3.2.1-1
tar xzf sqlitecpp_3.2.1.orig.tar.gz
x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
  -c SQLiteCpp-3.2.1/sqlite3/sqlite3.c -o sqlite3.o
x86_64-w64-mingw32-ar rcs "$PREFIX.partial/lib/libsqlite3.a" sqlite3.o
cp SQLiteCpp-3.2.1/sqlite3/sqlite3.h "$PREFIX.partial/include/"
# Only a complete build takes the cache's name.
echo "$STAMP" >"$PREFIX.partial/zorvel-stamp"
mv "$PREFIX.partial" "$PREFIX"
