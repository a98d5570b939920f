#!/usr/bin/env python3
# Writes GenericIcon.ico: the control's generic file icon (a sheet of paper with a folded
# corner) at 16, 32 and 48 pixels, 32-bit with alpha. Run it again after changing it.
import struct, sys

PAGE = (250, 240, 200)      # the sheet
OUTLINE = (64, 64, 64)
FOLD = (150, 170, 200)      # the folded corner
LINES = (120, 140, 180)     # text lines on the sheet

def pixels(size):
    s = size / 32.0
    left, right, top, bottom = round(6 * s), round(26 * s) - 1, round(2 * s), round(30 * s) - 1
    fold = max(2, round(7 * s))
    image = [[None] * size for _ in range(size)]
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            dx, dy = x - (right - fold), y - top
            if dx > dy:
                continue                                  # cut off by the fold
            edge = x in (left, right) or y in (top, bottom) or dx == dy
            if edge:
                image[y][x] = OUTLINE
            elif dx > 0 and dy <= fold:
                image[y][x] = FOLD
            elif size >= 32 and (y - top) % round(4 * s) == 0 and y > top + fold and left + 3 * s < x < right - 3 * s:
                image[y][x] = LINES
            else:
                image[y][x] = PAGE
    return image

def entry(size):
    image = pixels(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for y in reversed(range(size)):
        for x in range(size):
            p = image[y][x]
            colour += bytes((p[2], p[1], p[0], 255)) if p else bytes(4)
    row = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(size)):
        bits = bytearray(row)
        for x in range(size):
            if image[y][x] is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + mask

sizes = (16, 32, 48)
images = [entry(s) for s in sizes]
out = struct.pack('<HHH', 0, 1, len(sizes))
offset = 6 + 16 * len(sizes)
for size, data in zip(sizes, images):
    out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
out += b''.join(images)
open(sys.argv[1] if len(sys.argv) > 1 else 'GenericIcon.ico', 'wb').write(out)
