#!/usr/bin/env bash
# zorvel.exe as a Windows user starts it, under Wine on an X server of its own with Windows'
# platform: the window, the command line, a second start, and the three ways it is ended
# (Close, taskkill, the session's end), each of which writes QUILLOX.INI beside the program.
#   run_program.sh <zorvel.exe> <deck list> [<the Linux program, for the pixels>]
set -euo pipefail
program=$1
deck=$2
linux_program=${3:-}

work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all
cleanup() {
    [ -n "${busy:-}" ] && kill "${busy[@]}" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
wineboot -i >/dev/null 2>&1
wineserver -w

fail() {
    echo "FAILED: $*"
    exit 1
}

# A fresh folder holding the program alone, so that its settings file starts anew there.
fresh_folder() {
    local folder=$work/$1
    mkdir -p "$folder"
    cp "$program" "$folder/zorvel.exe"
    echo "$folder"
}

# The window id of the program's window, once it is shown with the size given.
window_of_size() {
    local size=$1
    for _ in $(seq 150); do
        for window in $(xdotool search --onlyvisible --name '^Zorvel$' 2>/dev/null); do
            if xdotool getwindowgeometry "$window" | grep -q "Geometry: $size\$"; then
                echo "$window"
                return 0
            fi
        done
        sleep 0.2
    done
    return 1
}

place_of() {
    xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'
}

# The zorvel.exe processes of this test's Wine: another Wine on the machine may run one too.
own_programs() {
    local pid
    for pid in $(pgrep -x zorvel.exe); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            echo "$pid"
    done
    return 0
}

wait_for_end() {
    for _ in $(seq 150); do
        [ -n "$(own_programs)" ] || return 0
        sleep 0.2
    done
    fail "zorvel.exe still runs"
}

check_settings() {
    local file=$1/QUILLOX.INI how=$2
    [ -f "$file" ] || fail "$how wrote no QUILLOX.INI beside the program"
    local lines keys
    lines=$(wc -l <"$file")
    [ "$(grep -c $'\r$' "$file")" -eq "$lines" ] || fail "$how: QUILLOX.INI has lines without CR LF"
    keys=$(tr -d '\r' <"$file" | sed -n '/^\[ZORVEL\]$/,/^\[/p' | grep -c '=' || true)
    [ "$keys" -eq 8 ] || fail "$how: [ZORVEL] holds $keys keys, not 8"
    for key in YPos XPos Autocollapse MVEnhanced Topdeck Popuphelp Oddsturns Restoregame; do
        grep -q "^$key=" "$file" || fail "$how: no $key"
    done
    echo "ok: $how wrote QUILLOX.INI with CR LF and the eight keys"
}

echo "== A first start in a fresh folder"
first=$(fresh_folder first)
(cd "$first" && wine zorvel.exe >/dev/null 2>&1 &)
window=$(window_of_size 73x55) || fail "no collapsed 73 x 55 window"
[ "$(place_of "$window")" = "265,122" ] || fail "collapsed at $(place_of "$window"), not 265,122"
echo "ok: collapsed, 73 x 55 at 265,122"
sleep 1
import -window root -crop 73x55+265+122 +repage "$work/windows.png"

echo "== A second start hands its deck list over"
cp "$deck" "$work/first/Hand Over.txt"
(cd "$first" && timeout 60 wine zorvel.exe "Hand Over.txt") || fail "the second start failed"
[ "$(own_programs | wc -l)" -eq 1 ] || { own_programs; fail "the second start did not end"; }
window_of_size 223x412 >/dev/null || fail "the running window did not expand"
echo "ok: the second start ended, the running window expanded"

echo "== Close"
window=$(window_of_size 223x412)
xdotool mousemove --window "$window" 206 13 click 1
wait_for_end
check_settings "$first" "Close"

echo "== A deck list on the command line"
second=$(fresh_folder second)
cp "$deck" "$second/My Deck.txt"
(cd "$second" && wine zorvel.exe "My Deck.txt" >/dev/null 2>&1 &)
window_of_size 223x412 >/dev/null || fail "the deck list did not open expanded"
echo "ok: opened expanded"

echo "== taskkill"
wine taskkill /IM zorvel.exe >/dev/null 2>&1
wait_for_end
check_settings "$second" "taskkill"

echo "== The end of the session, on a machine busy with other work"
third=$(fresh_folder third)
(cd "$third" && wine zorvel.exe >/dev/null 2>&1 &)
window_of_size 73x55 >/dev/null || fail "no window"
sleep 1
# As busy as a machine building something else: a busy loop for each core, at the priority
# another user's work would have.
busy=()
for _ in $(seq "$(nproc)"); do
    nice -n 10 sh -c 'while :; do :; done' &
    busy+=($!)
done
wine wineboot --end-session >/dev/null 2>&1
wait_for_end
kill "${busy[@]}"
check_settings "$third" "wineboot --end-session"

if [ ! -x "$linux_program" ]; then
    echo "The pixels were not compared: no Linux program at '$linux_program' (make build makes it)."
    exit 0
fi
echo "== The pixels of the Linux program's collapsed window"
wineserver -k
linux=$work/linux
mkdir -p "$linux/state" "$linux/runtime"
chmod 700 "$linux/runtime"
cp "$linux_program" "$linux/zorvel"
XDG_RUNTIME_DIR=$linux/runtime XDG_STATE_HOME=$linux/state XDG_CONFIG_HOME=$linux/config \
    QT_QPA_PLATFORM=xcb "$linux/zorvel" >/dev/null 2>&1 &
linux_pid=$!
window_of_size 73x55 >/dev/null || fail "the Linux program showed no collapsed window"
sleep 1
import -window root -crop 73x55+265+122 +repage "$work/linux.png"
kill -TERM "$linux_pid"
wait "$linux_pid" || true
differing=$(compare -metric AE "$work/windows.png" "$work/linux.png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "$differing pixels differ from the Linux program's"
echo "ok: the pixels equal the Linux program's"
