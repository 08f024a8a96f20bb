#!/usr/bin/env bash
# The installer as an administrator runs it, silently, under Wine: what it puts in place for
# all users, what "Apps and features" shows of it, and that uninstalling removes the program
# and its shortcut while every user's settings, statistics and kept games stay.
#   install_and_uninstall.sh <zorvel-VERSION-setup.exe> <VERSION>
set -euo pipefail
installer=$1
version=$2

work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
unset DISPLAY
wineboot -i >/dev/null 2>&1
wineserver -w

fail() {
    echo "FAILED: $*"
    exit 1
}

drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Zorvel"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zorvel.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvel'

echo "== Installing silently"
wine "$installer" /S
wineserver -w
for file in zorvel.exe Zorvel.hlp CardStat.Dat README.txt LICENSE.txt Uninstall.exe \
    "Decks/Ember Vanguard.txt" "Decks/Quartz Syndicate.txt"; do
    [ -f "$folder/$file" ] || fail "no $file in Program Files\\Zorvel"
done
[ -f "$shortcut" ] || fail "no Start menu shortcut for all users"
cmp -s "$folder/zorvel.exe" "$(dirname "$installer")/zorvel.exe" || fail "another zorvel.exe"
echo "ok: the program, its help, samples and uninstaller in Program Files\\Zorvel; the shortcut"

entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r')
value() { echo "$entry" | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
[ "$(value DisplayName)" = "Zorvel" ] || fail "DisplayName is '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion is '$(value DisplayVersion)'"
[ "$(value Publisher)" = "Quillox Utilities" ] || fail "Publisher is '$(value Publisher)'"
[ "$(value DisplayIcon)" = 'C:\Program Files\Zorvel\zorvel.exe,0' ] || fail "DisplayIcon"
[ "$(value UninstallString)" = '"C:\Program Files\Zorvel\Uninstall.exe"' ] || fail "UninstallString"
size=$(value EstimatedSize)
[ $((size)) -ge $(($(stat -c %s "$folder/zorvel.exe") / 1024)) ] || fail "EstimatedSize $size"
echo "ok: listed in Apps and features: Zorvel $version, Quillox Utilities, its icon, $((size)) KB"

echo "== A user's files, then uninstalling silently"
user=$drive/users/$(id -un)
[ -d "$user" ] || user=$(find "$drive/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)
mkdir -p "$user/AppData/Roaming/Quillox" "$user/AppData/Local/Zorvel"
printf '[ZORVEL]\r\nXPos=1\r\n' >"$user/AppData/Roaming/Quillox/QUILLOX.INI"
printf 'statistics' >"$user/AppData/Roaming/Quillox/CardStat.Dat"
printf 'ZORVEL GAME 1\n' >"$user/AppData/Local/Zorvel/game"
printf '[ZORVEL]\r\nXPos=2\r\n' >"$folder/QUILLOX.INI"
wine "C:\\Program Files\\Zorvel\\Uninstall.exe" /S
wineserver -w
for _ in $(seq 50); do [ -f "$folder/zorvel.exe" ] || break; sleep 0.2; done
[ ! -e "$folder/zorvel.exe" ] || fail "zorvel.exe is still there"
[ ! -e "$folder/Uninstall.exe" ] || fail "the uninstaller is still there"
[ ! -e "$folder/Decks" ] || fail "the samples are still there"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
! wine reg query "$key" >/dev/null 2>&1 || fail "still listed in Apps and features"
for file in "$user/AppData/Roaming/Quillox/QUILLOX.INI" "$user/AppData/Roaming/Quillox/CardStat.Dat" \
    "$user/AppData/Local/Zorvel/game" "$folder/QUILLOX.INI"; do
    [ -f "$file" ] || fail "uninstalling removed ${file#"$drive"/}"
done
echo "ok: program, shortcut and entry gone; the users' settings, statistics and kept game stay"
