#!/usr/bin/env bash
# Runs a class of window tests on a display of its own with a window manager that frames its
# windows (Xvfb and openbox), and says so to the tests in ZORVEL_WINDOW_FRAMES. Exits 77 (a
# skip) where either program is missing.
#   under_window_manager.sh <window tests> <class>
set -euo pipefail
for program in Xvfb openbox xprop; do
    command -v $program >/dev/null || { echo "skipped: $program is not installed"; exit 77; }
done
folder=$(mktemp -d)
server=
manager=
cleanup() {
    [ -z "$manager" ] || kill "$manager" 2>/dev/null || true
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>/dev/null &
server=$!
# Both may take seconds to come up on a busy machine: the tests wait for each, up to a minute.
for _ in $(seq 1200); do [ -s "$folder/display" ] && break; sleep 0.05; done
[ -s "$folder/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$folder/display")"
HOME=$folder openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# The manager is there once it names its check window on the root window.
managing=
for _ in $(seq 1200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { managing=1; break; }
    sleep 0.05
done
[ -n "$managing" ] || { echo "openbox did not start managing windows"; exit 1; }
HOME=$folder XDG_RUNTIME_DIR=$folder QT_QPA_PLATFORM=xcb ZORVEL_WINDOW_FRAMES=1 "$1" "$2"
