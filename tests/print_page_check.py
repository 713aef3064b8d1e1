#!/usr/bin/env python3
"""Checks a page a print queue's driver made of the map against the screen.

  print_page_check.py PAGE SCREEN MODE MARGINS [BOX]

PAGE is what the queue's device received: a PDF (rendered by pdftoppm at 100 dpi) or a
PWG raster (read here). SCREEN is the screenshot of the map screen (an 8-bit palette PNG
whose index is the screen colour). MODE says how the colours print:
  colour    the screen's colours ("als Muster" on a colour printer)
  patterns  the raster output's dot patterns ("als Muster" on one without colour)
  black     the land as paper, everything else black ("Farben schwarz")
MARGINS are the queue's left,right,top,bottom margins in millimetres. The map's box on
the page is found from its pixels that are not paper, or given as BOX x0,y0,x1,y1 (a
"black" page, whose land is paper, takes the box of a page printed in colour).

Checks that the map fills at least 85 % of the printable width or height, that scaled back
to the map window's 360 x 480 it equals the screen in at least 99 % of its pixels, that
sea and land are blue and grey in colour, and that there is a caption below the map.
Prints the box ("box x0,y0,x1,y1") and the figures.
"""
import struct
import subprocess
import sys
import zlib

MAP_WIDTH, MAP_HEIGHT = 360, 480
LAND, SEA = 7, 9  # the standard map's colours
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x00, 0x00, 0xFF), (0x00, 0xFF, 0x00), (0x00, 0xFF, 0xFF),
    (0xFF, 0x00, 0x00), (0xFF, 0x00, 0xFF), (0xFF, 0xFF, 0x00), (0xFF, 0xFF, 0xFF),
]
# The raster output's patterns: by row group (3, 2, 1, 0 from the top) and colour plane.
MASKS = [[0x01, 0x54, 0xEE, 0x00], [0x10, 0x2A, 0xDD, 0x00],
         [0x04, 0x15, 0xBB, 0x40], [0x40, 0x8A, 0x77, 0x00]]
PAPER, INK = (255, 255, 255), (0, 0, 0)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def screen_pixels(name):
    data = open(name, "rb").read()
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IHDR":
            width = struct.unpack(">I", data[pos + 8:pos + 12])[0]
        elif kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    raw = zlib.decompress(idat)
    return [raw[y * (width + 1) + 1:y * (width + 1) + 1 + MAP_WIDTH] for y in range(MAP_HEIGHT)]


class Page:
    """An RGB page: rows of bytes, 3 a pixel, and its dots an inch."""

    def __init__(self, width, height, dpi, rows):
        self.width, self.height, self.dpi, self.rows = width, height, dpi, rows

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[3 * x:3 * x + 3])


def rendered_pdf(data):
    # The PDF printer's driver wraps the document in its printer job language.
    document = data[data.index(b"%PDF-"):data.rindex(b"%%EOF") + 5]
    ppm = subprocess.run(["pdftoppm", "-r", "100", "-singlefile", "-"], input=document,
                         check=True, capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # P6, width, height, maximum; one blank after each
        end = pos
        while ppm[end:end + 1] not in (b" ", b"\n"):
            end += 1
        fields.append(ppm[pos:end])
        pos = end + 1
    width, height = int(fields[1]), int(fields[2])
    rows = [ppm[pos + y * 3 * width:pos + (y + 1) * 3 * width] for y in range(height)]
    return Page(width, height, 100, rows)


def pwg_raster(data):
    """The first page of a PWG raster of 8-bit RGB (or grey, made RGB)."""
    if data[:4] != b"RaS2":
        fail("the page is neither a PDF nor a PWG raster")
    header = data[4:4 + 1796]
    dpi = struct.unpack(">I", header[276:280])[0]
    width, height = struct.unpack(">II", header[372:380])
    bits, bpp, bpl = struct.unpack(">III", header[384:396])
    if bits != 8 or bpp not in (8, 24):
        fail(f"a raster of {bits} bits a colour and {bpp} a pixel")
    size = bpp // 8
    pos, rows = 4 + 1796, []
    white = b"\xff" * size
    while len(rows) < height:
        repeat = data[pos] + 1
        pos += 1
        line = bytearray()
        while len(line) < bpl:
            n = data[pos]
            pos += 1
            if n == 128:  # the rest of the line is white
                line += white * ((bpl - len(line)) // size)
            elif n < 128:
                line += data[pos:pos + size] * (n + 1)
                pos += size
            else:
                count = (257 - n) * size
                line += data[pos:pos + count]
                pos += count
        if size == 1:
            line = bytes(v for v in line for _ in range(3))
        rows.extend([bytes(line)] * repeat)
    return Page(width, height, dpi, rows[:height])


def expected(mode, colour, x, y):
    if mode == "colour":
        return PALETTE[colour]
    if mode == "black":
        return PAPER if colour == LAND else INK
    masks = MASKS[3 - (y & 3)]
    dot = any(colour & (1 << p) and masks[p] & (0x80 >> (x & 7)) for p in range(4))
    return INK if dot else PAPER


def near(a, b):
    return all(abs(p - q) <= 48 for p, q in zip(a, b))


def map_box(page):
    """The box of the map: the ink from the page's first inked row down to the first gap
    of paper as high as a twenty-fifth of an inch (the caption's distance below it; a
    row of the map always has ink)."""
    def inked(y):
        return page.rows[y].strip(b"\xff") != b""
    gap = max(2, page.dpi // 25)
    top = next(y for y in range(page.height) if inked(y))
    bottom = top
    while bottom + 1 < page.height and any(inked(y) for y in range(bottom + 1, min(page.height, bottom + 1 + gap))):
        bottom += 1
    left, right = page.width, 0
    for row in page.rows[top:bottom + 1]:
        if row.strip(b"\xff"):
            left = min(left, (len(row) - len(row.lstrip(b"\xff"))) // 3)
            right = max(right, (len(row.rstrip(b"\xff")) - 1) // 3)
    return left, top, right + 1, bottom + 1


def main():
    name, screen_name, mode, margins = sys.argv[1:5]
    data = open(name, "rb").read()
    page = rendered_pdf(data) if b"%PDF-" in data[:4096] else pwg_raster(data)
    screen = screen_pixels(screen_name)
    box = tuple(int(v) for v in sys.argv[5].split(",")) if len(sys.argv) > 5 else map_box(page)
    x0, y0, x1, y1 = box
    print(f"box {x0},{y0},{x1},{y1}")

    left, right, top, bottom = (float(v) * page.dpi / 25.4 for v in margins.split(","))
    fill_width = (x1 - x0) / (page.width - left - right)
    fill_height = (y1 - y0) / (page.height - top - bottom)
    print(f"fills {100 * fill_width:.1f} % of the printable width, {100 * fill_height:.1f} % of its height")
    if max(fill_width, fill_height) < 0.85:
        fail("the map fills less than 85 % of the printable width and height")

    equal, sea_blue, land_grey, sea, land = 0, 0, 0, 0, 0
    for y in range(MAP_HEIGHT):
        py = y0 + int((y + 0.5) * (y1 - y0) / MAP_HEIGHT)
        for x in range(MAP_WIDTH):
            px = x0 + int((x + 0.5) * (x1 - x0) / MAP_WIDTH)
            got, colour = page.pixel(px, py), screen[y][x]
            equal += near(got, expected(mode, colour, x, y))
            r, g, b = got
            if colour == SEA:
                sea += 1
                sea_blue += b > 150 and b > r + 80 and b > g + 80
            elif colour == LAND:
                land += 1
                land_grey += 100 <= r <= 220 and abs(r - g) < 24 and abs(g - b) < 24
    share = equal / (MAP_WIDTH * MAP_HEIGHT)
    print(f"equal to the screen: {100 * share:.2f} % of the map window's pixels")
    if share < 0.99:
        fail("the page equals the screen in less than 99 % of the map window's pixels")
    if mode == "colour":
        print(f"sea blue: {sea_blue} of {sea}, land grey: {land_grey} of {land}")
        if sea_blue < 0.99 * sea or land_grey < 0.99 * land:
            fail("the sea is not blue or the land not grey")

    # The caption: ink in the band of the next lines of text below the map.
    band = range(y1 + 2, min(page.height, y1 + 2 + int(0.4 * page.dpi)))
    if not any(page.rows[y][3 * x0:3 * x1].strip(b"\xff") for y in band):
        fail("no caption below the map")


main()
