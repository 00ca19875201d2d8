#!/usr/bin/env bash
# Runs the release test (the suite Release of gui_newcomer_test.cpp) as a
# Windows user meets Tarquil: the archive made by the target `release`,
# unpacked into an empty folder, a fresh Wine prefix and home folder, no
# settings file, and nothing of the build tree on the way: Tarquil.exe is
# started from the unpacked BIN folder.
#   release-run.sh tq_wine_tests.exe
set -euo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${TQ_BUILD_DIR:-$here/build/win32}
# The archive from what is built, as the target `release` makes it; not
# through the build, which would copy files other tests are reading.
cmake -DFILES="$build/release-files.cmake" -P "$here/cmake/make_release.cmake" >/dev/null
zip=$(ls -t "$build"/Tarquil-*-win32.zip | head -n 1)
# Outside the build tree, so that a path into it cannot work by chance;
# kept when the test fails, for a look at what it left.
work=$(mktemp -d "${TMPDIR:-/tmp}/tq-release.XXXXXX")
# A folder with a blank in its name, as a Windows user's Downloads folder
# often has.
unpacked="$work/My Downloads"
mkdir -p "$work/home" "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
top=$(ls -d "$unpacked"/Tarquil-*-win32)
export HOME=$work/home
export WINEPREFIX=$work/prefix TQ_WINEPREFIX=$work/prefix
unset TARQUIL_INI TARQUIL_PROJECTS TARQUIL_MAKE
. "$here/scripts/tarquil-env.sh"
TQ_RELEASE_DIR=$(tq_windows_path "$top")
TQ_BUILD_TREE=$(tq_windows_path "$(realpath "$build")")
export TQ_RELEASE_DIR TQ_BUILD_TREE
export TQ_DISPLAY_FIRST=${TQ_DISPLAY_FIRST:-280} TQ_PRIVATE_DISPLAY=1
rc=0
"$here/scripts/wine-run.sh" "$exe" --gtest_filter='Release.*' || rc=$?
# The prefix's programs are ended (and waited for) before it goes.
WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
WINEPREFIX=$work/prefix wineserver -w 2>/dev/null || true
if [ "$rc" -eq 0 ]; then rm -rf "$work"; else echo "release-run: left $work" >&2; fi
exit "$rc"
