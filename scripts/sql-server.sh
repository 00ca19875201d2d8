#!/usr/bin/env bash
# A throwaway PostgreSQL server for the SQL driver's tests, with its own data
# directory, listening on 127.0.0.1 only, and ODBC set up privately beside it.
#
#   scripts/sql-server.sh start DIR   initdb + pg_ctl start; writes DIR/env.sh
#   scripts/sql-server.sh stop DIR    pg_ctl stop (the data directory stays)
#
# DIR/env.sh exports what the tests need:
#   ODBCSYSINI       DIR/odbc64 (odbcinst.ini + odbc.ini of our own), good
#                    natively and under Wine
#   TQSQL_ODBC32     DIR/odbc32, the same files again (older callers name it)
#   TQSQL_CONNECT    the connection the driver uses for new data files
#   TQSQL_TEST_USER, TQSQL_TEST_PASSWORD
#                    a second user who must give a password (made up at
#                    random at each start, kept only in DIR/env.sh)
# The server trusts local connections of its first user.
set -euo pipefail

cmd=${1:?start or stop}
dir=$(mkdir -p "${2:?directory}" && cd "$2" && pwd)
data=$dir/data

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bindir/initdb" ] || { echo "sql-server: PostgreSQL is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }

# The server refuses to run as root: it then runs as the postgres account.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$cmd" in
start)
  if [ -f "$data/postmaster.pid" ] && as_owner "$bindir/pg_ctl" -D "$data" status >/dev/null 2>&1; then
    exit 0
  fi
  rm -rf "$data"
  mkdir -p "$data" "$dir/socket" "$dir/log"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$data" "$dir/socket" "$dir/log"; fi
  as_owner "$bindir/initdb" -D "$data" -U tarquil -A trust -E UTF8 --locale=C >"$dir/initdb.log"
  # A free port at or above 55432.
  port=55432
  while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
  as_owner "$bindir/pg_ctl" -D "$data" -l "$dir/log/server.log" -w -s \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $dir/socket -c fsync=off -c full_page_writes=off" start
  as_owner "$bindir/psql" -h 127.0.0.1 -p "$port" -U tarquil -d postgres -q \
    -c "CREATE DATABASE tarquil" >/dev/null
  password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  as_owner "$bindir/psql" -h 127.0.0.1 -p "$port" -U tarquil -d postgres -q \
    -c "CREATE ROLE tqpass LOGIN SUPERUSER PASSWORD '$password'" >/dev/null
  hba=$data/pg_hba.conf
  { echo "host all tqpass 127.0.0.1/32 scram-sha-256"; cat "$hba"; } >"$dir/hba.tmp"
  cat "$dir/hba.tmp" >"$hba"
  rm -f "$dir/hba.tmp"
  as_owner "$bindir/pg_ctl" -D "$data" -s reload
  # The ODBC driver is named without a folder: unixODBC looks for it in its
  # own library folder, so that the one set of files serves the 64-bit
  # client (natively) and the 32-bit one (under Wine) alike.
  for bits in 64 32; do
    lib=psqlodbcw.so
    mkdir -p "$dir/odbc$bits"
    cat >"$dir/odbc$bits/odbcinst.ini" <<EOF
[TQ PostgreSQL]
Description = PostgreSQL (Unicode) for the tests
Driver = $lib
Debug = 0
CommLog = 0
EOF
    cat >"$dir/odbc$bits/odbc.ini" <<EOF
[tarquil]
Driver = TQ PostgreSQL
Servername = 127.0.0.1
Port = $port
Database = tarquil
Username = tarquil
EOF
  done
  cat >"$dir/env.sh" <<EOF
export ODBCSYSINI=$dir/odbc64
export TQSQL_ODBC32=$dir/odbc32
export TQSQL_CONNECT='DSN=tarquil'
export TQSQL_PORT=$port
export TQSQL_TEST_USER=tqpass
export TQSQL_TEST_PASSWORD=$password
EOF
  chmod 600 "$dir/env.sh"
  ;;
stop)
  [ -d "$data" ] || exit 0
  as_owner "$bindir/pg_ctl" -D "$data" -m fast -w -s stop || true
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
