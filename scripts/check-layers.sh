#!/bin/bash
# Fails when a source includes a folder above its own: the folders are layered as the libraries link
# (see ARCHITECTURE.md), from platform/ at the bottom to main/ at the top.
set -euo pipefail
cd "$(dirname "$0")/.."
grep -rn --include='*.cpp' --include='*.h' '#include "[a-z_]*/' platform app schema sample printing report tableservice \
    bills payment backoffice ratetool main 2>/dev/null | awk '
    # A folder'"'"'s rank: a file may include only folders of a lower or equal rank.
    function rank(path) {
        if (path ~ /^platform\//) return 0
        if (path ~ /^app\/db\//) return 1
        if (path ~ /^schema\//) return 2
        if (path ~ /^app\//) return 3
        if (path ~ /^(sample|printing|report)\//) return 4
        if (path ~ /^tableservice\//) return 5
        if (path ~ /^bills\//) return 6
        if (path ~ /^payment\//) return 7
        if (path ~ /^(backoffice|ratetool)\//) return 8
        if (path ~ /^main\//) return 9
        return 10
    }
    {
        file = $0; sub(/:.*/, "", file)
        target = $0; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
        if (rank(target) > rank(file)) { print file " includes " target ", which is above it" > "/dev/stderr"; bad = 1 }
    }
    END { exit bad }'

# A table header is locked only through app/data (lockHeader, readHeader with RowLock::ForUpdate), so that
# every operation takes its locks the one way: a statement reading Q_master_table with the dialect's row
# lock elsewhere fails.
grep -rn -B2 -A3 --include='*.cpp' --include='*.h' -E 'FROM Q_master_table([^_A-Za-z0-9]|$)' app schema sample printing \
    report tableservice bills payment backoffice ratetool main 2>/dev/null | grep -v '^app/data/' | awk '
    /lockRows/ { print "header locked outside app/data: " $0 > "/dev/stderr"; bad = 1 }
    END { exit bad }'

# The logic takes its inputs and returns its results; only the windows, which own the main window's
# Context, and the context helpers beside the logic (`*_context.h`, app/context_audit.h) see it. A logic
# header that includes app/context.h or a context helper fails. Window-side headers that are not a
# window's own (`*_frm.h`) are named here.
bad=$(grep -rlE --include='*.h' '#include "(app/context\.h|[a-z_/]*_context\.h)"' app schema sample printing report \
    tableservice bills payment backoffice ratetool 2>/dev/null | grep -vE '(_frm|_context)\.h$' |
    grep -vxE 'app/context_audit\.h|payment/hesap/close_dialogs\.h' || true)
if [ -n "$bad" ]; then
    echo "$bad" | sed 's/$/ is a logic header and includes the context/' >&2
    exit 1
fi
