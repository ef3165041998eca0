#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's icon from the side picture's art and writes it as PNG files.

The icon is the tower server of the side picture alone, on a transparent background with its
contact shadow. The server's shapes are drawn anew at every size (they are resolution-free), so
each size is sharp rather than scaled from another. Standard library only; the output is the
same on every run.

    make_icon.py [--out DIR]     write com.ostrel.kx20setup-<N>.png for every size
    make_icon.py --check DIR     exit 1 unless the files in DIR show what this script draws
"""

import argparse
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "src", "resources", "tools"))
import make_side_picture as art  # noqa: E402

NAME = "com.ostrel.kx20setup"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# The server's extent in the side picture: top face to feet, front left to back right.
X0, X1 = art.FX0, art.FX1 + art.DEPTH_X
Y0, Y1 = art.FY0 - art.RISE_TOP, art.FY1 + 3.5
FILL = 0.92  # share of the icon's height the server takes


class Mapped:
    """A shape of the picture seen through the icon's transform."""

    def __init__(self, shape, view):
        self.shape, self.view = shape, view
        bx0, by0, bx1, by1 = shape.bbox
        ux0, uy0 = view.to_icon(bx0, by0)
        ux1, uy1 = view.to_icon(bx1, by1)
        self.bbox = (ux0, uy0, ux1, uy1)

    def inside(self, u, v):
        return self.shape.inside(*self.view.to_picture(u, v))


class View:
    """Draws the picture's shapes into a square layer of `size` pixels."""

    def __init__(self, size):
        self.size = size
        self.scale = size * FILL / (Y1 - Y0)
        # Centred: the server across, its extent plus the shadow's lift down.
        self.ox = size / 2.0 - (X0 + X1) / 2.0 * self.scale
        self.oy = size / 2.0 - (Y0 + Y1) / 2.0 * self.scale
        self.layer = art.Layer(size, size)
        # Small sizes take more samples per pixel: their shapes are only a few pixels wide.
        self.samples = 8 if size <= 48 else 4

    def to_icon(self, x, y):
        return x * self.scale + self.ox, y * self.scale + self.oy

    def to_picture(self, u, v):
        return (u - self.ox) / self.scale, (v - self.oy) / self.scale

    # The drawing calls of art.draw_server, in the icon's pixels.
    def fill(self, shape, paint, alpha=1.0, samples=4):
        def mapped_paint(u, v):
            return paint(*self.to_picture(u, v))

        self.layer.fill(Mapped(shape, self), mapped_paint, alpha, max(samples, self.samples))

    def glow(self, cx, cy, radius, colour, strength):
        u, v = self.to_icon(cx, cy)
        self.layer.glow(u, v, radius * self.scale, colour, strength)


def contact_shadow(x, y):
    """The darker shadow where the server stands, from the side picture, a little narrower."""
    cx = (art.FX0 + art.FX1 + art.DEPTH_X) / 2.0 + 6.0
    cy = art.FY1 - art.RISE_BOTTOM / 2.0 + 2.0
    d = ((x - cx) / 66.0) ** 2 + ((y - cy) / 7.0) ** 2
    return 0.45 * (1.0 - art.smoothstep(0.0, 1.0, d ** 0.5))


def render(size):
    """RGBA rows, 8 bits per channel, not premultiplied."""
    view = View(size)
    art.draw_server(view)
    shadow_colour = art.hexc("3b4654")
    rows = []
    for v in range(size):
        row = bytearray()
        for u in range(size):
            p = view.layer.px[v * size + u]
            sa = contact_shadow(*view.to_picture(u + 0.5, v + 0.5))
            a = p[3] + sa * (1.0 - p[3])
            if a <= 0.0:
                row += b"\0\0\0\0"
                continue
            rgb = [(p[i] + shadow_colour[i] * sa * (1.0 - p[3])) / a for i in range(3)]
            row += bytes(int(round(art.clamp01(c) * 255.0)) for c in rgb + [a])
        rows.append(bytes(row))
    return rows


def png_bytes(size, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)  # filter type 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png_pixels(data):
    """Size and RGBA rows of a PNG written by png_bytes; None for any other file."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, header, idat = 8, None, b""
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if header is None or header[0] != header[1] or header[2:] != (8, 6, 0, 0, 0):
        return None
    size = header[0]
    try:
        raw = zlib.decompress(idat)
    except zlib.error:
        return None
    stride = 1 + 4 * size
    if len(raw) != stride * size or any(raw[i * stride] != 0 for i in range(size)):
        return None
    return size, [raw[i * stride + 1:(i + 1) * stride] for i in range(size)]


def path_for(folder, size):
    return os.path.join(folder, "%s-%d.png" % (NAME, size))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=HERE, help="folder to write to (default: %(default)s)")
    parser.add_argument("--check", metavar="DIR", help="compare with the files in DIR instead")
    args = parser.parse_args(argv)

    stale = []
    for size in SIZES:
        rows = render(size)
        if args.check is None:
            with open(path_for(args.out, size), "wb") as f:
                f.write(png_bytes(size, rows))
            continue
        path = path_for(args.check, size)
        try:
            with open(path, "rb") as f:
                found = png_pixels(f.read())
        except OSError:
            found = None
        if found != (size, rows):
            stale.append(path)
    if stale:
        print("make_icon.py: not what the art draws now (run data/icons/make_icon.py): "
              + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
