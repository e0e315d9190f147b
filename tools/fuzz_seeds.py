#!/usr/bin/python3
# Writes the binary seeds of the fuzz targets whose inputs are outside formats or the
# targets' own instruction bytes: BMP files of every bit depth and compression, tiny
# TrueType fonts with format-4 cmaps (the symbol one with a format-0 cmap as well),
# compressed streams, drawing operations for the PDF target and tree instructions for the
# value forms. tools/fuzz --seeds runs it.
#   tools/fuzz_seeds.py FOLDER    writes FOLDER/<target>/<name>
# The fonts need fontTools, the system's python3-fonttools (hence /usr/bin/python3).
import bz2
import gzip
import io
import os
import struct
import sys
import zlib


def write(root, target, name, data):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- BMP -------------------------------------------------------------------------------

def bmp(width, height, bits, rows, palette=b"", compression=0, header=40, masks=None,
        colors_used=0, image_size=None, file_header=True):
    """rows: the pixel data as stored (padded rows or an RLE stream)."""
    if image_size is None:
        image_size = len(rows) if compression else 0
    info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression,
                       image_size, 2835, 2835, colors_used, 0)
    extra = b""
    if header >= 52:
        extra = struct.pack("<III", *masks) if masks else b"\0" * 12
        extra += b"\0" * (header - 52)
    elif masks:  # masks follow a 40-byte header
        extra = struct.pack("<III", *masks)
    body = info + extra + palette
    offset = 14 + len(body)
    head = b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset)
    return head + body + rows


def pad(row):
    return row + b"\0" * (-len(row) % 4)


def grey_palette(n):
    return b"".join(bytes([i * 255 // (n - 1)] * 3 + [0]) for i in range(n))


def bmp_seeds(root):
    w, h = 5, 3
    seeds = {}
    seeds["1bit.bmp"] = bmp(w, h, 1, b"".join(pad(bytes([0b10101000 >> y])) for y in range(h)),
                            grey_palette(2))
    seeds["4bit.bmp"] = bmp(w, h, 4, b"".join(pad(bytes([0x01, 0x23, 0x40 + y])) for y in range(h)),
                            grey_palette(16))
    seeds["8bit-short-palette.bmp"] = bmp(w, h, 8, b"".join(pad(bytes([0, 1, 2, 3, y])) for y in range(h)),
                                          grey_palette(4)[:16], colors_used=4)
    seeds["16bit-555.bmp"] = bmp(w, h, 16, b"".join(pad(struct.pack("<5H", *[0x7C00 >> x for x in range(w)]))
                                                    for _ in range(h)))
    seeds["16bit-565-fields.bmp"] = bmp(w, h, 16, b"".join(pad(struct.pack("<5H", *[0xF800, 0x07E0, 0x001F, 0, 0xFFFF]))
                                                           for _ in range(h)),
                                        compression=3, masks=(0xF800, 0x07E0, 0x001F), image_size=4 * 3 * 4)
    seeds["24bit-top-down.bmp"] = bmp(w, -h, 24, b"".join(pad(bytes(range(y * 15, y * 15 + 15))) for y in range(h)))
    seeds["32bit.bmp"] = bmp(w, h, 32, bytes(range(w * h * 4 % 256)) + bytes(w * h * 4 - w * h * 4 % 256))
    seeds["32bit-v4-fields.bmp"] = bmp(w, h, 32, bytes([0x11, 0x22, 0x33, 0x44] * (w * h)), compression=3,
                                       header=108, masks=(0x00FF0000, 0x0000FF00, 0x000000FF),
                                       image_size=w * h * 4)
    # RLE8: a run, an absolute run, end of line, a delta, end of bitmap.
    rle8 = bytes([2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 1, 0, 2, 5, 0, 1])
    seeds["rle8.bmp"] = bmp(w, h, 8, rle8, grey_palette(8), compression=1, colors_used=8)
    rle4 = bytes([2, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 0, 1, 5, 0xF0, 0, 1])
    seeds["rle4.bmp"] = bmp(w, h, 4, rle4, grey_palette(16), compression=2)
    for name, data in seeds.items():
        write(root, "bmp", name, data)


# --- TrueType ----------------------------------------------------------------------------

def font(symbol):
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib.tables import _g_l_y_f

    def box(x0, y0, x1, y1):
        pen = TTGlyphPen(None)
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y1))
        pen.lineTo((x1, y1))
        pen.lineTo((x1, y0))
        pen.closePath()
        return pen.glyph()

    names = [".notdef", "space", "A", "g", "eacute", "Zhe"]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    if symbol:
        cmap = {0xF020: "space", 0xF041: "A", 0xF067: "g"}
    else:
        cmap = {0x20: "space", 0x41: "A", 0x67: "g", 0xE9: "eacute", 0x416: "Zhe"}
    fb.setupCharacterMap(cmap)
    glyphs = {n: box(50, 0, 450, 700) for n in names}
    glyphs["space"] = TTGlyphPen(None).glyph()
    # A composite glyph: the letter with an accent box on top.
    accent = box(200, 750, 300, 850)
    glyphs["acute"] = accent
    fb.setupGlyphOrder(names + ["acute"])
    composite = _g_l_y_f.Glyph()
    composite.numberOfContours = -1
    composite.components = []
    for glyph_name, dy in (("A", 0), ("acute", 0)):
        c = _g_l_y_f.GlyphComponent()
        c.glyphName, c.x, c.y, c.flags = glyph_name, 0, dy, 0
        composite.components.append(c)
    glyphs["eacute"] = composite
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (500, 50) for n in names + ["acute"]})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Seed", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    if symbol:
        # A symbol font maps its characters in platform 3, encoding 0, and its single bytes
        # in a Macintosh (platform 1, encoding 0) format-0 table: what the reader's symbol
        # mode reads.
        from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
        for table in fb.font["cmap"].tables:
            table.platEncID = 0 if table.platformID == 3 else table.platEncID
        mac = CmapSubtable.newSubtable(0)
        mac.platformID, mac.platEncID, mac.language = 1, 0, 0
        mac.cmap = {code & 0xFF: name for code, name in cmap.items()}
        fb.font["cmap"].tables.insert(1, mac)
    out = io.BytesIO()
    fb.save(out)
    return out.getvalue()


def with_cmap(data, cmap):
    """The font with its cmap table replaced by the given bytes."""
    from fontTools.ttLib import TTFont
    from fontTools.ttLib.tables.DefaultTable import DefaultTable
    f = TTFont(io.BytesIO(data))
    raw = DefaultTable("cmap")
    raw.data = cmap
    f["cmap"] = raw
    out = io.BytesIO()
    f.save(out)
    return out.getvalue()


def long_cmap(records, subtables):
    """A cmap of (platform, encoding, offset) records followed by the subtables' bytes."""
    head = struct.pack(">HH", 0, len(records))
    head += b"".join(struct.pack(">HHI", p, e, o) for p, e, o in records)
    return head + subtables


def ttf_seeds(root):
    tiny = font(False)
    write(root, "ttf_reader", "tiny.ttf", tiny)
    write(root, "ttf_reader", "tiny-symbol.ttf", font(True))
    # The two corners of the 32-bit map: a record offset near 2^32 (with a sound map after
    # it), and a group starting below U+10000 whose glyph, moved up, passes 2^32.
    format4 = struct.pack(">8H4H", 4, 24, 0, 2, 2, 0, 0, 0xFFFF, 0, 0xFFFF, 1, 0)

    def format12(groups):
        body = b"".join(struct.pack(">III", *g) for g in groups)
        return struct.pack(">HHIII", 12, 0, 16 + len(body), 0, len(groups)) + body

    write(root, "ttf_reader", "cmap12-offset-wraps.ttf",
          with_cmap(tiny, long_cmap([(3, 1, 28), (3, 10, 0xFFFFFFF0), (0, 4, 52)],
                                    format4 + format12([(0x20000, 0x20001, 1)]))))
    write(root, "ttf_reader", "cmap12-glyph-wraps.ttf",
          with_cmap(tiny, long_cmap([(3, 1, 20), (3, 10, 44)],
                                    format4 + format12([(0xFFF8, 0x10002, 0xFFFFFFF9), (0x10003, 0x10003, 2)]))))


# --- Compressed streams ------------------------------------------------------------------

def compression_seeds(root):
    text = b"the quick brown fox " * 8 + bytes(range(40))
    write(root, "compression", "zlib", zlib.compress(text))
    write(root, "compression", "zlib-stored", zlib.compress(b"abc", 0))
    write(root, "compression", "gzip", gzip.compress(text, mtime=0))
    write(root, "compression", "bzip2", bz2.compress(text))
    write(root, "compression", "plain", text[:60])


# --- PDF drawing operations --------------------------------------------------------------

def pdf_seeds(root):
    def coord(v):  # the target's short coordinate form: byte * 40 - 2000
        return bytes([0, (v + 2000) // 40])

    def ink(r, g, b):
        return bytes([1, r, g, b])

    start = bytes([10, 10, 0, 0])
    shapes = (bytes([0]) + coord(0) + coord(0) + coord(400) + coord(400) + ink(255, 0, 0) +
              bytes([1]) + coord(0) + coord(0) + coord(800) + coord(800) + bytes([3]) + ink(0, 0, 255) +
              bytes([2]) + coord(100) + coord(100) + coord(600) + coord(400) + ink(0, 255, 0) + bytes([2]) + ink(0, 0, 0))
    # A polygon of four points with a hatch pattern, then a polyline.
    points = b"".join(coord(x) + coord(y) for x, y in ((0, 0), (400, 0), (400, 400), (0, 400)))
    polygon = (bytes([3, 4]) + points + bytes([1, 1, 5]) + bytes([1, 1, 2]) + bytes([0]) + ink(9, 9, 9) + bytes([1]) +
               ink(0, 0, 0) + bytes([2]) + struct.pack(">II", 0xAA55AA55, 0x55AA55AA))
    polyline = bytes([4, 3]) + points[:12] + bytes([1, 1, 4]) + bytes([0]) + bytes([1, 2]) + ink(1, 2, 3)
    image = bytes([5, 2, 2, 0]) + bytes([10, 20, 30] * 4) + bytes([4, 4, 6, 6]) + coord(0) + coord(0) + \
        coord(200) + coord(200) + bytes([0])
    nesting = (bytes([6, 8]) + coord(0) + coord(0) + coord(300) + coord(300) + bytes([10]) + coord(40) + coord(40) +
               bytes([9]) + coord(0) + coord(0) + coord(100) + coord(100) + bytes([7, 7, 7, 11]))
    write(root, "pdf_draw", "shapes", start + shapes)
    write(root, "pdf_draw", "polygons", start + polygon + polyline)
    write(root, "pdf_draw", "image-pages", bytes([20, 30, 1, 1]) + image + nesting + shapes)


# --- Value trees -------------------------------------------------------------------------

def value_forms_seeds(root):
    # Instruction bytes, read three ways by the target; these build mixed trees.
    write(root, "value_forms", "array-of-scalars", bytes([8, 3, 0x10, 1, 3, b"a"[0], b"b"[0], b"c"[0], 2]))
    write(root, "value_forms", "map", bytes([7, 2, 1, 1, b"k"[0], 0x20, 5, 4, 6, 0x30]))
    write(root, "value_forms", "nested", bytes([8, 2, 8, 1, 7, 1, 0, 8, 0, 3, 4]))
    write(root, "value_forms", "deep", bytes([8, 1] * 40 + [6]))
    write(root, "value_forms", "xml-like", bytes([0, 2 | 8 * 4, 3, 2, b"x"[0], b"y"[0], 1, 0, 4, 1, b"z"[0]]))


# --- Word list damage --------------------------------------------------------------------

def word_list_seeds(root):
    write(root, "word_list", "text", b"apple|a fruit\nbanana|another|ignored\n  \n|no term\ncherry\n")
    write(root, "word_list", "damage", bytes([255, 0, 10, 0x41, 0, 200, 0xFF, 1, 0, 0]))
    write(root, "word_list", "cut", bytes([20]))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tools/fuzz_seeds.py FOLDER")
    root = sys.argv[1]
    bmp_seeds(root)
    ttf_seeds(root)
    compression_seeds(root)
    pdf_seeds(root)
    value_forms_seeds(root)
    word_list_seeds(root)


if __name__ == "__main__":
    main()
