#!/usr/bin/env python3
"""Draws the Pivolette icon and writes every rendering of it next to this script.

One geometry feeds all of them, so the pixel picture shown on the title bar, the
scalable picture used by menus and the larger PNGs of the icon theme cannot drift
apart:

  pivolette.xpm            32 x 32, at most 16 colours, C source included by the program
  pivolette.svg            scalable
  pivolette-32.png         the same pixels as the XPM
  pivolette-16.png         its even rows and columns: the web page's caption at one device
                           pixel per CSS pixel, shown as it is rather than halved by the browser
  pivolette-48.png ...     smooth renderings for the hicolor theme
  ../windows/pivolette.ico the Windows icon resource: the 16-colour 32 x 32 picture,
                           and 16, 24, 32, 48 and 256 px renderings with alpha
  ../windows/wizard.bmp    the installer's welcome and finish picture, 164 x 314

Only the Python standard library is used (zlib for PNG).  Run it again after
changing the picture; `--check` compares the committed files with what it would
write and exits 1 when they differ.
"""

import functools
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PNG_SIZES = (32, 48, 64, 128, 256)

# The picture is drawn on a 32 x 32 canvas; other sizes scale it.
CANVAS = 32.0

# A target of three zones, the colours of the program's own targets.
CENTRE = (15.0, 15.0)
RINGS = (  # outer radius, fill
    (14.0, (255, 0, 0)),
    (9.6, (255, 255, 255)),
    (5.2, (255, 0, 0)),
)
OUTLINE_WIDTH = 1.25  # black circle around the whole target, as in the program

# A mouse pointer whose tip rests on the bullseye, drawn pixel by pixel for the 32 x 32
# picture (X outline, w fill); a smooth line through the outline's pixel centres gives
# the same pointer at other sizes.
ARROW_PIXELS = [
    "X",
    "XX",
    "XwX",
    "XwwX",
    "XwwwX",
    "XwwwwX",
    "XwwwwwX",
    "XwwwwwwX",
    "XwwwwXXXX",
    "XwwXwwX",
    "XwX XwwX",
    "XX  XwwX",
    "X    XwwX",
    "     XwwX",
    "      XX",
]
ARROW_OUTLINE = [(0, 0), (8, 8), (6, 8), (8, 13), (7, 14), (6, 14), (5, 13),
                 (4, 10.5), (3, 9), (0, 12)]
ARROW_TIP = (15, 15)  # pixel holding the tip; its top-left corner is the bullseye's centre
ARROW_STROKE = 1.0
ARROW_FILL = (255, 255, 255)
BLACK = (0, 0, 0)

# The classic 16-colour palette: the XPM may use only these (plus transparency).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def arrow_points():
    return [(ARROW_TIP[0] + 0.5 + x, ARROW_TIP[1] + 0.5 + y) for x, y in ARROW_OUTLINE]


def inside_polygon(px, py, pts):
    inside = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > py) != (y2 > py):
            xc = x1 + (py - y1) * (x2 - x1) / (y2 - y1)
            if px < xc:
                inside = not inside
    return inside


def distance_to_polygon(px, py, pts):
    best = float("inf")
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        dx, dy = x2 - x1, y2 - y1
        t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy)
        t = max(0.0, min(1.0, t))
        best = min(best, math.hypot(px - (x1 + t * dx), py - (y1 + t * dy)))
    return best


@functools.cache
def arrow_box():
    pts = arrow_points()
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return (min(xs) - ARROW_STROKE, min(ys) - ARROW_STROKE,
            max(xs) + ARROW_STROKE, max(ys) + ARROW_STROKE)


def inside_box(x, y, box):
    return box[0] <= x <= box[2] and box[1] <= y <= box[3]


def colour_at(x, y, arrow):
    """Colour (r, g, b) at canvas point (x, y), or None where the icon is transparent."""
    if arrow is not None and inside_box(x, y, arrow_box()):
        if distance_to_polygon(x, y, arrow) <= ARROW_STROKE / 2:
            return BLACK
        if inside_polygon(x, y, arrow):
            return ARROW_FILL
    r = math.hypot(x - CENTRE[0], y - CENTRE[1])
    outer = RINGS[0][0]
    if abs(r - outer) <= OUTLINE_WIDTH / 2:
        return BLACK
    if r > outer:
        return None
    colour = RINGS[0][1]
    for radius, fill in RINGS:
        if r <= radius:
            colour = fill
    return colour


def render(size, samples):
    """Straight-alpha RGBA rows, each pixel the mean of samples x samples points."""
    arrow = arrow_points()
    scale = CANVAS / size
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sj in range(samples):
                for si in range(samples):
                    x = (i + (si + 0.5) / samples) * scale
                    y = (j + (sj + 0.5) / samples) * scale
                    c = colour_at(x, y, arrow)
                    if c is not None:
                        covered += 1
                        for k in range(3):
                            acc[k] += c[k]
            total = samples * samples
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(a / covered) for a in acc) + (round(255 * covered / total),))
        rows.append(row)
    return rows


def pixel_picture():
    """The 32 x 32 picture: hard edges, each pixel the colour most of its area has.

    The pointer is left out here and stamped from ARROW_PIXELS: at this size a
    smooth outline breaks into stray pixels."""
    arrow = None
    scale = 5  # odd, so that two colours sharing a pixel cannot tie
    picture = []
    for j in range(32):
        row = []
        for i in range(32):
            votes = {}
            for sj in range(scale):
                for si in range(scale):
                    c = colour_at(i + (si + 0.5) / scale, j + (sj + 0.5) / scale, arrow)
                    votes[c] = votes.get(c, 0) + 1
            row.append(max(votes, key=lambda c: (votes[c], c is not None)))
        picture.append(row)
    for dy, line in enumerate(ARROW_PIXELS):
        for dx, key in enumerate(line):
            if key != " ":
                picture[ARROW_TIP[1] + dy][ARROW_TIP[0] + dx] = BLACK if key == "X" else ARROW_FILL
    for row in picture:
        for c in row:
            assert c is None or c in PALETTE, c
    return picture


def xpm_text(picture):
    used = []
    for row in picture:
        for c in row:
            if c is not None and c not in used:
                used.append(c)
    used.sort(key=PALETTE.index)
    keys = ".#abcdefghijklmnop"
    key_of = {None: " "}
    for n, c in enumerate(used):
        key_of[c] = keys[n]
    lines = ['"32 32 %d 1",' % (len(used) + 1), '"  c None",']
    for c in used:
        lines.append('"%s c #%02X%02X%02X",' % ((key_of[c],) + c))
    for row in picture:
        lines.append('"%s",' % "".join(key_of[c] for c in row))
    lines[-1] = lines[-1].rstrip(",")
    return ("/* XPM */\n"
            "/* Generated by make-icons.py; edit the script, not this file. */\n"
            "static const char* const pivolette_xpm[] = {\n"
            + "\n".join(lines) + "\n};\n")


def svg_text():
    def colour(c):
        return "#%02x%02x%02x" % c

    def num(v):
        return ("%.3f" % v).rstrip("0").rstrip(".")

    cx, cy = CENTRE
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!-- Generated by make-icons.py; edit the script, not this file. -->',
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
        '  <title>Pivolette</title>',
    ]
    for n, (radius, fill) in enumerate(RINGS):
        stroke = (' stroke="#000000" stroke-width="%s"' % num(OUTLINE_WIDTH)) if n == 0 else ""
        parts.append('  <circle cx="%s" cy="%s" r="%s" fill="%s"%s/>'
                     % (num(cx), num(cy), num(radius), colour(fill), stroke))
    points = " ".join("%s,%s" % (num(x), num(y)) for x, y in arrow_points())
    parts.append('  <polygon points="%s" fill="%s" stroke="#000000" stroke-width="%s"'
                 ' stroke-linejoin="round"/>' % (points, colour(ARROW_FILL), num(ARROW_STROKE)))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def png_bytes(rows):
    size = len(rows)
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def png_pixels(data):
    """Raw scanlines of a PNG written by png_bytes, so --check ignores zlib's version."""
    pos, out = 8, b""
    while pos < len(data):
        length, = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        if kind == b"IHDR":
            out += data[pos + 8:pos + 8 + length]
        elif kind == b"IDAT":
            out += zlib.decompress(data[pos + 8:pos + 8 + length])
        pos += 12 + length
    return out


# Full-colour renderings: the title bar and Explorer's small views take 16 and 24 px
# (more at higher DPI), and a full-colour 32 px beside the 16-colour one.
ICO_SIZES = (16, 24, 32, 48, 256)


def ico_bytes(picture):
    """A Windows .ico: the 32 x 32 picture in 4 bits per pixel with the 16-colour palette,
    then the full-colour renderings (32-bit DIBs, PNG for 256 as Windows expects)."""

    def mask_rows(size, transparent):
        stride = (size + 31) // 32 * 4
        out = b""
        for j in reversed(range(size)):
            bits = bytearray(stride)
            for i in range(size):
                if transparent(i, j):
                    bits[i // 8] |= 0x80 >> (i % 8)
            out += bytes(bits)
        return out

    def header(size, bits):
        return struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, 0, 0, 0, 0, 0)

    images = []
    # Transparent pixels take palette index 0 (black) and are masked out.
    stride = (32 * 4 + 31) // 32 * 4
    xor = b""
    for row in reversed(picture):
        line = bytearray(stride)
        for i, c in enumerate(row):
            index = 0 if c is None else PALETTE.index(c)
            line[i // 2] |= index << (4 if i % 2 == 0 else 0)
        xor += bytes(line)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    images.append((32, 16, 4, header(32, 4) + palette + xor
                   + mask_rows(32, lambda i, j: picture[j][i] is None)))
    for size in ICO_SIZES:
        rows = render(size, 4)
        if size == 256:
            images.append((size, 0, 32, png_bytes(rows)))
            continue
        pixels = b"".join(struct.pack("BBBB", b, g, r, a)
                          for row in reversed(rows) for r, g, b, a in row)
        images.append((size, 0, 32, header(size, 32) + pixels
                       + mask_rows(size, lambda i, j: rows[j][i][3] == 0)))

    offset = 6 + 16 * len(images)
    directory, data = b"", b""
    for size, colours, bits, image in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits,
                                 len(image), offset + len(data))
        data += image
    return struct.pack("<HHH", 0, 1, len(images)) + directory + data


WIZARD_SIZE = (164, 314)  # the installer's welcome and finish pages
WIZARD_ICON = 128


def wizard_bmp():
    """The picture on the left of the installer's welcome and finish pages: the icon on
    white, a third of the way down, in a 24-bit bottom-up BMP."""
    width, height = WIZARD_SIZE
    rows = render(WIZARD_ICON, 4)
    left, top = (width - WIZARD_ICON) // 2, (height - WIZARD_ICON) // 3
    stride = (width * 3 + 3) // 4 * 4
    pixels = b""
    for j in reversed(range(height)):
        line = bytearray(stride)
        for i in range(width):
            r = g = b = 255
            if left <= i < left + WIZARD_ICON and top <= j < top + WIZARD_ICON:
                pr, pg, pb, pa = rows[j - top][i - left]
                r, g, b = (round((c * pa + 255 * (255 - pa)) / 255) for c in (pr, pg, pb))
            line[3 * i:3 * i + 3] = bytes((b, g, r))
        pixels += bytes(line)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


def ico_pixels(data):
    """An .ico with its PNG images reduced to their scanlines, as png_pixels does."""
    if len(data) < 6:
        return data
    count, = struct.unpack("<H", data[4:6])
    out = data[:6]
    for n in range(count):
        entry = data[6 + 16 * n:22 + 16 * n]
        length, offset = struct.unpack("<II", entry[8:16])
        image = data[offset:offset + length]
        out += entry[:8] + (png_pixels(image) if image.startswith(b"\x89PNG") else image)
    return out


def outputs():
    picture = pixel_picture()
    files = {
        "pivolette.xpm": xpm_text(picture).encode(),
        "pivolette.svg": svg_text().encode(),
        "pivolette-32.png": png_bytes([[(0, 0, 0, 0) if c is None else c + (255,) for c in row]
                                       for row in picture]),
        "pivolette-16.png": png_bytes([[(0, 0, 0, 0) if c is None else c + (255,) for c in row[::2]]
                                       for row in picture[::2]]),
    }
    for size in PNG_SIZES:
        if size != 32:
            files["pivolette-%d.png" % size] = png_bytes(render(size, 4))
    files[os.path.join("..", "windows", "pivolette.ico")] = ico_bytes(picture)
    files[os.path.join("..", "windows", "wizard.bmp")] = wizard_bmp()
    return files


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.exit("usage: make-icons.py [--check]")
    stale = []
    for name, data in outputs().items():
        path = os.path.join(HERE, name)
        if check:
            try:
                with open(path, "rb") as f:
                    old = f.read()
            except OSError:
                old = b""
            if name.endswith(".png"):
                same = png_pixels(old) == png_pixels(data)
            elif name.endswith(".ico"):
                same = ico_pixels(old) == ico_pixels(data)
            else:
                same = old == data
            if not same:
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("out of date, run make-icons.py: " + " ".join(stale))
        sys.exit(1)


if __name__ == "__main__":
    main()
