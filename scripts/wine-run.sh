#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix under the build tree, on the
# display of the test session that TQ_WINE_SESSION names (wine-session.sh),
# else on the current X display or, when there is none, on a private
# virtual one.
#   wine-run.sh PROGRAM.exe [ARGS...]
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TQ_BUILD_DIR:-$here/build/win32}
export WINEPREFIX=${TQ_WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
for t in wine Xvfb; do command -v $t >/dev/null || { echo "wine-run: missing $t (run scripts/install-deps.sh)" >&2; exit 2; }; done

if [ -n "${TQ_WINE_SESSION:-}" ] && [ -z "${TQ_PRIVATE_DISPLAY:-}" ] && [ -s "$TQ_WINE_SESSION/display" ]; then
  export DISPLAY=$(cat "$TQ_WINE_SESSION/display")
fi
xpid=""
cleanup() { [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] || [ -n "${TQ_PRIVATE_DISPLAY:-}" ]; then
  disp=""
  # Runs started side by side (ctest -j) look from different numbers on. A
  # number another run took in the meantime makes Xvfb end at once: then
  # the next one is tried, so that two runs never share a display.
  first=${TQ_DISPLAY_FIRST:-120}
  for n in $(seq "$first" $((first + 100))); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    for _ in $(seq 50); do
      kill -0 "$xpid" 2>/dev/null || break
      [ -e /tmp/.X11-unix/X$n ] && break
      sleep 0.1
    done
    # The lock file names the server that holds the number.
    if kill -0 "$xpid" 2>/dev/null && [ -e /tmp/.X11-unix/X$n ] &&
       [ "$(tr -dc 0-9 < /tmp/.X$n-lock 2>/dev/null)" = "$xpid" ]; then
      disp=":$n"
      break
    fi
    kill "$xpid" 2>/dev/null
    xpid=""
  done
  [ -n "$disp" ] || { echo "wine-run: no free X display" >&2; exit 2; }
  export DISPLAY=$disp
fi
# The prefix is made, and given Wine's fonts, as the start command does.
. "$here/scripts/tarquil-env.sh"
tq_wine_prefix 2>/dev/null
wine "$@"
rc=$?
exit $rc
