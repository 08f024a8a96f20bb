#!/bin/sh
# SQLite and SQLiteCpp for Windows, built for MinGW-w64 once per machine into a cache entry of
# their own beside the Qt one (tools/windows-deps.sh), from Debian's sqlitecpp source package,
# which carries the SQLite amalgamation beside the wrapper.
#   tools/windows-sqlite.sh CACHE
# Leaves them in CACHE/mingw-w64-sqlitecpp3.2.1. Does nothing when that folder's stamp says it
# holds this build; about a minute on 2 cores otherwise.
set -eu
CACHE=$1
NAME=mingw-w64-sqlitecpp3.2.1
PREFIX=$CACHE/$NAME
# Versions and options of the build: a change here makes the cache build again.
STAMP="sqlitecpp 3.2.1-1 (SQLite 3.40.0 inside); static; internal SQLite"

if [ -f "$PREFIX/zorvel-stamp" ] && [ "$(cat "$PREFIX/zorvel-stamp")" = "$STAMP" ]; then
  exit 0
fi
echo "Windows libraries: building SQLite and SQLiteCpp from Debian's sources into $PREFIX"
sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
if ! grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  $sudo apt-get update
fi
rm -rf "$PREFIX" "$PREFIX.partial"
mkdir -p "$PREFIX.partial"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
TOOLCHAIN=$(cd "$(dirname "$0")" && pwd)/../cmake/mingw-w64-x86_64.cmake
cd "$WORK"
apt-get source --download-only sqlitecpp=3.2.1-1
tar xzf sqlitecpp_3.2.1.orig.tar.gz
cmake -S SQLiteCpp-3.2.1 -B build -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DCMAKE_INSTALL_PREFIX="$PREFIX.partial" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DSQLITECPP_INTERNAL_SQLITE=ON -DSQLITECPP_RUN_CPPLINT=OFF -DSQLITECPP_RUN_CPPCHECK=OFF \
  -DSQLITECPP_BUILD_TESTS=OFF -DSQLITECPP_BUILD_EXAMPLES=OFF -DSQLITECPP_USE_STACK_PROTECTION=OFF
cmake --build build --parallel "$(nproc)" && cmake --install build
# Only a complete build takes the cache's name.
echo "$STAMP" >"$PREFIX.partial/zorvel-stamp"
mv "$PREFIX.partial" "$PREFIX"
