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
    port=$(( 20000 + RANDOM % 20000 ))
    MOLVET_TEST_PG="$(./scripts/pg-test-cluster.sh start "$own_cluster" "$port")"
    trap './scripts/pg-test-cluster.sh stop "$own_cluster"' EXIT
fi
status=0
echo "== SQLite =="
env -u MOLVET_TEST_PG ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== PostgreSQL ($MOLVET_TEST_PG) =="
MOLVET_TEST_PG="$MOLVET_TEST_PG" ctest --test-dir build --output-on-failure -j "$jobs" || status=1
exit $status
