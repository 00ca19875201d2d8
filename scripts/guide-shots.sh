#!/usr/bin/env bash
# Takes the user guide's screenshots of the real program: Tarquil.exe of the
# win32 build on a copy of the sample project, under Wine inside a Wine
# desktop window on a private virtual display, driven by keys (xdotool), and
# the generated sample program as scripts/e2e-sample.sh shows it. The
# pictures go to guide/images/ (small PNGs, committed with the guide).
# Not part of the tests: run it by hand after a change the pictures show.
#
#   guide-shots.sh [--build DIR] [--no-program]
#
#   --build       the win32 build tree (default build/win32, built already)
#   --no-program  keep guide/images/generated-program.png as it is
#
# Needs: wine, Xvfb, xdotool, ImageMagick (import, convert).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build/win32
program=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --no-program) program=0; shift ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
  esac
done
for t in wine Xvfb xdotool import convert; do
  command -v $t >/dev/null || { echo "guide-shots: missing $t" >&2; exit 2; }
done
bin=$build/bin
[ -f "$bin/Tarquil.exe" ] || { echo "guide-shots: no $bin/Tarquil.exe (build the win32 preset)" >&2; exit 2; }
images=$src/guide/images
mkdir -p "$images"

work=$(mktemp -d "${TMPDIR:-/tmp}/tq-guide-shots.XXXXXX")
cp -r "$src/examples" "$work/sample"
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
cat > "$work/Tarquil.Ini" <<EOF
[Tarquil]
Toolbar=Horizontal
UserName=Guide
CompanyName=Tarquil
Compiler=Other
TarquilSource=$(winpath "$build/SOURCE")
WorkingDir=$(winpath "$work/sample")
GridWidth=9
GridHeight=9
GridOn=TRUE
[FileAccessDLLs]
DLL1=XBASE .DBF QXB.DLL
DLL2=TARQUIL .TQB TQC3.DLL
EOF

# A prefix of its own, so that ending its programs leaves the tests' alone.
export WINEPREFIX=${TQ_SHOTS_PREFIX:-$build/guide-shots-prefix} WINEDEBUG=-all
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export TARQUIL_INI=$(winpath "$work/Tarquil.Ini")
# Made, and given its fonts, as the start command makes the user's.
. "$src/scripts/tarquil-env.sh"
tq_wine_prefix

disp=""
for n in $(seq 140 200); do
  [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { disp=":$n"; break; }
done
[ -n "$disp" ] || { echo "guide-shots: no free X display" >&2; exit 2; }
size=1000x700
Xvfb "$disp" -screen 0 ${size}x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
wpid=""
cleanup() {
  [ -n "$wpid" ] && kill "$wpid" 2>/dev/null
  kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$disp
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X${disp#:} ] && break; sleep 0.1; done

# The picture of the Wine desktop, cut to what differs from its background
# and reduced to a small palette PNG.
shoot() {
  local name=$1
  import -window root "$work/raw.png"
  convert "$work/raw.png" -fuzz 2% -trim +repage -colors 128 -strip "PNG8:$images/$name"
  echo "guide-shots: $images/$name ($(stat -c %s "$images/$name") bytes)"
}
keys() { xdotool key --delay 120 "$@"; }

# One session of Tarquil on the sample: started, the panel given time to
# come up (the splash goes after two seconds), the keys typed, the picture
# taken, the program ended.
session() {
  local name=$1 wait=$2
  shift 2
  (cd "$work/sample" && exec wine explorer "/desktop=guide,$size" "$bin/Tarquil.exe" \
    "$(winpath "$work/sample/SALES.TQN")") >/dev/null 2>&1 &
  wpid=$!
  sleep 8
  xdotool mousemove 990 690
  local step
  for step in "$@"; do
    case "$step" in
      type:*) xdotool type --delay 60 "${step#type:}" ;;
      wait:*) sleep "${step#wait:}" ;;
      click:*|dclick:*)
        # A point of the frame: its place on the Wine desktop is where the
        # picture stops being background.
        import -window root "$work/raw.png"
        local at x y
        at=$(convert "$work/raw.png" -fuzz 2% -trim -format '%X %Y' info:)
        x=${step#*click:}; y=${x#*,}; x=${x%,*}
        xdotool mousemove $(( ${at%% *} + x )) $(( ${at##* } + y ))
        case "$step" in d*) xdotool click --repeat 2 --delay 80 1 ;; *) xdotool click 1 ;; esac
        xdotool mousemove 990 690 ;;
      *) keys "$step" ;;
    esac
  done
  sleep "$wait"
  shoot "$name"
  kill "$wpid" 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  wpid=""
}

# From the panel's title box, Tabs reach the boxes of the steps: two for
# DataFiles, four for Windows. Enter opens the named file, Enter again
# answers Yes to "Edit ...?".
session desktop-panel.png 0
session window-designer.png 4 Tab Tab Tab Tab Tab Tab Home shift+End type:CUSTOMER.TQW \
  Return wait:2 Return
session data-file-designer.png 4 Tab Tab Tab Tab Home shift+End type:CUSTOMER.DBF \
  Return wait:2 Return
# In the designer a double click on a field of the list (NAME, its place
# in the frame) opens Edit Field.
session field-dialog.png 3 Tab Tab Tab Tab Home shift+End type:CUSTOMER.DBF \
  Return wait:2 Return wait:4 dclick:40,149 wait:2
# Update Menu opens the menu without a question.
# The preview's File menu dropped down (its place in the frame).
session menu-designer.png 3 alt+u wait:4 click:89,156

if [ "$program" = 1 ]; then
  # The generated program: the end-to-end script builds and shoots it.
  bash "$src/scripts/e2e-sample.sh" --build "$build" >/dev/null
  shot=$(ls -t "$build"/e2e/*-window.png 2>/dev/null | head -1)
  [ -n "$shot" ] || { echo "guide-shots: the end-to-end run left no screenshot" >&2; exit 1; }
  convert "$shot" -fuzz 2% -trim +repage -colors 128 -strip "PNG8:$images/generated-program.png"
  echo "guide-shots: $images/generated-program.png"
fi
