#!/usr/bin/env python3
# Makes the window designer's placement cursors: a black arrow with a white
# rim whose tip is the hot spot, and beside it the letters of the kind that
# a click places. 32 by 32 pixels, two colours.
import os
import struct

FONT = {  # 5 by 7 letters, one string per row
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'F': ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'X': ["10001", "01010", "00100", "00100", "00100", "01010", "10001"],
}

ARROW = [
    "B", "BB", "BWB", "BWWB", "BWWWB", "BWWWWB", "BWWWWWB", "BWWWWWWB",
    "BWWWWWWWB", "BWWWWWBBBB", "BWWBWWB", "BWB BWWB", "BB  BWWB", "B    BWWB",
    "     BWWB", "      BB",
]

CURSORS = {
    "date.cur": "D", "time.cur": "T", "icon.cur": "I", "bitmap.cur": "B",
    "text.cur": "A", "push.cur": "P", "okpush.cur": "OK", "cancelpush.cur": "X",
    "field.cur": "F",
}


def cursor(letters):
    # 0 transparent, 1 black, 2 white
    px = [[0] * 32 for _ in range(32)]
    for y, row in enumerate(ARROW):
        for x, c in enumerate(row):
            if c == 'W':
                px[y][x] = 1   # the arrow's body is black
            elif c == 'B':
                px[y][x] = 2   # with a white rim
    x0, y0 = 12, 18
    for n, letter in enumerate(letters):
        glyph = FONT[letter]
        for y in range(-1, 8):
            for x in range(-1, 6):
                px[y0 + y][x0 + n * 7 + x] = 2   # white box behind the letter
        for y, row in enumerate(glyph):
            for x, c in enumerate(row):
                if c == '1':
                    px[y0 + y][x0 + n * 7 + x] = 1
    xor_rows, and_rows = [], []
    for y in reversed(range(32)):
        xor_bits = and_bits = 0
        for x in range(32):
            p = px[y][x]
            bit = 1 << (31 - x)
            if p == 0:
                and_bits |= bit
            elif p == 2:
                xor_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, 0, 0, len(image), 22)
    return directory + entry + image


here = os.path.dirname(os.path.abspath(__file__))
for name, letters in CURSORS.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(cursor(letters))
