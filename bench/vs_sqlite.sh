#!/usr/bin/env bash
# tqdata and ZozErazi against the sqlite3 tool on the same rows, one table
# per operation:
#
#   bench/vs_sqlite.sh [--bin DIR] [--sizes 100000,1000000,4000000] [--runs 3]
#                      [--folder DIR] [--keep-going]
#
# The table: CODE C(9) indexed (random codes), NAME C(20), AMOUNT N(10,2),
# DAY D. For every size it times (median of --runs runs, warm cache):
#   load, no index         tqdata load into a table without index / .import
#   load, indexed          the same into a table with the CODE index
#   re-index               tqdata reindex / REINDEX
#   dump, file order       tqdata dump / SELECT * to CSV
#   dump, index order      tqdata dump --order CODE / SELECT ... ORDER BY code
#   restructure            ZozErazi from a copy into a wider structure /
#                          INSERT ... SELECT into a new indexed table
# and prints the seconds, the ratio (ours / sqlite: below 1 is faster), the
# peak memory of both programs, and our indexed load against the plain load
# and our index-order dump against the file-order dump.
#
# The peak memory is the largest resident set, which counts the pages of a
# file mapped into the program: a dump in index order reads the data file
# mapped, so its figure holds the whole data file (pages of the system's
# file cache, shared and given back at will) beside the program's own.
#
# --bin is the folder of a Release build's tqdata and ZozErazi (default
# build/release/bin; make one with
#   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTQ_SANITIZE=OFF
#   cmake --build build/release --target tqdata ZozErazi qxb
# ). Not a test: nothing in CI runs it. It installs the sqlite3 tool with
# apt when the machine lacks it.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
bin="$here/build/release/bin"
sizes="100000,1000000,4000000"
runs=3
folder="${TMPDIR:-/tmp}/tq-vs-sqlite"
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin=$(cd "$2" && pwd); shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --folder) folder="$2"; shift 2 ;;
    *) echo "usage: $0 [--bin DIR] [--sizes N,N,...] [--runs N] [--folder DIR]" >&2; exit 2 ;;
  esac
done

if ! command -v sqlite3 >/dev/null; then
  echo "installing the sqlite3 tool" >&2
  if [ "$(id -u)" = 0 ]; then apt-get install -y sqlite3 >/dev/null
  else sudo apt-get install -y sqlite3 >/dev/null; fi
fi
for p in tqdata ZozErazi; do
  [ -x "$bin/$p" ] || { echo "no $bin/$p: build the Release tools first" >&2; exit 1; }
done
tqdata="$bin/tqdata"
zozerazi="$bin/ZozErazi"

rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
ini="$folder/BENCH.INI"
export TARQUIL_INI="$ini"

# "seconds peak-KiB" of one command; its output goes to run.out.
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -o time.out -f "%M" "$@" >run.out 2>run.err || {
    echo "failed: $*" >&2
    cat run.err >&2
    exit 1
  }
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(cat time.out)" |
    awk '{ printf "%.6f %d\n", $1 / 1e6, $2 }'
}

# The median of the lines "seconds KiB" on stdin (by seconds), and the
# largest peak.
median() {
  sort -n | awk '{ s[NR] = $1; if ($2 > m) m = $2 } END { printf "%s %d\n", s[int((NR + 1) / 2)], m }'
}

make_csv() {   # N FILE
  awk -v n="$1" 'BEGIN {
    srand(20270102);
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    print "CODE,NAME,AMOUNT,DAY";
    for (i = 0; i < n; i++) {
      code = "";
      for (k = 0; k < 9; k++) code = code substr(letters, 1 + int(rand() * 36), 1);
      len = 4 + int(rand() * 17); name = "";
      for (k = 0; k < len; k++) name = name substr(letters, 1 + int(rand() * 26), 1);
      cents = int(rand() * 100000000);
      printf "%s,%s,%d.%02d,%04d%02d%02d\n", code, name, int(cents / 100), cents % 100,
             1950 + int(rand() * 75), 1 + int(rand() * 12), 1 + int(rand() * 28);
    }
  }' >"$2"
}

tq_fresh() {   # NAME INDEXED(0/1)
  rm -f "$1".* "$1"_*.QXI
  local code="CODE:C:9"
  [ "$2" = 1 ] && code="CODE:C:9:I"
  "$tqdata" create "$1.DBF" "$code" NAME:C:20 AMOUNT:N:10:2 DAY:D:8 >/dev/null
}

sq_fresh() {   # DB INDEXED(0/1)
  rm -f "$1"
  local sql="CREATE TABLE t(code TEXT, name TEXT, amount NUMERIC, day TEXT);"
  [ "$2" = 1 ] && sql="$sql CREATE INDEX i_code ON t(code);"
  sqlite3 "$1" "$sql"
}

printf '%-20s %9s %10s %10s %7s %10s %10s\n' operation records tarquil sqlite ratio "tq KiB" "sq KiB"
row() {   # OPERATION N "ours" "theirs"
  local os ok ts tk
  read -r os ok <<<"$3"
  read -r ts tk <<<"$4"
  printf '%-20s %9d %9.3fs %9.3fs %7.2f %10d %10d\n' "$1" "$2" "$os" "$ts" \
    "$(awk -v a="$os" -v b="$ts" 'BEGIN { print (b > 0 ? a / b : 0) }')" "$ok" "$tk"
}

IFS=, read -r -a size_list <<<"$sizes"
for n in "${size_list[@]}"; do
  make_csv "$n" data.csv

  # Load without an index.
  ours=$(for r in $(seq "$runs"); do tq_fresh PLAIN 0; measure "$tqdata" load PLAIN.DBF data.csv; done | median)
  theirs=$(for r in $(seq "$runs"); do sq_fresh plain.db 0
    measure sqlite3 plain.db ".import --csv --skip 1 data.csv t"; done | median)
  row "load, no index" "$n" "$ours" "$theirs"
  plain_load=$ours

  # Load into an indexed table; the last one stays for the rows below.
  ours=$(for r in $(seq "$runs"); do tq_fresh IDX 1; measure "$tqdata" load IDX.DBF data.csv; done | median)
  theirs=$(for r in $(seq "$runs"); do sq_fresh idx.db 1
    measure sqlite3 idx.db ".import --csv --skip 1 data.csv t"; done | median)
  row "load, indexed" "$n" "$ours" "$theirs"
  indexed_load=$ours

  ours=$(for r in $(seq "$runs"); do measure "$tqdata" reindex IDX.DBF; done | median)
  theirs=$(for r in $(seq "$runs"); do measure sqlite3 idx.db "REINDEX i_code;"; done | median)
  row "re-index" "$n" "$ours" "$theirs"

  ours=$(for r in $(seq "$runs"); do measure "$tqdata" dump IDX.DBF --out out.csv; done | median)
  theirs=$(for r in $(seq "$runs"); do
    measure sqlite3 -csv -header idx.db ".output out.csv" "SELECT * FROM t;"; done | median)
  row "dump, file order" "$n" "$ours" "$theirs"
  file_dump=$ours

  ours=$(for r in $(seq "$runs"); do
    measure "$tqdata" dump IDX.DBF --order CODE --out out.csv; done | median)
  theirs=$(for r in $(seq "$runs"); do
    measure sqlite3 -csv -header idx.db ".output out.csv" "SELECT * FROM t ORDER BY code;"; done | median)
  row "dump, index order" "$n" "$ours" "$theirs"
  index_dump=$ours

  # Restructure: the import program carries the records of a copy into the
  # re-created file (AMOUNT wider, a new field, CODE still indexed).
  ours=$(for r in $(seq "$runs"); do
    rm -f COPYIDX.* NEW.* NEW_*.QXI
    cp IDX.DBF COPYIDX.DBF
    [ -f IDX.DQX ] && cp IDX.DQX COPYIDX.DQX
    "$tqdata" create NEW.DBF CODE:C:9:I NAME:C:20 AMOUNT:N:12:2 DAY:D:8 REMARK:C:10 >/dev/null
    measure "$zozerazi" COPYIDX.DBF NEW.DBF; done | median)
  theirs=$(for r in $(seq "$runs"); do
    sqlite3 idx.db "DROP TABLE IF EXISTS t2;"
    measure sqlite3 idx.db "CREATE TABLE t2(code TEXT, name TEXT, amount NUMERIC, day TEXT, remark TEXT);
      CREATE INDEX i2_code ON t2(code);
      INSERT INTO t2 SELECT code, name, amount, day, NULL FROM t;"; done | median)
  row "restructure" "$n" "$ours" "$theirs"

  awk -v n="$n" -v pl="${plain_load%% *}" -v il="${indexed_load%% *}" \
      -v fd="${file_dump%% *}" -v id="${index_dump%% *}" 'BEGIN {
    printf "  %d records: indexed load / plain load %.2f, index-order dump / file-order dump %.2f\n",
           n, (pl > 0 ? il / pl : 0), (fd > 0 ? id / fd : 0) }'
  rm -f PLAIN.* IDX.* IDX_*.QXI COPYIDX.* NEW.* NEW_*.QXI plain.db idx.db out.csv data.csv
done
cd /
rm -rf "$folder"
