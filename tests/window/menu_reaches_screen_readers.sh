#!/usr/bin/env bash
# The lists' pop-up menu as a screen reader meets it: the program on an X server of its own with
# the accessibility bus running; the keyboard opens the menu and walks through it, and each item
# must be announced by its name through AT-SPI focus events.
#   menu_reaches_screen_readers.sh <program> <deck list>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ] ||
    ! command -v dbus-run-session >/dev/null || ! command -v Xvfb >/dev/null ||
    ! command -v xdotool >/dev/null; then
    echo "SKIP: needs python3-pyatspi, at-spi2-core, dbus, xvfb and xdotool"
    exit 77
fi
folder=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT
mkdir -m 700 "$folder/runtime"
cp "$1" "$folder/zorvel"
cp "$2" "$folder/deck.txt"
# A display of its own, the first free one the server finds.
exec 3<> "$folder/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$folder/display")"
export HOME=$folder XDG_RUNTIME_DIR=$folder/runtime XDG_STATE_HOME=$folder/state \
    XDG_DATA_HOME=$folder/data XDG_CONFIG_HOME=$folder/config
dbus-run-session -- sh -c '/usr/libexec/at-spi-bus-launcher --launch-immediately &
    exec /usr/bin/python3 "$0" "$1" "$2"' \
    "$here/menu_reaches_screen_readers.py" "$folder/zorvel" "$folder/deck.txt" 2>&1 |
    grep -v -e 'Failed to set fd limit' -e '^dbus-daemon' -e 'SpiRegistry daemon'
