#!/bin/bash
# Builds Molvet and runs the benchmarks (not part of the test suite) on the embedded SQLite database
# and on PostgreSQL: the server named by MOLVET_TEST_PG ("host:port/database"), else a throw-away
# cluster on 127.0.0.1 that this script starts and stops. Extra arguments go to every benchmark
# (e.g. --benchmark_filter=Sqlite).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
own_cluster=""
output="$(mktemp)"
trap 'rm -f "$output"; [ -z "$own_cluster" ] || ./scripts/pg-test-cluster.sh stop "$own_cluster"' EXIT
if [ -z "${MOLVET_TEST_PG:-}" ]; then
    own_cluster="$(mktemp -d /tmp/molvet-pg.XXXXXX)"
    port=$(( 20000 + RANDOM % 20000 ))
    MOLVET_TEST_PG="$(./scripts/pg-test-cluster.sh start "$own_cluster" "$port")"
fi
export MOLVET_TEST_PG
# Each benchmark ends with its "ratio <operation> <database> <size> <project/floor>" lines and, for the
# start-up, "rss <where> <database> <MB>" lines; they are gathered and printed once more after all the
# benchmark output (the reporter writes no colour codes, so every such line begins its line).
for b in build/bin/bench_*; do
    echo "== $(basename "$b") =="
    "$b" "$@" | tee -a "$output"
done
echo "== ratios =="
grep '^ratio \|^rss ' "$output" || true
