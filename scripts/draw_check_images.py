#!/usr/bin/env python3
"""Draws the grid's check-box and LED images (15 x 15, 24-bit BMP, magenta is transparent).

Run from vantic/resources: python3 ../../scripts/draw_check_images.py. The BMPs are checked in.
"""
import struct

SIZE = 15
CLEAR = (255, 0, 255)


def write_bmp(name, pixels):
    row_bytes = (SIZE * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(SIZE)):
        row = bytearray()
        for x in range(SIZE):
            r, g, b = pixels[y][x]
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        data += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name + '.bmp', 'wb') as f:
        f.write(header + info + data)


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def check_box(mark):
    """A sunken 13 x 13 box inside the transparent margin; mark is None, 'tick' or 'gray'."""
    p = blank()
    face = (192, 192, 192) if mark == 'gray' else (255, 255, 255)
    for y in range(1, 14):
        for x in range(1, 14):
            p[y][x] = face
    for i in range(1, 14):
        p[1][i] = p[i][1] = (128, 128, 128)          # outer shadow, top and left
        p[13][i] = p[i][13] = (255, 255, 255)        # outer highlight, bottom and right
    for i in range(2, 13):
        p[2][i] = p[i][2] = (64, 64, 64)             # inner dark edge
        p[12][i] = p[i][12] = (212, 208, 200)        # inner light edge
    if mark:
        ink = (128, 128, 128) if mark == 'gray' else (0, 0, 0)
        # A tick three pixels thick: down from (4,6) to (6,8), then up to (10,4).
        for x, y in [(4, 6), (5, 7), (6, 8), (7, 7), (8, 6), (9, 5), (10, 4)]:
            for d in range(3):
                p[y + d][x] = ink
    return p


def led(colour, lit):
    """A round lamp: lit with a bright core and a highlight, unlit dark."""
    p = blank()
    r, g, b = colour
    centre = 7
    for y in range(SIZE):
        for x in range(SIZE):
            d2 = (x - centre) ** 2 + (y - centre) ** 2
            if d2 > 36:
                continue
            if d2 > 25:
                p[y][x] = (64, 64, 64)               # rim
            elif lit:
                k = 1.0 - d2 / 40.0
                p[y][x] = (int(r * k + 40 * (1 - k)), int(g * k + 40 * (1 - k)), int(b * k + 40 * (1 - k)))
            else:
                p[y][x] = (r // 3, g // 3, b // 3)
    if lit:
        for x, y in [(5, 4), (6, 4), (4, 5), (5, 5)]:
            p[y][x] = (255, 255, 255)
    return p


GREEN = (0, 230, 0)
RED = (240, 0, 0)
write_bmp('XK_LEDGREENON', led(GREEN, True))
write_bmp('XK_LEDREDON', led(RED, True))
write_bmp('XK_LEDGREENOFF', led(GREEN, False))
write_bmp('XK_LEDREDOFF', led(RED, False))
write_bmp('XK_CHECKON', check_box('tick'))
write_bmp('XK_CHECKOFF', check_box(None))
write_bmp('XK_CHECKGRAY', check_box('gray'))
