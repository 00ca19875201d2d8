#!/usr/bin/env bash
# Runs the newcomer test (gui_newcomer_test.cpp) as a newcomer starts: a fresh
# Wine prefix and home folder, no settings file, and the sample named by a
# relative path from a folder outside the repository, prepared by the start
# command's own functions.
#   newcomer-run.sh tq_wine_tests.exe
set -euo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${TQ_BUILD_DIR:-$here/build/win32}
work=$build/newcomer
rm -rf "$work"
mkdir -p "$work/home" "$work/elsewhere"
export HOME=$work/home
export WINEPREFIX=$work/prefix TQ_WINEPREFIX=$work/prefix
unset TARQUIL_INI TARQUIL_PROJECTS
. "$here/scripts/tarquil-env.sh"
cd "$work/elsewhere"
tq_prepare_start "$PWD" "$(realpath --relative-to="$PWD" "$here/examples/SALES.TQN")"
export TQ_NEWCOMER_DESKTOP=$tq_start_desktop
# A virtual display of its own, apart from the other Wine tests running beside it.
export TQ_DISPLAY_FIRST=${TQ_DISPLAY_FIRST:-240} TQ_PRIVATE_DISPLAY=1
exec "$here/scripts/wine-run.sh" "$exe" --gtest_filter='Newcomer.*'
