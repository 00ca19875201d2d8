#!/usr/bin/env bash
# Installs the Debian packages that the builds and tests need.
# Does nothing when everything is already there.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

pkgs=(cmake g++ make ninja-build googletest libgtest-dev libgmock-dev clang libclang-rt-14-dev
      g++-mingw-w64-i686-posix mingw-w64-i686-dev mingw-w64-tools binutils-mingw-w64-i686
      wine wine32:i386 xvfb xauth imagemagick fonts-wine x11-utils xdotool dbview python3-dbf
      unixodbc unixodbc-dev odbc-postgresql postgresql libodbc2:i386 odbc-postgresql:i386
      libsqliteodbc)
for p in "${pkgs[@]}"; do have_pkg "$p" || need+=("$p"); done
[ ${#need[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "installing: ${need[*]}" >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
