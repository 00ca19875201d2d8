#!/usr/bin/env bash
# The sample project from desktop to running program:
#   1. copies examples/ into a fresh folder of the build tree,
#   2. generates the application with tqgen (the native one from
#      build/native when it is there, else tqgen.exe under Wine), the kit of
#      the build tree as the source directory and the "Other" compiler,
#   3. builds it with the generated makefile, `make -f N.MAK` with the
#      mingw-w64 cross compiler, its messages into N.msg, and fails on any
#      line that holds ERROR or FATAL in any letter case,
#   4. starts N.exe under Wine on a private virtual display (inside a Wine
#      desktop window, so that frames and captions are drawn), checks that
#      its frame window comes up with the application's title and a menu
#      bar and no message box, gives it the command of the first menu item
#      that opens a window and waits for that window, saves a screenshot,
#      runs the menu's formula (a field through a math function into the
#      sample's helper, which writes NOTE.TXT) and checks the note, and
#      closes the program.
#
#   e2e-sample.sh [--build DIR] [--kit DIR] [--probe EXE] [--tqgen PROGRAM]
#
#   --build  the win32 build tree (default build/win32); the work folder,
#            the Wine prefix and the screenshot go to DIR/e2e/
#   --kit    the source directory the application compiles against
#            (default DIR/SOURCE)
#   --probe  the window probe (default DIR/bin/tq_e2e_probe.exe)
#   --tqgen  the generator to run: a native program, or a .exe run under Wine
#
# Exit code 0 when every step holds, 1 when one fails (it says which), 2 for
# a wrong command line or a missing tool.
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build/win32
kit="" probe="" tqgen=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --kit) kit=$2; shift 2 ;;
    --probe) probe=$2; shift 2 ;;
    --tqgen) tqgen=$2; shift 2 ;;
    *) sed -n '2,24p' "$0" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" 2>/dev/null && pwd) || { echo "e2e-sample: no build tree $build" >&2; exit 2; }
kit=${kit:-$build/SOURCE}
probe=${probe:-$build/bin/tq_e2e_probe.exe}
if [ -z "$tqgen" ]; then
  if [ -x "$src/build/native/bin/tqgen" ]; then tqgen=$src/build/native/bin/tqgen; else tqgen=$build/bin/tqgen.exe; fi
fi
for t in wine Xvfb import make i686-w64-mingw32-g++; do
  command -v $t >/dev/null || { echo "e2e-sample: missing $t (run scripts/install-deps.sh)" >&2; exit 2; }
done

out=$build/e2e
work=$out/sample
step() { echo "e2e-sample: $*"; }
fail() { echo "e2e-sample: FAILED: $*" >&2; exit 1; }
# A Linux path as Wine's programs see it.
winpath() { echo "Z:$(echo "$1" | sed 's,/,\\,g')"; }

# --- what the run needs ------------------------------------------------------
[ -f "$kit/MAKEFILE.OTH" ] || fail "no run-time kit in $kit (MAKEFILE.OTH missing)"
# Without the library the build fails below, which is the honest result.
[ -f "$kit/TQWB.LIB" ] || step "note: the run-time kit in $kit has no library TQWB.LIB"
[ -f "$probe" ] || fail "no window probe $probe"
[ -e "$tqgen" ] || fail "no generator $tqgen"

# --- 1. a fresh copy of the sample -----------------------------------------
rm -rf "$work"
mkdir -p "$work" || fail "cannot make $work"
cp -a "$src/examples/." "$work/" || fail "cannot copy the sample"
desktops=("$work"/*.TQN)
[ ${#desktops[@]} -eq 1 ] && [ -f "${desktops[0]}" ] || fail "examples/ should hold one desktop file"
desktop=${desktops[0]}
name=$(basename "$desktop" .TQN)
title=$(sed -n 's/^Title=//p' "$desktop" | tr -d '\r')
menu_file=$(sed -n 's/^Menu=//p' "$desktop" | tr -d '\r')
[ -n "$title" ] && [ -n "$menu_file" ] || fail "$desktop has no title or no menu"
# The menu bar: the texts of the records at depth 00.
mapfile -t bar < <(tr -d '\r' < "$work/${menu_file%.*}.TQM" | sed -n 's/^\(.*\),00$/\1/p')
step "sample $name: \"$title\", menu bar: ${bar[*]}"

# The settings of the run: the "Other" compiler, the kit, the two drivers.
ini=$out/Tarquil.Ini
write_ini() {
  printf '[Tarquil]\r\nCompiler=Other\r\nTarquilSource=%s\r\nUserName=Sample Developer\r\nCompanyName=Corner Shop\r\n[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\nDLL2=TQC3 .TQB TQC3.DLL\r\n' \
    "$1" > "$ini"
}

export TQ_BUILD_DIR=$build
export TQ_WINEPREFIX=$out/wineprefix
export WINEPREFIX=$TQ_WINEPREFIX
export WINEDEBUG=-all
unset TQ_PRIVATE_DISPLAY

# A private display for everything that runs under Wine here.
xpid=""
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 143' TERM INT
disp=""
for n in $(seq 230 330); do
  [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { disp=":$n"; break; }
done
[ -n "$disp" ] || fail "no free X display"
Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X${disp#:} ] && break; sleep 0.1; done
export DISPLAY=$disp
wine_run() { "$src/scripts/wine-run.sh" "$@"; }
# The prefix is made once, before two programs could both start making it;
# its programs run inside one Wine desktop window of the screen's size.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  step "making the Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX" && wineboot -i >/dev/null 2>&1
  wineserver -w 2>/dev/null
fi
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null

# --- 2. generate --------------------------------------------------------------
step "generating with $tqgen"
case "$tqgen" in
  *.exe|*.EXE)
    write_ini "$(winpath "$kit")"
    wine_run "$tqgen" --ini "$(winpath "$ini")" --source "$(winpath "$kit")" "$(winpath "$desktop")" \
      > "$out/tqgen.log" 2>&1 ;;
  *)
    write_ini "$kit"
    TARQUIL_INI=$ini "$tqgen" --source "$kit" "$desktop" > "$out/tqgen.log" 2>&1 ;;
esac
rc=$?
cat "$out/tqgen.log"
[ $rc -eq 0 ] || fail "tqgen ended with $rc"
[ -f "$work/$name.MAK" ] || fail "tqgen wrote no $name.MAK"

# --- 3. build -------------------------------------------------------------------
step "building: make -f $name.MAK > $name.msg"
(cd "$work" && make -f "$name.MAK" > "$name.msg" 2>&1)
rc=$?
errors=$(tr '[:lower:]' '[:upper:]' < "$work/$name.msg" | grep -n -E 'ERROR|FATAL' | head -40)
if [ -n "$errors" ] || [ $rc -ne 0 ]; then
  tail -n 60 "$work/$name.msg" >&2
  [ -n "$errors" ] && echo "lines with ERROR or FATAL:" >&2 && echo "$errors" >&2
  fail "the build of $name failed (make ended with $rc; messages in $work/$name.msg)"
fi
[ -f "$work/$name.exe" ] || fail "make wrote no $name.exe"

# --- 4. run -------------------------------------------------------------------
step "starting $name.exe under Wine on $DISPLAY"
(cd "$work" && exec "$src/scripts/wine-run.sh" "$name.exe" > "$out/run.log" 2>&1) &
app_pid=$!
wine_run "$probe" wait "$title" 90 "${bar[@]}"
rc=$?
shot=$out/$name-frame.png
import -window root "$shot" 2>/dev/null || fail "no screenshot $shot"
step "screenshot: $shot"
[ $rc -eq 0 ] || fail "the frame window of $name did not come up as it should (program output in $out/run.log)"

# The first menu command that opens a window: its identifier from N.men,
# its number from N.h, the window's caption from its CreateMDIChild call.
opener=$(tr -d '\r' < "$work/$name.men" | awk '
  /case CM_/ { id = $2; sub(/:$/, "", id) }
  /CreateMDIChild\("Database", "/ && id != "" {
    match($0, /CreateMDIChild\("Database", "[^"]*"/)
    print id "\t" substr($0, RSTART + 28, RLENGTH - 29); exit }')
if [ -n "$opener" ]; then
  id=${opener%%$'\t'*}
  caption=${opener#*$'\t'}
  number=$(tr -d '\r' < "$work/$name.h" | sed -n "s/^#define $id[[:space:]]*\([0-9][0-9]*\)\$/\1/p")
  [ -n "$number" ] || fail "$name.h defines no $id"
  step "menu command $id ($number) opens \"$caption\""
  wine_run "$probe" command "$title" 30 "$number" "$caption"
  rc=$?
  sleep 1
  shot=$out/$name-window.png
  import -window root "$shot" 2>/dev/null || fail "no screenshot $shot"
  step "screenshot: $shot"
  [ $rc -eq 0 ] || fail "the menu command $id did not open \"$caption\""
fi
# A formula of the menu: the command whose case calls FIELD(). It reads a
# field of the data file it names through a math function into the shop's
# helper Say(), which writes the value to NOTE.TXT; the window of that file
# (the window file of the same base name) is opened first, so that the file
# has a current record. The note must be the square root of a quantity,
# which a wrong file number (FIELD of another file reads nothing: 0) fails.
formula=$(tr -d '\r' < "$work/$name.men" | awk '
  /case CM_/ { id = $2; sub(/:$/, "", id) }
  /FIELD\(/ && id != "" { print id; exit }')
if [ -n "$formula" ]; then
  data=$(tr -d '\r' < "$work/${menu_file%.*}.TQM" | sed -n 's/^DO_FUNCTION,.*FIELD(\([^,]*\),.*/\1/p' | head -n 1)
  base=${data%.*}
  shower=$(tr -d '\r' < "$work/$name.men" | awk -v init="(long)InitDLG_$base," '
    /case CM_/ { id = $2; sub(/:$/, "", id) }
    /CreateMDIChild\("Database", "/ { match($0, /CreateMDIChild\("Database", "[^"]*"/)
      caption = substr($0, RSTART + 28, RLENGTH - 29) }
    index($0, init) && id != "" { print id "\t" caption; exit }')
  [ -n "$shower" ] || fail "no menu command opens the window of $data"
  number_of() { tr -d '\r' < "$work/$name.h" | sed -n "s/^#define $1[[:space:]]*\([0-9][0-9]*\)\$/\1/p"; }
  id=${shower%%$'\t'*}
  caption=${shower#*$'\t'}
  step "menu command $id opens \"$caption\", the window of $data"
  wine_run "$probe" command "$title" 30 "$(number_of "$id")" "$caption" || fail "the menu command $id did not open \"$caption\""
  rm -f "$work/NOTE.TXT"
  step "menu formula $formula: $(tr -d '\r' < "$work/${menu_file%.*}.TQM" | grep -m 1 '^DO_FUNCTION,')"
  wine_run "$probe" command "$title" 30 "$(number_of "$formula")" "$caption" || fail "the menu formula $formula brought up a message"
  for _ in $(seq 50); do [ -s "$work/NOTE.TXT" ] && break; sleep 0.2; done
  [ -s "$work/NOTE.TXT" ] || fail "the menu formula $formula wrote no NOTE.TXT"
  note=$(tr -d '\r\n' < "$work/NOTE.TXT")
  step "the formula noted $note"
  awk -v v="$note" 'BEGIN { q = v * v; exit !(v > 0 && q - int(q + 0.5) < 1e-4 && int(q + 0.5) - q < 1e-4) }' ||
    fail "the menu formula noted \"$note\", not the square root of a quantity"
fi
wine_run "$probe" close "$title" 30 || fail "$name did not close"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$app_pid" 2>/dev/null; then fail "$name was still running after its window closed"; fi
wait "$app_pid"
rc=$?
app_pid=""
[ $rc -eq 0 ] || fail "$name ended with exit code $rc (program output in $out/run.log)"
step "passed"
