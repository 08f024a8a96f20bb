#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own, or when a layer below the
# window includes Qt. Layers, lowest first: base; the core (services, deck, cardstat, skin);
# settings; the record of games (record); the game (game); the Qt layer (platform); the window
# (app).
set -euo pipefail
cd "$(dirname "$0")/.."

layer() {
    case "$1" in
    base) echo 0 ;;
    services | deck | cardstat | skin) echo 1 ;;
    settings) echo 2 ;;
    record) echo 3 ;;
    game) echo 4 ;;
    platform) echo 5 ;;
    app) echo 6 ;;
    *) echo "" ;;
    esac
}

faults=0
for folder in base services deck cardstat skin settings record game platform app; do
    own=$(layer "$folder")
    for file in "$folder"/*; do
        while IFS= read -r included; do
            target=${included%%/*}
            their=$(layer "$target")
            if [ -n "$their" ] && [ "$their" -gt "$own" ]; then
                echo "$file includes $included, a layer above its own"
                faults=$((faults + 1))
            fi
        done < <(sed -n 's/^#include "\([a-z]*\/[^"]*\)".*/\1/p' "$file")
        if [ "$own" -lt 5 ] && grep -q '^#include <Q' "$file"; then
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
