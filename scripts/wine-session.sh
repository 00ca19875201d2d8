#!/usr/bin/env bash
# One virtual display and one running Wine server for a whole test run, so
# that the Wine tests (one CTest entry per suite) do not each start their own.
#   wine-session.sh start DIR   starts Xvfb on a free display and the Wine
#                               server of the prefix (made first when
#                               missing); DIR/display holds the display
#   wine-session.sh stop DIR    ends both
# wine-run.sh uses the display when TQ_WINE_SESSION names DIR.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TQ_BUILD_DIR:-$here/build/win32}
export WINEPREFIX=${TQ_WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
[ $# -eq 2 ] || { sed -n '2,8p' "$0" >&2; exit 2; }
dir=$2
case "$1" in
  start)
    for t in wine wineserver Xvfb; do
      command -v $t >/dev/null || { echo "wine-session: missing $t (run scripts/install-deps.sh)" >&2; exit 2; }
    done
    mkdir -p "$dir" || exit 1
    # A session left over from a run that was killed ends first.
    "$0" stop "$dir"
    disp=""
    for n in $(seq 120 220); do
      [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { disp=":$n"; break; }
    done
    [ -n "$disp" ] || { echo "wine-session: no free X display" >&2; exit 1; }
    # Started apart from this script's own process group, so that it
    # outlives the CTest entry that starts it.
    setsid Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 < /dev/null &
    echo $! > "$dir/xvfb.pid"
    for _ in $(seq 100); do [ -e /tmp/.X11-unix/X${disp#:} ] && break; sleep 0.1; done
    [ -e /tmp/.X11-unix/X${disp#:} ] || { echo "wine-session: Xvfb did not start on $disp" >&2; exit 1; }
    export DISPLAY=$disp
    # Made, and given Wine's fonts, as the start command does.
    . "$here/scripts/tarquil-env.sh"
    tq_wine_prefix 2>/dev/null
    # The server stays up between the programs of the run, and so do the
    # programs Wine starts beside the first one (services, desktop): they
    # start here, apart from any test's output, which CTest would otherwise
    # wait on until they end.
    setsid wineserver -p >/dev/null 2>&1 < /dev/null
    setsid wineboot >/dev/null 2>&1 < /dev/null
    echo "$disp" > "$dir/display"
    echo "wine-session: display $disp, prefix $WINEPREFIX"
    ;;
  stop)
    rm -f "$dir/display"
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
    if [ -f "$dir/xvfb.pid" ]; then
      kill "$(cat "$dir/xvfb.pid")" 2>/dev/null
      rm -f "$dir/xvfb.pid"
    fi
    exit 0
    ;;
  *) sed -n '2,8p' "$0" >&2; exit 2 ;;
esac
