#!/usr/bin/env bash
# Draws the program's icons with ImageMagick and writes them as .ico files
# holding a 32x32 and a 16x16 image each. The .ico files are kept in the
# repository; run this only to change them.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# draw NAME SIZE PRIMITIVES...: one image of SIZE x SIZE on a clear ground.
draw() {
  local name=$1 size=$2; shift 2
  local args=()
  for p in "$@"; do args+=(-draw "$p"); done
  convert -size "${size}x${size}" xc:none "${args[@]}" "$tmp/$name-$size.png"
}
pack() { convert "$tmp/$1-32.png" "$tmp/$1-16.png" "$1.ico"; }

# A data store: a cylinder with two bands.
cyl32() { # x y w h colour band
  local x=$1 y=$2 w=$3 h=$4 c=$5 b=$6 rx=$(( $3 / 2 )) ry=$(( $3 / 6 ))
  local cx=$(( x + rx )) bot=$(( y + h ))
  echo "stroke $b fill $c rectangle $x,$y $((x + w)),$bot"
  echo "stroke none fill $c rectangle $((x + 1)),$y $((x + w - 1)),$bot"
  echo "stroke $b fill $c ellipse $cx,$bot $rx,$ry 0,180"
  echo "stroke $b fill $c ellipse $cx,$((y + h / 3)) $rx,$ry 0,180"
  echo "stroke $b fill $c ellipse $cx,$((y + 2 * h / 3)) $rx,$ry 0,180"
  echo "stroke $b fill #fff4c0 ellipse $cx,$y $rx,$ry 0,360"
}

mapfile -t app32 < <(
  echo "stroke #1a2a6c fill #ffffff rectangle 1,2 24,22"
  echo "stroke none fill #2b4db8 rectangle 2,3 23,7"
  echo "stroke none fill #ffffff rectangle 19,4 22,6"
  echo "stroke #9aa6c8 fill none line 5,11 20,11"
  echo "stroke #9aa6c8 fill none line 5,15 16,15"
  cyl32 16 15 14 13 "#f2b530" "#7a5200")
draw morvale 32 "${app32[@]}"
draw morvale 16 \
  "stroke #1a2a6c fill #ffffff rectangle 0,1 11,11" \
  "stroke none fill #2b4db8 rectangle 1,2 10,3" \
  "stroke #7a5200 fill #f2b530 rectangle 7,8 15,14" \
  "stroke #7a5200 fill #fff4c0 ellipse 11,8 4,1.5 0,360" \
  "stroke #7a5200 fill #f2b530 ellipse 11,14 4,1.5 0,180"
pack morvale

draw desktop 32 \
  "stroke #303030 fill #c8c8c8 roundrectangle 2,3 29,23 2,2" \
  "stroke #303030 fill #1c7c84 rectangle 5,6 26,20" \
  "stroke none fill #6cc8c8 rectangle 7,8 14,12" \
  "stroke none fill #f2b530 rectangle 16,8 24,12" \
  "stroke none fill #ffffff rectangle 7,14 24,17" \
  "stroke #303030 fill #a0a0a0 polygon 12,24 19,24 21,28 10,28" \
  "stroke #303030 fill #c8c8c8 rectangle 7,28 24,30"
draw desktop 16 \
  "stroke #303030 fill #c8c8c8 rectangle 0,1 15,11" \
  "stroke none fill #1c7c84 rectangle 2,3 13,9" \
  "stroke none fill #f2b530 rectangle 8,4 12,6" \
  "stroke #303030 fill #a0a0a0 rectangle 5,12 10,13" \
  "stroke #303030 fill #c8c8c8 rectangle 3,14 12,15"
pack desktop

draw windows 32 \
  "stroke #1a2a6c fill #ffffff rectangle 2,3 29,28" \
  "stroke none fill #2b4db8 rectangle 3,4 28,8" \
  "stroke none fill #ffffff rectangle 24,5 27,7" \
  "stroke #606060 fill none line 5,13 11,13" \
  "stroke #606060 fill #f4f4f4 rectangle 13,11 26,15" \
  "stroke #606060 fill none line 5,19 11,19" \
  "stroke #606060 fill #f4f4f4 rectangle 13,17 26,21" \
  "stroke #303030 fill #c8c8c8 rectangle 18,23 26,26"
draw windows 16 \
  "stroke #1a2a6c fill #ffffff rectangle 0,1 15,14" \
  "stroke none fill #2b4db8 rectangle 1,2 14,3" \
  "stroke #606060 fill #f4f4f4 rectangle 6,5 13,7" \
  "stroke #606060 fill #f4f4f4 rectangle 6,9 13,11" \
  "stroke #606060 fill none line 2,6 4,6" \
  "stroke #606060 fill none line 2,10 4,10"
pack windows

draw menu 32 \
  "stroke #303030 fill #d8d8d8 rectangle 1,2 30,7" \
  "stroke none fill #2b4db8 rectangle 3,3 10,6" \
  "stroke none fill #606060 rectangle 13,4 18,5" \
  "stroke none fill #606060 rectangle 21,4 27,5" \
  "stroke #303030 fill #ffffff rectangle 3,7 20,29" \
  "stroke none fill #505050 rectangle 6,11 16,12" \
  "stroke none fill #2b4db8 rectangle 4,15 19,19" \
  "stroke none fill #ffffff rectangle 6,17 16,17" \
  "stroke none fill #505050 rectangle 6,22 14,23" \
  "stroke none fill #505050 rectangle 6,26 17,27"
draw menu 16 \
  "stroke #303030 fill #d8d8d8 rectangle 0,0 15,3" \
  "stroke none fill #2b4db8 rectangle 1,1 5,2" \
  "stroke #303030 fill #ffffff rectangle 1,3 10,15" \
  "stroke none fill #505050 rectangle 3,5 8,5" \
  "stroke none fill #2b4db8 rectangle 2,7 9,9" \
  "stroke none fill #505050 rectangle 3,11 7,11" \
  "stroke none fill #505050 rectangle 3,13 8,13"
pack menu

mapfile -t data32 < <(cyl32 6 6 20 21 "#3a9a4a" "#154d20")
draw datafile 32 "${data32[@]}"
draw datafile 16 \
  "stroke #154d20 fill #3a9a4a rectangle 2,3 13,13" \
  "stroke #154d20 fill #3a9a4a ellipse 7.5,13 5.5,2 0,180" \
  "stroke #154d20 fill #3a9a4a ellipse 7.5,8 5.5,2 0,180" \
  "stroke #154d20 fill #c8f0c8 ellipse 7.5,3 5.5,2 0,360"
pack datafile
