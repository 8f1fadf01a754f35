#!/usr/bin/env python3
"""Draws the program icon (a receipt on a blue tile) in several sizes and writes Pontix.ico."""
import struct
import sys

SIZES = (16, 20, 24, 32, 40, 48, 64, 96, 128)
BLUE = (0xA8, 0x5A, 0x1E)      # BGR
DARK = (0x70, 0x3A, 0x10)
WHITE = (0xFF, 0xFF, 0xFF)
GREY = (0x90, 0x90, 0x90)


def inside_rounded(x, y, size, radius):
    cx = min(max(x, radius), size - 1 - radius)
    cy = min(max(y, radius), size - 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def pixel(x, y, s):
    """BGRA of one pixel, top-down coordinates."""
    if not inside_rounded(x, y, s, max(2, s // 6)):
        return (0, 0, 0, 0)
    if not inside_rounded(x, y, s, max(2, s // 6)) or x in (0, s - 1) or y in (0, s - 1):
        return DARK + (0xFF,)
    left, right = s * 5 // 16, s - 1 - s * 5 // 16
    top, bottom = s * 3 // 16, s - 1 - s * 3 // 16
    if left <= x <= right and top <= y <= bottom:
        # torn edge at the bottom of the receipt
        if y == bottom and (x - left) % 2 == 1:
            return BLUE + (0xFF,)
        line_step = max(2, s // 8)
        if left + max(1, s // 16) <= x <= right - max(1, s // 16) and y > top + 1 and \
                (y - top) % line_step == 0 and y < bottom - 1:
            return GREY + (0xFF,)
        return WHITE + (0xFF,)
    return BLUE + (0xFF,)


def image(s):
    header = struct.pack('<IiiHHIIiiII', 40, s, s * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(s)):
        rows.append(b''.join(struct.pack('<BBBB', *pixel(x, y, s)) for x in range(s)))
    mask_row = ((s + 31) // 32) * 4
    mask = b''
    for y in reversed(range(s)):
        bits = 0
        row = bytearray(mask_row)
        for x in range(s):
            if pixel(x, y, s)[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row)
    return header + b''.join(rows) + mask


def main(path):
    images = [image(s) for s in SIZES]
    out = struct.pack('<HHH', 0, 1, len(SIZES))
    offset = 6 + 16 * len(SIZES)
    for s, data in zip(SIZES, images):
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'src/app/win32/Pontix.ico')
