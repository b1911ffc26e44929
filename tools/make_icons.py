#!/usr/bin/env python3
"""Draws the application icon and writes icons/: icon.ico (16, 32, 128, 256), icon.icns and the PNGs.

The 16 and 32 pixel images go into icon.ico as 32-bit DIBs (the native side reads the
16-pixel one as the window and tray icon); the larger ones as PNG.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

ORANGE = (0xFF, 0x60, 0x15)
WHITE = (0xFF, 0xFF, 0xFF)


def coverage_rounded_square(x, y, size, inset, radius):
    lo, hi = inset, size - inset
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return math.hypot(x - cx, y - cy) <= radius and lo <= x <= hi and lo <= y <= hi


def in_brackets(x, y, size):
    """Four corner brackets, the capture-frame mark."""
    u = size / 64.0
    arm, thick, near, far = 10 * u, 4.5 * u, 16 * u, 48 * u
    for (cx, sx) in ((near, 1), (far, -1)):
        for (cy, sy) in ((near, 1), (far, -1)):
            dx, dy = (x - cx) * sx, (y - cy) * sy
            if 0 <= dx <= arm and 0 <= dy <= thick:
                return True
            if 0 <= dy <= arm and 0 <= dx <= thick:
                return True
    return False


def render(size, samples=4):
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * 64.0 / size
                    y = (py + (sy + 0.5) / samples) * 64.0 / size
                    if coverage_rounded_square(x, y, 64.0, 3.0, 13.0):
                        colour = WHITE if in_brackets(x, y, 64.0) else ORANGE
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = samples * samples
            if a:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def png_bytes(pixels):
    size = len(pixels)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib_bytes(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, size * size * 4, 0, 0, 0, 0)
    xor = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(pixels) for p in row)
    mask_row = ((size + 31) // 32) * 4
    return header + xor + b"\0" * (mask_row * size)


def ico_bytes(images):
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for size, data in images:
        entries.append(struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset))
        blobs.append(data)
        offset += len(data)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)


def icns_bytes(png128, png256):
    body = b"".join(kind + struct.pack(">I", len(data) + 8) + data for kind, data in ((b"ic07", png128), (b"ic08", png256)))
    return b"icns" + struct.pack(">I", len(body) + 8) + body


def main(out_dir):
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    images = {size: render(size) for size in (16, 32, 128, 256)}
    png = {size: png_bytes(images[size]) for size in images}
    (out / "icon.ico").write_bytes(ico_bytes([(16, dib_bytes(images[16])), (32, dib_bytes(images[32])),
                                              (128, png[128]), (256, png[256])]))
    (out / "32x32.png").write_bytes(png[32])
    (out / "128x128.png").write_bytes(png[128])
    (out / "128x128@2x.png").write_bytes(png[256])
    (out / "icon.icns").write_bytes(icns_bytes(png[128], png[256]))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "icons")
