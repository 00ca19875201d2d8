#!/usr/bin/env bash
# Builds Tarquil if needed and starts it (under Wine on Linux).
#   run-tarquil.sh [DESKTOP.TQN]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
case "$(uname -s)" in
  MINGW*|MSYS*|CYGWIN*) echo "On Windows, build with the win32 preset and start build/win32/bin/Tarquil.exe." >&2; exit 1 ;;
esac
if [ -z "${DISPLAY:-}" ]; then
  echo "Tarquil is a windowed program and there is no display (DISPLAY is not set)." >&2
  echo "Run it from a desktop session, or start a virtual one: Xvfb :1 & DISPLAY=:1 $0" >&2
  exit 1
fi
bash scripts/install-deps.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target Tarquil >/dev/null
bin=$here/build/win32/bin
# Started from bin/, the first run takes bin/'s parent as the working folder
# and its SOURCE folder (the run-time kit, copied there by the build) as the
# source directory. The user's own Wine prefix keeps the settings file.
export WINEDEBUG=${WINEDEBUG:--all}
args=()
for a in "$@"; do
  # A desktop named by a Linux path reaches the program as a Windows path.
  if [ -e "$a" ]; then args+=("Z:$(realpath "$a" | tr / '\\')"); else args+=("$a"); fi
done
cd "$bin"
exec wine ./Tarquil.exe "${args[@]}"
