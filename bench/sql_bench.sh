#!/usr/bin/env bash
# The SQL driver beside the xBase driver and SQLite on the same table: N
# records (1,000,000 unless given) appended, indexed and browsed in index
# order. Not a test: run it by hand on a Release build, for example
#   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release
#   cmake --build build/bench --target tq_index_bench
#   bench/sql_bench.sh build/bench 1000000
# It starts a throwaway PostgreSQL server (scripts/sql-server.sh) under the
# build folder and stops it at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?build folder}" && pwd)
records=${2:-1000000}
work=$(mktemp -d)
server=$build/sqlbench-server
trap 'bash scripts/sql-server.sh stop "$server"; rm -rf "$work"' EXIT
bash scripts/sql-server.sh start "$server"
# shellcheck source=/dev/null
. "$server/env.sh"
export TQSQL_PREFIX=bench_

for library in QXB.DLL TQSQL.DLL; do
  rm -rf "${work:?}"/*
  "$build/bin/tq_index_bench" "$records" "$work" "$library"
done

# SQLite: the same rows (bench.csv of the last run), bulk inserted in one
# transaction, indexed, read in index order.
command -v sqlite3 >/dev/null || { echo "sqlite3 is not installed: no SQLite figures" >&2; exit 0; }
db=$work/bench.db
TIMEFORMAT=%R
timed() { { time "$@" >/dev/null; } 2>&1; }
echo "sqlite3: bulk insert of $records records: $(timed sqlite3 "$db" \
  "CREATE TABLE bench (name TEXT, qty INTEGER);" ".mode csv" \
  ".import --skip 1 $work/bench.csv bench") s"
echo "sqlite3: index: $(timed sqlite3 "$db" "CREATE INDEX bench_name ON bench (name);") s"
echo "sqlite3: browse in index order: $(timed sqlite3 "$db" \
  "SELECT name, qty FROM bench ORDER BY name;") s"
