#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the side picture of the wizard pages and writes it as bitmap resource 129.

The picture is a small tower server seen slightly from the front and the right, on a
soft blue-grey background, with its shadow and a faint reflection on the floor. It is
drawn in floating-point RGB with anti-aliased shapes, reduced to 256 colours and
written as a bitmap resource: a 40-byte bitmap information header, the 256-entry
colour table and the pixel rows, bottom-up, 8 bits per pixel, rows padded to 4 bytes
(the layout of a .bmp file without its 14-byte file header).

Standard library only; the output is the same on every run.

    make_side_picture.py [--out PATH] [--bmp PATH]
"""

import argparse
import math
import os
import struct
import sys

WIDTH = 218
HEIGHT = 340
COLOURS = 256

# Server geometry (pixels, y downwards). The front face is a rectangle; the right side
# recedes to the back, its far edge a little shorter, so both the top and the floor line
# rise to the right; the top face is seen from slightly above.
FX0, FX1 = 50.0, 138.0  # front face, left and right
FY0, FY1 = 80.0, 272.0  # front face, top and bottom (bottom = floor contact)
DEPTH_X = 30.0  # how far the back edge lies to the right
RISE_TOP = 10.0  # how much the top edge rises towards the back
RISE_BOTTOM = 15.0  # how much the floor line rises towards the back


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c0, c1, t):
    return tuple(lerp(a, b, t) for a, b in zip(c0, c1))


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def smoothstep(e0, e1, v):
    t = clamp01((v - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def hexc(text):
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# ---------------------------------------------------------------- shapes
# Every shape is convex: when the four corners of a pixel are inside, all of it is.

class Polygon:
    """Convex polygon, vertices in either order."""

    def __init__(self, points):
        self.points = points
        area = 0.0
        for i, (x0, y0) in enumerate(points):
            x1, y1 = points[(i + 1) % len(points)]
            area += x0 * y1 - x1 * y0
        self.sign = 1.0 if area > 0 else -1.0
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.bbox = (min(xs), min(ys), max(xs), max(ys))

    def inside(self, x, y):
        pts = self.points
        n = len(pts)
        for i in range(n):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % n]
            if ((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) * self.sign < 0:
                return False
        return True


class RoundRect:
    def __init__(self, x0, y0, x1, y1, r):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1
        self.r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
        self.bbox = (x0, y0, x1, y1)

    def inside(self, x, y):
        if x < self.x0 or x > self.x1 or y < self.y0 or y > self.y1:
            return False
        r = self.r
        cx = min(max(x, self.x0 + r), self.x1 - r)
        cy = min(max(y, self.y0 + r), self.y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


class Ellipse:
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.bbox = (cx - rx, cy - ry, cx + rx, cy + ry)

    def inside(self, x, y):
        dx = (x - self.cx) / self.rx
        dy = (y - self.cy) / self.ry
        return dx * dx + dy * dy <= 1.0


def Circle(cx, cy, r):
    return Ellipse(cx, cy, r, r)


# ---------------------------------------------------------------- layers

class Layer:
    """Premultiplied RGBA pixels, composited with 'over'."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, colour, alpha):
        if alpha <= 0.0:
            return
        p = self.px[y * self.w + x]
        k = 1.0 - alpha
        p[0] = colour[0] * alpha + p[0] * k
        p[1] = colour[1] * alpha + p[1] * k
        p[2] = colour[2] * alpha + p[2] * k
        p[3] = alpha + p[3] * k

    def fill(self, shape, paint, alpha=1.0, samples=4):
        """Fills `shape`; paint(x, y) gives the colour at a pixel centre."""
        bx0, by0, bx1, by1 = shape.bbox
        xa = max(0, int(math.floor(bx0)))
        xb = min(self.w - 1, int(math.ceil(bx1)))
        ya = max(0, int(math.floor(by0)))
        yb = min(self.h - 1, int(math.ceil(by1)))
        inside = shape.inside
        step = 1.0 / samples
        offsets = [(i + 0.5) * step for i in range(samples)]
        total = samples * samples
        for y in range(ya, yb + 1):
            for x in range(xa, xb + 1):
                if (inside(x, y) and inside(x + 1, y) and inside(x, y + 1)
                        and inside(x + 1, y + 1)):
                    coverage = 1.0
                else:
                    hits = 0
                    for oy in offsets:
                        for ox in offsets:
                            if inside(x + ox, y + oy):
                                hits += 1
                    if hits == 0:
                        continue
                    coverage = hits / total
                self.blend(x, y, paint(x + 0.5, y + 0.5), alpha * coverage)

    def glow(self, cx, cy, radius, colour, strength):
        """A soft round light, strongest at the centre."""
        for y in range(max(0, int(cy - radius)), min(self.h, int(cy + radius) + 2)):
            for x in range(max(0, int(cx - radius)), min(self.w, int(cx + radius) + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
                if d < 1.0:
                    self.blend(x, y, colour, strength * (1.0 - d) ** 2)


def solid(colour):
    return lambda x, y: colour


def vertical(c0, c1, y0, y1):
    return lambda x, y: mix(c0, c1, clamp01((y - y0) / (y1 - y0)))


# ---------------------------------------------------------------- the picture

def background(x, y):
    """Wall fading into a floor, lit softly from behind the server."""
    wall_top = hexc("e4e9f0")
    wall_low = hexc("c3cdd9")
    floor_near = hexc("aebccb")
    horizon = FY1 - 8.0
    if y < horizon:
        c = mix(wall_top, wall_low, smoothstep(0.0, horizon, y))
    else:
        c = mix(wall_low, floor_near, smoothstep(horizon, HEIGHT, y))
    # A broad, faint light behind the upper part of the server.
    d = math.hypot((x - 100.0) / 120.0, (y - 140.0) / 160.0)
    lift = 0.07 * math.exp(-2.0 * d * d)
    c = tuple(clamp01(v + lift) for v in c)
    # The picture's edges a touch darker, to frame it.
    edge = min(x, WIDTH - x) / WIDTH
    return tuple(v * (0.965 + 0.035 * smoothstep(0.0, 0.25, edge)) for v in c)


def floor_y(x):
    """Where the server meets the floor in column x (None beside the server)."""
    if FX0 <= x <= FX1:
        return FY1
    if FX1 < x <= FX1 + DEPTH_X:
        return FY1 - RISE_BOTTOM * (x - FX1) / DEPTH_X
    return None


def draw_server(layer):
    bx0, bx1 = FX1 + DEPTH_X, FX0 + DEPTH_X

    # Top, seen from slightly above; lit the most.
    top = Polygon([(FX0, FY0), (FX1, FY0), (bx0, FY0 - RISE_TOP), (bx1, FY0 - RISE_TOP)])
    layer.fill(top, vertical(hexc("9aa3ae"), hexc("c6ccd4"), FY0 - RISE_TOP, FY0))

    # Right side, in the shade, darker towards the back.
    side = Polygon([(FX1, FY0), (bx0, FY0 - RISE_TOP), (bx0, FY1 - RISE_BOTTOM), (FX1, FY1)])
    side_front = hexc("5d6671")
    side_back = hexc("444c56")

    def side_paint(x, y):
        t = clamp01((x - FX1) / DEPTH_X)
        c = mix(side_front, side_back, t)
        v = clamp01((y - FY0) / (FY1 - FY0))
        return mix(c, tuple(k * 0.85 for k in c), v)

    layer.fill(side, side_paint)
    # The rounded edge between front and side catches a little light.
    layer.fill(Polygon([(FX1, FY0), (FX1 + 1.4, FY0 - 0.5), (FX1 + 1.4, FY1 - 0.7), (FX1, FY1)]),
               vertical(hexc("aab2bc"), hexc("68717c"), FY0, FY1), alpha=0.45)
    # A faint line where the side panel meets the top.
    layer.fill(Polygon([(FX1, FY0), (bx0, FY0 - RISE_TOP), (bx0, FY0 - RISE_TOP + 1.2),
                        (FX1, FY0 + 1.2)]), solid(hexc("7e8792")), alpha=0.8)

    # Front: graphite, a little lighter at the top.
    front = Polygon([(FX0, FY0), (FX1, FY0), (FX1, FY1), (FX0, FY1)])
    layer.fill(front, vertical(hexc("3a414a"), hexc("23282e"), FY0, FY1))
    # Light on the front edges.
    layer.fill(Polygon([(FX0, FY0), (FX1, FY0), (FX1, FY0 + 1.3), (FX0, FY0 + 1.3)]),
               solid(hexc("d5dae0")), alpha=0.55)
    layer.fill(Polygon([(FX0, FY0), (FX0 + 1.2, FY0), (FX0 + 1.2, FY1), (FX0, FY1)]),
               vertical(hexc("b8bfc7"), hexc("59616b"), FY0, FY1), alpha=0.55)

    # Bezel: a raised panel inset in the front.
    px0, px1, py0, py1 = FX0 + 7.0, FX1 - 7.0, FY0 + 9.0, FY1 - 11.0
    layer.fill(RoundRect(px0 - 1.0, py0 - 1.0, px1 + 1.0, py1 + 1.0, 5.0),
               solid(hexc("171a1e")), alpha=0.8)
    layer.fill(RoundRect(px0, py0, px1, py1, 4.5),
               vertical(hexc("434a54"), hexc("2b3037"), py0, py1))
    # Soft sheen over the left of the panel.
    layer.fill(Polygon([(px0, py0), (px0 + 30.0, py0), (px0 + 8.0, py1), (px0, py1)]),
               solid(hexc("ffffff")), alpha=0.035)

    # Status row: power button with a blue ring, two small lights.
    sy = py0 + 15.0
    layer.fill(Circle(px0 + 13.0, sy, 6.0), solid(hexc("1b1f24")))
    layer.fill(Circle(px0 + 13.0, sy, 4.8), solid(hexc("6fb4e8")))
    layer.fill(Circle(px0 + 13.0, sy, 3.6), vertical(hexc("4a525c"), hexc("2e343b"),
                                                      sy - 3.6, sy + 3.6))
    layer.glow(px0 + 13.0, sy, 11.0, hexc("8cc8f5"), 0.22)
    for lx, colour in ((px1 - 22.0, hexc("63d46a")), (px1 - 12.0, hexc("f0b44a"))):
        layer.fill(Circle(lx, sy, 2.6), solid(hexc("15181c")))
        layer.fill(Circle(lx, sy, 1.9), solid(colour))
        layer.glow(lx, sy, 7.0, colour, 0.30)

    # Two drive bays.
    bay_x0, bay_x1 = px0 + 5.0, px1 - 5.0
    for i, by in enumerate((py0 + 32.0, py0 + 62.0)):
        bay_h = 24.0
        layer.fill(RoundRect(bay_x0 - 0.8, by - 0.8, bay_x1 + 0.8, by + bay_h + 0.8, 2.6),
                   solid(hexc("16191d")))
        layer.fill(RoundRect(bay_x0, by, bay_x1, by + bay_h, 2.0),
                   vertical(hexc("58606b"), hexc("3c434b"), by, by + bay_h))
        # Upper edge catches the light.
        layer.fill(RoundRect(bay_x0 + 1.0, by + 0.6, bay_x1 - 1.0, by + 1.8, 0.6),
                   solid(hexc("c9cfd6")), alpha=0.35)
        # Grip slots on the left of the tray.
        for k in range(4):
            gx = bay_x0 + 5.0 + k * 4.0
            layer.fill(RoundRect(gx, by + 6.0, gx + 1.8, by + bay_h - 6.0, 0.9),
                       solid(hexc("22272d")))
        # Release handle along the lower part.
        layer.fill(RoundRect(bay_x0 + 24.0, by + bay_h - 8.5, bay_x1 - 5.0,
                             by + bay_h - 4.5, 2.0),
                   vertical(hexc("8a929c"), hexc("5c646e"), by + bay_h - 8.5,
                            by + bay_h - 4.5))
        # Activity light, the first bay busy, the second idle.
        lx, ly = bay_x1 - 6.0, by + 6.5
        colour = hexc("6ad872") if i == 0 else hexc("3c7d47")
        layer.fill(Circle(lx, ly, 1.6), solid(colour))
        if i == 0:
            layer.glow(lx, ly, 5.0, colour, 0.28)

    # Ventilation slots in the lower part of the panel.
    vy0 = py0 + 98.0
    rows = 11
    for k in range(rows):
        vy = vy0 + k * 6.0
        if vy + 2.4 > py1 - 8.0:
            break
        layer.fill(RoundRect(px0 + 9.0, vy, px1 - 9.0, vy + 2.4, 1.2),
                   solid(hexc("15181c")), alpha=0.9)
        # Lower lip of each slot, lit from above.
        layer.fill(RoundRect(px0 + 9.5, vy + 2.4, px1 - 9.5, vy + 3.2, 0.4),
                   solid(hexc("6b737e")), alpha=0.5)

    # Feet.
    for fx in (FX0 + 6.0, FX1 - 20.0):
        layer.fill(RoundRect(fx, FY1 - 0.5, fx + 14.0, FY1 + 2.5, 1.0), solid(hexc("1a1d21")))


def shadow_alpha(x, y):
    """Shadow on the floor: a broad soft one and a darker one where the base stands."""
    cx = (FX0 + FX1 + DEPTH_X) / 2.0 + 10.0
    cy = FY1 - RISE_BOTTOM / 2.0
    broad = 1.0 - smoothstep(0.0, 1.0, math.hypot((x - cx) / 92.0, (y - cy) / 17.0))
    contact = 1.0 - smoothstep(0.0, 1.0, math.hypot((x - cx + 4.0) / 70.0, (y - cy - 2.0) / 8.0))
    return 0.30 * broad + 0.38 * contact


def compose():
    layer = Layer(WIDTH, HEIGHT)
    draw_server(layer)

    out = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            cx, cy = x + 0.5, y + 0.5
            c = background(cx, cy)
            # Shadow.
            a = shadow_alpha(cx, cy)
            if a > 0.0:
                c = tuple(v * (1.0 - a) + s * a for v, s in zip(c, hexc("3b4654")))
            # Reflection: the column mirrored about its floor line, fading downwards.
            fy = floor_y(cx)
            if fy is not None and cy > fy:
                k = cy - fy
                src_y = int(fy - k)
                fade = 0.20 * (1.0 - smoothstep(0.0, 46.0, k))
                if fade > 0.0 and src_y >= 0:
                    p = layer.px[src_y * WIDTH + x]
                    if p[3] > 0.0:
                        a = p[3] * fade
                        c = tuple(v * (1.0 - a) + (pc / p[3]) * a
                                  for v, pc in zip(c, p[:3]))
            # The server itself.
            p = layer.px[y * WIDTH + x]
            if p[3] > 0.0:
                c = tuple(v * (1.0 - p[3]) + pc for v, pc in zip(c, p[:3]))
            out.append(tuple(int(round(clamp01(v) * 255.0)) for v in c))
    return out


# ---------------------------------------------------------------- 256 colours

def median_cut(pixels, count):
    """A palette of `count` colours: boxes of colours split where the error is largest."""
    histogram = {}
    for p in pixels:
        histogram[p] = histogram.get(p, 0) + 1
    colours = sorted(histogram.items())
    if len(colours) <= count:
        palette = [c for c, _ in colours]
    else:
        def stats(box):
            n = sum(w for _, w in box)
            mean = [sum(c[i] * w for c, w in box) / n for i in range(3)]
            err = [sum(w * (c[i] - mean[i]) ** 2 for c, w in box) for i in range(3)]
            return n, mean, err

        boxes = [(colours, stats(colours))]
        while len(boxes) < count:
            # The box with the largest squared error that can still be split.
            best = max((b for b in boxes if len(b[0]) > 1), key=lambda b: sum(b[1][2]),
                       default=None)
            if best is None:
                break
            boxes.remove(best)
            box, (n, _, err) = best
            axis = err.index(max(err))
            box = sorted(box, key=lambda cw: (cw[0][axis], cw[0]))
            half, acc, cut = n / 2.0, 0, 1
            for i, (_, w) in enumerate(box):
                acc += w
                if acc >= half:
                    cut = min(max(i + 1, 1), len(box) - 1)
                    break
            for part in (box[:cut], box[cut:]):
                boxes.append((part, stats(part)))
        palette = [tuple(int(round(v)) for v in b[1][1]) for b in boxes]
    # Fill the table (unused entries are a grey ramp) and order it by brightness.
    palette = sorted(set(palette))
    ramp = 0
    while len(palette) < count:
        grey = (ramp * 255 // (count - 1),) * 3
        ramp += 1
        if grey not in palette:
            palette.append(grey)
    palette.sort(key=lambda c: (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2], c))
    return palette


def quantise(pixels, palette):
    """Index of the nearest palette colour for every pixel."""
    cache = {}
    indexes = []
    for p in pixels:
        i = cache.get(p)
        if i is None:
            r, g, b = p
            i = min(range(len(palette)),
                    key=lambda k: (2 * (palette[k][0] - r) ** 2 + 4 * (palette[k][1] - g) ** 2
                                   + 3 * (palette[k][2] - b) ** 2, k))
            cache[p] = i
        indexes.append(i)
    return indexes


# ---------------------------------------------------------------- output

def dib_bytes(indexes, palette):
    """Header, colour table and bottom-up pixel rows padded to 4 bytes."""
    stride = (WIDTH + 3) // 4 * 4
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, stride * HEIGHT,
                         2835, 2835, COLOURS, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    rows = []
    for y in range(HEIGHT - 1, -1, -1):
        row = bytes(indexes[y * WIDTH:(y + 1) * WIDTH])
        rows.append(row + b"\0" * (stride - WIDTH))
    return header + table + b"".join(rows)


def bmp_bytes(dib):
    """The same bitmap as a .bmp file: a 14-byte file header in front."""
    offset = 14 + 40 + 4 * COLOURS
    return struct.pack("<2sIHHI", b"BM", 14 + len(dib), 0, 0, offset) + dib


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "bitmaps", "129.dib"),
                        help="where to write the bitmap resource (default: %(default)s)")
    parser.add_argument("--bmp", help="also write the picture as a .bmp file, for viewing")
    args = parser.parse_args(argv)

    pixels = compose()
    palette = median_cut(pixels, COLOURS)
    dib = dib_bytes(quantise(pixels, palette), palette)
    with open(args.out, "wb") as f:
        f.write(dib)
    if args.bmp:
        with open(args.bmp, "wb") as f:
            f.write(bmp_bytes(dib))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
