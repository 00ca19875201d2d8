#!/usr/bin/env bash
# Builds and runs the designers' benchmark under Wine on a private virtual
# display, over a copy of the sample desktop:
#   bench/designer_bench.sh [--build DIR] [--runs N] [GTEST OPTIONS...]
# DIR is the win32 build tree (default build/win32).
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build/win32
if [ "${1:-}" = "--build" ]; then build=$(cd "$2" && pwd); shift 2; fi
cmake --build "$build" --target tq_designer_bench -j6 >/dev/null || exit 1
export TQ_BUILD_DIR=$build
export TQ_TEST_DATA=Z:$here/tests/data
export TQ_PRIVATE_DISPLAY=1
exec "$here/scripts/wine-run.sh" "$build/bin/tq_designer_bench.exe" "$@"
