#!/bin/bash
# Installs what Molvet needs, builds it, and starts it in the current folder on the embedded
# database. A missing ayar.INI is created for the embedded database "molbase"; a new database gets
# the sample restaurant, and the script says which code logs in.
# Run with sudo the first time: the packages are installed as root, then the program is built and
# started as the user who called sudo (so the build folder and the database stay that user's).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
"$repo/scripts/install-deps.sh"
if [ "$(id -u)" = 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    exec runuser -u "$SUDO_USER" -- "$repo/scripts/run.sh" "$@"
fi
"$repo/scripts/build.sh"
if [ ! -f ayar.INI ]; then
    # Empty first line: no server, so the embedded SQLite database molbase.db in this folder.
    printf '\r\nmolbase\r\n' > ayar.INI
fi
if [ ! -f molbase.db ]; then
    "$repo/build/bin/molvet-ornek"
fi
# The report templates, read from this folder: the shipped ones that are missing here are copied, so
# templates edited in the designer stay as they are.
mkdir -p reports
for template in "$repo"/build/bin/reports/*.fr3; do
    [ -f "reports/$(basename "$template")" ] || cp "$template" reports/
done
[ -f kasiyer.fr3 ] || cp "$repo/build/bin/kasiyer.fr3" .
exec "$repo/build/bin/Molvet" "$@"
