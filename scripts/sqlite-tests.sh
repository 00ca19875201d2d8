#!/usr/bin/env bash
# The SQL driver's tests on a second engine: SQLite through its ODBC
# driver, a database file of its own under DIR made anew at each run, no
# server needed. The tests that need a server's password are skipped (SQLite
# has none); the rest run as against the PostgreSQL server.
#
#   scripts/sqlite-tests.sh TQ_TESTS DIR ODBC_DRIVER_LIBRARY
set -euo pipefail
tests=${1:?tq_tests}
dir=${2:?directory}
library=${3:?the SQLite ODBC driver library}
rm -rf "$dir"
mkdir -p "$dir/odbc"
# An empty ODBC set-up of its own: the connection names the driver by its
# library, and no data source of the PostgreSQL tests is reached.
: >"$dir/odbc/odbcinst.ini"
: >"$dir/odbc/odbc.ini"
unset TQSQL_TEST_USER TQSQL_TEST_PASSWORD TQSQL_PASSWORD TQSQL_ODBC32 TQSQL_PORT
export ODBCSYSINI=$dir/odbc ODBCINI=$dir/odbc/odbc.ini
export TQSQL_CONNECT="Driver=$library;Database=$dir/tarquil.db"
# Left out: two tests of PostgreSQL's own (a database made anew for the
# test, the server's text of a lock timeout).
exec "$tests" --gtest_brief=1 --gtest_filter='*TQSQL*:SqlDriver*:KitServer*:SqlDialect*'\
'-SqlDriver.ProgramsWritingHeadersAtOnceAllSucceed:SqlDriver.AFailedStatementIsLoggedWithTheServersReason'
