#!/usr/bin/env bash
# Permission bits do not stop root, so the cases that rely on them run again as "nobody",
# from a copy of the test program that "nobody" may run.
set -euo pipefail
program=$1
shift
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/"
chmod 755 "$folder" "$folder/$(basename "$program")"
cd "$folder"
exec setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
    "$folder/$(basename "$program")" "$@"
