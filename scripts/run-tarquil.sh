#!/usr/bin/env bash
# Builds what Tarquil needs to generate, compile and run an application (when
# it is not up to date) and starts Tarquil under Wine.
#   run-tarquil.sh [DESKTOP.TQN]
# A relative desktop name is taken from the folder the command is started
# in. A desktop of the repository's examples/ is opened from a copy in the
# projects folder (~/TarquilProjects, or $TARQUIL_PROJECTS), made on first
# use; new desktops go into that folder too.
set -euo pipefail
caller=$PWD
. "$(dirname "$0")/tarquil-env.sh"
here=$tq_root
case "$(uname -s)" in
  MINGW*|MSYS*|CYGWIN*) echo "On Windows, build with the win32 preset and start build/win32/bin/Tarquil.exe." >&2; exit 1 ;;
esac
if [ $# -gt 1 ]; then
  echo "usage: $0 [DESKTOP.TQN]" >&2
  exit 2
fi
# The desktop is found before anything changes the folder (and copied when
# it is the sample).
tq_prepare_start "$caller" "${1:-}" || exit 1
if [ -z "${DISPLAY:-}" ]; then
  echo "Tarquil is a windowed program and there is no display (DISPLAY is not set)." >&2
  echo "Run it from a desktop session, or start a virtual one: Xvfb :1 & DISPLAY=:1 $0" >&2
  exit 1
fi
bash "$here/scripts/install-deps.sh"

# Everything a Compile needs: the program and its meter control, both file
# access drivers, MAKE.EXE, the command-line tools and the run-time kit in
# build/win32/SOURCE (TQWB.LIB, headers, skeletons, templates). make rebuilds
# only what is out of date.
cd "$here"
if [ ! -f build/win32/CMakeCache.txt ]; then
  echo "run-tarquil: configuring the Windows build (build/win32)" >&2
  cmake --preset win32
fi
echo "run-tarquil: building what is out of date" >&2
cmake --build --preset win32 -j "$(nproc)" --target Tarquil MyMeter qxb tqc3 make_launcher tqgen tqdata ZozErazi tq_kit_dir

export WINEDEBUG=${WINEDEBUG:--all}
tq_wine_prefix

# Started from bin/, the first run takes the SOURCE folder beside bin/ as the
# source directory and the projects folder as the working folder. The Wine
# prefix keeps the settings file (drive_c/windows/Tarquil.Ini) unless
# TARQUIL_INI names another.
args=()
[ -n "$tq_start_desktop" ] && args+=("$tq_start_desktop")
cd "$here/build/win32/bin"
exec wine ./Tarquil.exe "${args[@]}"
