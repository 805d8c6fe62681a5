#!/usr/bin/env python3
"""Builds the page's 8x16 font: the 256 code page 437 glyphs as 16 bytes each
(the top row first, bit 7 the leftmost pixel), rasterised from a TrueType font
whose outlines are whole pixels, such as fonts-pc's Px_IBM_VGA8.ttf.

usage: make_font.py FONT.ttf CP437.cpp OUTPUT

The Unicode code point of each PC character comes from the glyph table in
pc/cp437.cpp, so the terminal and the page show the same characters. Only the
standard library is used: the TrueType tables are read here directly.
"""
import re
import struct
import sys

WIDTH, HEIGHT = 8, 16


def cp437_code_points(source):
    text = open(source, encoding="utf-8").read()
    table = text[text.index("glyphs = {"):]
    table = table[:table.index("};")]
    points = [int(h, 16) for h in re.findall(r"0x([0-9A-Fa-f]{4}),", table)]
    if len(points) != 256:
        sys.exit(f"make_font: {source} gives {len(points)} glyphs, not 256")
    return points


class TrueType:
    def __init__(self, path):
        self.data = open(path, "rb").read()
        count = struct.unpack_from(">H", self.data, 4)[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack_from(">H", self.data, head + 18)[0]
        self.long_loca = struct.unpack_from(">h", self.data, head + 50)[0] == 1
        hhea = self.tables["hhea"][0]
        self.ascent = struct.unpack_from(">h", self.data, hhea + 4)[0]
        self.cmap = self._unicode_cmap()

    def _unicode_cmap(self):
        base = self.tables["cmap"][0]
        count = struct.unpack_from(">H", self.data, base + 2)[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, base + 4 + 8 * i)
            sub = base + offset
            if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack_from(">H", self.data, sub)[0] == 4:
                return self._format4(sub)
        sys.exit("make_font: no Unicode (format 4) character map")

    def _format4(self, sub):
        segments = struct.unpack_from(">H", self.data, sub + 6)[0] // 2
        ends = struct.unpack_from(f">{segments}H", self.data, sub + 14)
        starts_at = sub + 16 + 2 * segments
        starts = struct.unpack_from(f">{segments}H", self.data, starts_at)
        deltas = struct.unpack_from(f">{segments}h", self.data, starts_at + 2 * segments)
        ranges_at = starts_at + 4 * segments
        ranges = struct.unpack_from(f">{segments}H", self.data, ranges_at)
        cmap = {}
        for s in range(segments):
            for code in range(starts[s], ends[s] + 1):
                if code == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    glyph = (code + deltas[s]) & 0xFFFF
                else:
                    at = ranges_at + 2 * s + ranges[s] + 2 * (code - starts[s])
                    glyph = struct.unpack_from(">H", self.data, at)[0]
                    if glyph:
                        glyph = (glyph + deltas[s]) & 0xFFFF
                if glyph:
                    cmap[code] = glyph
        return cmap

    def contours(self, glyph):
        """The glyph's closed outlines as lists of (x, y) points."""
        loca = self.tables["loca"][0]
        if self.long_loca:
            start, end = struct.unpack_from(">II", self.data, loca + 4 * glyph)
        else:
            start, end = (2 * v for v in struct.unpack_from(">HH", self.data, loca + 2 * glyph))
        if start == end:
            return []
        at = self.tables["glyf"][0] + start
        count = struct.unpack_from(">h", self.data, at)[0]
        if count < 0:
            sys.exit(f"make_font: glyph {glyph} is composite")
        ends = struct.unpack_from(f">{count}H", self.data, at + 10)
        points = ends[-1] + 1
        at += 10 + 2 * count
        instructions = struct.unpack_from(">H", self.data, at)[0]
        at += 2 + instructions
        flags = []
        while len(flags) < points:
            flag = self.data[at]
            at += 1
            repeat = 1
            if flag & 8:
                repeat += self.data[at]
                at += 1
            flags += [flag] * repeat
        if any(not f & 1 for f in flags):
            sys.exit(f"make_font: glyph {glyph} has curves, not whole pixels")

        def coordinates(short_bit, same_bit):
            nonlocal at
            values, value = [], 0
            for f in flags:
                if f & short_bit:
                    step = self.data[at]
                    at += 1
                    value += step if f & same_bit else -step
                elif not f & same_bit:
                    value += struct.unpack_from(">h", self.data, at)[0]
                    at += 2
                values.append(value)
            return values

        xs = coordinates(2, 16)
        ys = coordinates(4, 32)
        outlines, first = [], 0
        for last in ends:
            outlines.append(list(zip(xs[first:last + 1], ys[first:last + 1])))
            first = last + 1
        return outlines


def inside(outlines, x, y):
    """Non-zero winding test of the point against the outlines."""
    winding = 0
    for outline in outlines:
        for (x0, y0), (x1, y1) in zip(outline, outline[1:] + outline[:1]):
            if y0 <= y < y1 or y1 <= y < y0:
                cross = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                if cross > x:
                    winding += 1 if y1 > y0 else -1
    return winding != 0


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    font = TrueType(sys.argv[1])
    pixel = font.units_per_em / HEIGHT
    out = bytearray()
    for ch, point in enumerate(cp437_code_points(sys.argv[2])):
        glyph = font.cmap.get(point)
        if glyph is None:
            sys.exit(f"make_font: no glyph for PC character {ch} (U+{point:04X})")
        outlines = font.contours(glyph)
        for row in range(HEIGHT):
            y = font.ascent - (row + 0.5) * pixel
            bits = 0
            for column in range(WIDTH):
                if inside(outlines, (column + 0.5) * pixel, y):
                    bits |= 0x80 >> column
            out.append(bits)
    open(sys.argv[3], "wb").write(out)


if __name__ == "__main__":
    main()
