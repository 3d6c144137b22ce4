#!/bin/bash
# Builds Molvet and runs the whole test suite twice: on the embedded SQLite database and on a
# PostgreSQL server. Without MOLVET_TEST_PG it starts a throw-away PostgreSQL cluster on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
jobs="$(nproc)"
own_cluster=""
if [ -z "${MOLVET_TEST_PG:-}" ]; then
    own_cluster="$(mktemp -d /tmp/molvet-pg.XXXXXX)"
    trap './scripts/pg-test-cluster.sh stop "$own_cluster"' EXIT
    # A port that happens to be taken: try another.
    for try in 1 2 3 4 5; do
        port=$(( 20000 + RANDOM % 20000 ))
        if MOLVET_TEST_PG="$(./scripts/pg-test-cluster.sh start "$own_cluster" "$port")"; then
            break
        fi
        ./scripts/pg-test-cluster.sh stop "$own_cluster"
        mkdir -p "$own_cluster"
        MOLVET_TEST_PG=""
    done
    [ -n "$MOLVET_TEST_PG" ] || { echo "PostgreSQL test cluster could not be started" >&2; exit 1; }
fi
status=0
echo "== SQLite =="
env -u MOLVET_TEST_PG ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== PostgreSQL ($MOLVET_TEST_PG) =="
MOLVET_TEST_PG="$MOLVET_TEST_PG" ctest --test-dir build --output-on-failure -j "$jobs" || status=1
exit $status
