#!/usr/bin/env bash
# Makes the Windows release archive build/win32/Tarquil-<version>-win32.zip:
# configures the win32 build when it is not, builds what is out of date and
# assembles the archive (the CMake target `release`, cmake/release.cmake).
#   make-release.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 0 ]; then
  echo "usage: $0" >&2
  exit 2
fi
bash "$here/scripts/install-deps.sh"
cd "$here"
if [ ! -f build/win32/CMakeCache.txt ]; then
  echo "make-release: configuring the Windows build (build/win32)" >&2
  cmake --preset win32
fi
cmake --build --preset win32 -j "$(nproc)" --target release
ls "$here"/build/win32/Tarquil-*-win32.zip
