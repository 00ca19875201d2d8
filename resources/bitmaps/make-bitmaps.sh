#!/usr/bin/env bash
# Draws the toolbar's button faces with ImageMagick and writes them as
# 24-bit .bmp files of 34 by 38 pixels, the inside of a bevelled 36 by 40
# button, on the toolbar's light grey. The .bmp files are kept in the
# repository; run this only to change them.
set -euo pipefail
cd "$(dirname "$0")"
face() { # NAME PRIMITIVES...
  local name=$1; shift
  local args=()
  for p in "$@"; do args+=(-draw "$p"); done
  convert -size 34x38 xc:'#c0c0c0' "${args[@]}" -type TrueColor "BMP3:$name.bmp"
}

# Help: a blue disc with a white question mark.
face q_helps \
  "stroke #10307a fill #2f5fc8 circle 17,17 17,5" \
  "stroke none fill #ffffff rectangle 14,8 20,10" \
  "stroke none fill #ffffff rectangle 12,10 15,13" \
  "stroke none fill #ffffff rectangle 20,10 22,15" \
  "stroke none fill #ffffff rectangle 18,15 21,17" \
  "stroke none fill #ffffff rectangle 16,17 18,21" \
  "stroke none fill #ffffff rectangle 16,23 18,25"

# Open: a yellow folder, its lid open.
face q_opens \
  "stroke #7a5a00 fill #e8b830 polygon 4,10 12,10 14,13 28,13 28,29 4,29" \
  "stroke #7a5a00 fill #ffd860 polygon 4,29 9,17 32,17 28,29"

# Save: a diskette.
face q_windows \
  "stroke #1a1a40 fill #3a4aa0 rectangle 5,5 29,30" \
  "stroke #1a1a40 fill #e8e8f0 rectangle 9,5 25,14" \
  "stroke none fill #3a4aa0 rectangle 20,7 23,12" \
  "stroke #1a1a40 fill #d0d0d0 rectangle 10,19 24,30"

# Menus: a menu bar with a dropped list.
face q_menus \
  "stroke #303030 fill #ffffff rectangle 4,6 30,11" \
  "stroke none fill #2f5fc8 rectangle 5,7 12,10" \
  "stroke #303030 fill #ffffff rectangle 5,11 20,29" \
  "stroke #808080 fill none line 8,15 17,15" \
  "stroke #808080 fill none line 8,19 17,19" \
  "stroke #808080 fill none line 8,23 17,23"
