#!/usr/bin/env bash
# A session's end (SIGTERM) closes the program as its Close button does: the settings are
# written. The program runs from a folder of its own, so its settings land there.
#   closes_on_termination.sh <program>
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$1" "$folder/zorvel"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$folder XDG_STATE_HOME=$folder/state "$folder/zorvel" &
program=$!
for _ in $(seq 100); do [ -S "$folder/zorvel.socket" ] && break; sleep 0.05; done
sleep 0.5
kill -TERM $program
wait $program
grep -q '^Popuphelp=1' "$folder/QUILLOX.INI"
echo "closed on SIGTERM and wrote its settings"
