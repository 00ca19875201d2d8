#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs every test:
# the native core tests (with AddressSanitizer and UBSan), then the Windows
# build and its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# A throwaway database server for the SQL driver's tests, stopped at the end.
sqlserver=$PWD/build/sqlserver
bash scripts/sql-server.sh start "$sqlserver"
# The statements the server refused, with its reasons: shown when a test failed.
export TQSQL_LOG=$sqlserver/log/refused.log
rm -f "$TQSQL_LOG"
trap 'status=$?
if [ "$status" -ne 0 ] && [ -s "$TQSQL_LOG" ]; then
  echo "--- statements the database server refused (last 40 of $TQSQL_LOG):"
  tail -n 40 "$TQSQL_LOG"
fi
bash scripts/sql-server.sh stop "$sqlserver"' EXIT
# shellcheck source=/dev/null
. "$sqlserver/env.sh"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
# The failing tests' output shows (a SQL driver failure: the driver's error).
ctest --preset native -j "$jobs" --output-on-failure
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
# The 32-bit programs under Wine reach the server through the 32-bit client.
ODBCSYSINI=$TQSQL_ODBC32 ctest --preset win32 -j "$jobs" --output-on-failure
# The fuzz targets, each run briefly (clang with libFuzzer).
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
