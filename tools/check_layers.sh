#!/usr/bin/env bash
# Fails when a file includes a header of a folder that is not below its own, or when a folder
# below the window's (platform, app) includes Qt. What lies below each folder, as its includes
# make it: base at the bottom; services; deck over services; cardstat over deck; skin and
# settings over base alone; record over deck; game over all of these but skin; platform, our
# layer over Qt, over every folder without Qt; the window (app) over everything.
set -euo pipefail
cd "$(dirname "$0")/.."

below() {
    case "$1" in
    base) echo "" ;;
    services) echo "base" ;;
    deck) echo "base services" ;;
    cardstat) echo "base services deck" ;;
    skin) echo "base" ;;
    settings) echo "base" ;;
    record) echo "base services deck" ;;
    game) echo "base services deck cardstat settings record" ;;
    platform) echo "base services deck cardstat skin settings record game" ;;
    app) echo "base services deck cardstat skin settings record game platform" ;;
    esac
}
folders="base services deck cardstat skin settings record game platform app"
withQt="platform app"

faults=0
for folder in $folders; do
    allowed=" $folder $(below "$folder") "
    for file in "$folder"/*; do
        while IFS= read -r included; do
            target=${included%%/*}
            case " $folders " in *" $target "*) ;; *) continue ;; esac
            if [[ "$allowed" != *" $target "* ]]; then
                echo "$file includes $included, from a folder not below its own"
                faults=$((faults + 1))
            fi
        done < <(sed -n 's/^#include "\([a-z]*\/[^"]*\)".*/\1/p' "$file")
        if [[ " $withQt " != *" $folder "* ]] && grep -q '^#include <Q' "$file"; then
            echo "$file includes Qt below the window's layers"
            faults=$((faults + 1))
        fi
    done
done
if [ "$faults" -ne 0 ]; then
    echo "$faults includes climb a layer"
    exit 1
fi
echo "No include climbs a layer."
