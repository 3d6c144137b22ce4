#!/bin/bash
# Installs what Molvet needs, builds it, and starts it in the current folder on the embedded
# database. A missing ayar.INI is created for the embedded database "molbase"; a new database gets
# the sample restaurant, and the script says which code logs in.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
"$repo/scripts/install-deps.sh"
"$repo/scripts/build.sh"
if [ ! -f ayar.INI ]; then
    # Empty first line: no server, so the embedded SQLite database molbase.db in this folder.
    printf '\r\nmolbase\r\n' > ayar.INI
fi
if [ ! -f molbase.db ]; then
    "$repo/build/bin/molvet-ornek"
fi
exec "$repo/build/bin/Molvet" "$@"
