#!/bin/sh
# What a Windows build needs and Debian ships only as source, built for MinGW-w64 once per
# machine into a cache outside the build folders: a static qtbase 6.4.2 (from Debian's qt6-base
# source package) and a static libjpeg-turbo 2.1.5 (from Debian's libjpeg-turbo source package).
#   tools/windows-deps.sh CACHE
# Leaves them in CACHE/mingw-w64-qt6.4.2-jpeg2.1.5. Does nothing when that folder's stamp says
# it holds this build; takes the prebuilt seed in ../shared/toolchains/ beside the project when
# there is one with the expected checksum; else builds (about 50 minutes on 2 cores).
set -eu
# Whole, since the build changes folder: the cache may be given by a relative path.
mkdir -p "$1"
CACHE=$(cd "$1" && pwd)
NAME=mingw-w64-qt6.4.2-jpeg2.1.5
PREFIX=$CACHE/$NAME
# Versions and options of the build: a change here makes the cache build again.
STAMP="qt6-base 6.4.2+dfsg-10; libjpeg-turbo 1:2.1.5-2; static; Core Gui Widgets Network Test; windows offscreen minimal"
SEED_SHA256=967b5de5fff5c0b5e93bc792a8d1bf63b87ff475d11455152746c14a62645079
# Taken before the build changes folder: the script may be called by a relative path.
HERE=$(cd "$(dirname "$0")" && pwd)
SEED=$HERE/../../shared/toolchains/$NAME.tar.xz
TOOLCHAIN=$HERE/../cmake/mingw-w64-x86_64.cmake

if [ -f "$PREFIX/zorvel-stamp" ] && [ "$(cat "$PREFIX/zorvel-stamp")" = "$STAMP" ]; then
  exit 0
fi
rm -rf "$PREFIX"
if [ -f "$SEED" ] && echo "$SEED_SHA256  $SEED" | sha256sum -c --status; then
  echo "Windows libraries: unpacking the prebuilt seed $SEED"
  tar -xJf "$SEED" -C "$CACHE"
  echo "$STAMP" >"$PREFIX/zorvel-stamp"
  exit 0
fi

echo "Windows libraries: building them from Debian's sources into $PREFIX (about 50 minutes)"
sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends \
  g++-mingw-w64-x86-64-posix qt6-base-dev-tools cmake ninja-build dpkg-dev xz-utils
if ! grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  $sudo apt-get update
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$PREFIX.partial"
cd "$WORK"
apt-get source --download-only qt6-base=6.4.2+dfsg-10 libjpeg-turbo=1:2.1.5-2
tar xf qt6-base_6.4.2+dfsg.orig.tar.xz
tar xzf libjpeg-turbo_2.1.5.orig.tar.gz

cmake -S libjpeg-turbo-2.1.5 -B jpeg-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DCMAKE_INSTALL_PREFIX="$PREFIX.partial" -DCMAKE_BUILD_TYPE=Release \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
cmake --build jpeg-build && cmake --install jpeg-build

# Schannel and DirectWrite 3 must be off by name: with SSL off the Schannel plugin still builds
# and fails, and with DirectWrite 3 on the Windows platform plugin does not link under MinGW.
cmake -S qtbase-everywhere-src-6.4.2 -B qt-build -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DZORVEL_WINDOWS_PREFIX="$PREFIX.partial" \
  -DCMAKE_INSTALL_PREFIX="$PREFIX.partial" -DCMAKE_BUILD_TYPE=Release \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DBUILD_SHARED_LIBS=OFF \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF \
  -DFEATURE_vulkan=OFF -DFEATURE_ssl=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=OFF -DFEATURE_directwrite3=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_icu=OFF
cmake --build qt-build --parallel "$(nproc)" && cmake --install qt-build
# Only a complete build takes the cache's name.
echo "$STAMP" >"$PREFIX.partial/zorvel-stamp"
mv "$PREFIX.partial" "$PREFIX"
