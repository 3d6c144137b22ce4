#!/bin/bash
# Fails when a source or header of the project is over 900 lines: a file that grows past that is split
# along its own classes or steps. The project's files are those git tracks or would track (the build
# folder and other ignored files aside); outside a git checkout, every file but those under build/.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=900
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list() { git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h'; }
else
    list() { find . \( -path ./build -o -path ./.git \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0; }
fi
bad=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue # removed in the work tree, not yet in the index
    lines=$(wc -l <"$file")
    if [ "$lines" -gt "$limit" ]; then
        echo "$file has $lines lines, over the limit of $limit: split it" >&2
        bad=1
    fi
done < <(list)
exit "$bad"
