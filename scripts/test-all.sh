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
trap 'bash scripts/sql-server.sh stop "$sqlserver"' EXIT
# shellcheck source=/dev/null
. "$sqlserver/env.sh"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
# The 32-bit programs under Wine reach the server through the 32-bit client.
ODBCSYSINI=$TQSQL_ODBC32 ctest --preset win32 -j "$jobs"
# The fuzz targets, each run briefly (clang with libFuzzer).
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
