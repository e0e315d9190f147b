#!/usr/bin/python3
# Makes the drawing tests' private font folder named by the first argument (with --replace
# after it, in place of an older one): the DejaVu faces the tests name, a fontconfig
# configuration that sees only this folder, and fonts of limited coverage cut out of DejaVu
# under family names of their own:
#   QorLatin.ttf      "Qor Latin": Latin-1 and the spacing accents, with a shorter
#                     ascent and descent, so taller replacement glyphs must shrink to fit it
#   QorLatinMono.ttf  "Qor Latin Mono": the same cut of the monospaced face
#   QorPair.ttc       "Qor Pair Sans" and "Qor Pair Serif" in one collection
#   QorCubic.otf      "Qor Cubic": Latin-1 of the serif face in PostScript (CFF) outlines,
#                     which no TrueType reader embeds
#   QorMissing.ttf    "Qor Missing": listed, but the configuration sends its matches to
#                     a file that does not exist, so it can never be opened
#   QorBrokenA.ttf    "Qor Broken A": ASCII, with the outline of A cut shorter than an
#                     outline's header, so the font opens but cannot be subset with A
#   QorAstral.ttf     "Qor Astral": ASCII, with U+10000 and U+1D11E beyond U+FFFF (in a
#                     32-bit character map) drawn by the glyphs of H and W, so that no
#                     listed face has them and fontconfig must offer this one
#   QorHan.ttf        "Qor Han": ASCII, with U+4E2D drawn by the glyph of M: a script only
#                     a font the fixed face list does not name has
#   QorTall.ttf       "Qor Tall": Latin-1 under a line declared 1.6 times DejaVu's, as the
#                     faces of many scripts declare, with U+0E01, U+0E02 and U+0E03 drawn
#                     by the glyphs of H, g and Å: ordinary glyphs only fontconfig offers
#   QorSlant*.ttf     "Qor Slant": ASCII in an upright, an italic (the serif's) and an
#                     oblique (the sans') style, so the slant a request names decides;
#                     the upright's PostScript name "Qor Slant(Book)" holds bytes a PDF
#                     name cannot hold as they are
import os
import shutil
import subprocess
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
FACES = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSansMono.ttf")
LATIN = "U+0020-00FF,U+02C6-02DD"


def cut(source, target, unicodes):
    # The module behind the pyftsubset command.
    subprocess.run([sys.executable, "-m", "fontTools.subset", DEJAVU + source, "--unicodes=" + unicodes,
                    "--output-file=" + target, "--name-IDs=*", "--notdef-outline"], check=True)


def rename(path, family, line=1.0, style=None, postscript=None):
    font = TTFont(path)
    full = family + " " + style if style else family
    postscript = postscript or full.replace(" ", "")
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID in (2, 17) and style:
            record.string = style
        elif record.nameID in (4, 18):
            record.string = full
        elif record.nameID == 6:
            record.string = postscript
    if line != 1.0:
        hhea = font["hhea"]
        hhea.ascent = int(hhea.ascent * line)
        hhea.descent = int(hhea.descent * line)
        os2 = font["OS/2"]
        os2.usWinAscent = int(os2.usWinAscent * line)
        os2.usWinDescent = int(os2.usWinDescent * line)
        os2.sTypoAscender = int(os2.sTypoAscender * line)
        os2.sTypoDescender = int(os2.sTypoDescender * line)
    font.save(path)


def add_chars(path, chars):
    """Maps each character of chars (code point -> existing character) to that one's glyph,
    in a 16-bit map and a 32-bit one as fonts with characters beyond U+FFFF have."""
    from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
    font = TTFont(path)
    mapping = dict(font.getBestCmap())
    for code, like in chars.items():
        mapping[code] = mapping[ord(like)]
    tables = []
    for fmt, platform, encoding, codes in ((4, 3, 1, {c: g for c, g in mapping.items() if c <= 0xFFFF}),
                                           (12, 3, 10, mapping)):
        table = CmapSubtable.newSubtable(fmt)
        table.platformID, table.platEncID, table.language = platform, encoding, 0
        table.cmap = codes
        tables.append(table)
    font["cmap"].tables = tables
    font.save(path)


def break_glyph(path, char):
    font = TTFont(path)
    glyph = font.getGlyphID(font.getBestCmap()[ord(char)])
    long_offsets = font["head"].indexToLocFormat == 1
    with open(path, "rb") as f:
        data = bytearray(f.read())
    for i in range(int.from_bytes(data[4:6], "big")):
        record = 12 + 16 * i
        if data[record:record + 4] == b"loca":
            loca = int.from_bytes(data[record + 8:record + 12], "big")
    size = 4 if long_offsets else 2
    at = loca + size * glyph
    start = int.from_bytes(data[at:at + size], "big")
    # Four bytes of outline: the next glyph starts early and runs longer, still inside the table.
    data[at + size:at + 2 * size] = (start + (4 if long_offsets else 2)).to_bytes(size, "big")
    with open(path, "wb") as f:
        f.write(data)


def to_cff(path, target):
    """The font's outlines as cubic curves in a CFF table, in place of its TrueType ones."""
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.t2CharStringPen import T2CharStringPen
    font = TTFont(path)
    glyphs = font.getGlyphSet()
    strings = {}
    for name in font.getGlyphOrder():
        pen = T2CharStringPen(font["hmtx"][name][0], glyphs)
        glyphs[name].draw(pen)
        strings[name] = pen.getCharString()
    for tag in ("glyf", "loca", "fpgm", "cvt ", "prep", "gasp"):
        if tag in font:
            del font[tag]
    font.sfntVersion = "OTTO"
    family = font["name"].getDebugName(1)
    FontBuilder(font=font, isTTF=False).setupCFF(family.replace(" ", ""), {"FullName": family}, strings, {})
    font["maxp"].tableVersion = 0x00005000
    font.save(target)
    os.remove(path)


def write_configuration(out, folder):
    aliases = (("sans-serif", "DejaVu Sans"), ("sansserif", "DejaVu Sans"),
               ("serif", "DejaVu Serif"), ("monospace", "DejaVu Sans Mono"))
    with open(os.path.join(out, "fonts.conf"), "w") as conf:
        conf.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n')
        conf.write("  <dir>%s</dir>\n  <cachedir>%s/cache</cachedir>\n" % (folder, folder))
        # The generic names, including the face list's own spelling of sans-serif.
        for generic, family in aliases:
            conf.write("  <alias><family>%s</family><prefer><family>%s</family></prefer></alias>\n"
                       % (generic, family))
        # A listed family whose matches name a file that is not there.
        conf.write('  <match target="font"><test name="family"><string>Qor Missing</string></test>'
                   '<edit name="file" mode="assign"><string>%s/no-such-font.ttf</string></edit></match>\n'
                   % folder)
        conf.write("</fontconfig>\n")


def cut_fonts(out):
    latin = os.path.join(out, "QorLatin.ttf")
    cut("DejaVuSans.ttf", latin, LATIN)
    rename(latin, "Qor Latin", 0.8)
    missing = os.path.join(out, "QorMissing.ttf")
    cut("DejaVuSans.ttf", missing, "U+0020-007E")
    rename(missing, "Qor Missing")
    broken = os.path.join(out, "QorBrokenA.ttf")
    cut("DejaVuSans.ttf", broken, "U+0020-007E")
    rename(broken, "Qor Broken A")
    break_glyph(broken, "A")
    for source, style in (("DejaVuSans.ttf", "Book"), ("DejaVuSerif-Italic.ttf", "Italic"),
                          ("DejaVuSans-Oblique.ttf", "Oblique")):
        slant = os.path.join(out, "QorSlant" + style + ".ttf")
        cut(source, slant, "U+0020-007E")
        rename(slant, "Qor Slant", style=style, postscript="Qor Slant(Book)" if style == "Book" else None)
    astral = os.path.join(out, "QorAstral.ttf")
    cut("DejaVuSans.ttf", astral, "U+0020-007E")
    rename(astral, "Qor Astral")
    add_chars(astral, {0x10000: "H", 0x1D11E: "W"})
    han = os.path.join(out, "QorHan.ttf")
    cut("DejaVuSans.ttf", han, "U+0020-007E")
    rename(han, "Qor Han")
    add_chars(han, {0x4E2D: "M"})
    tall = os.path.join(out, "QorTall.ttf")
    cut("DejaVuSans.ttf", tall, "U+0020-00FF")
    rename(tall, "Qor Tall", 1.6)
    add_chars(tall, {0x0E01: "H", 0x0E02: "g", 0x0E03: "\u00C5"})
    mono = os.path.join(out, "QorLatinMono.ttf")
    cut("DejaVuSansMono.ttf", mono, LATIN)
    rename(mono, "Qor Latin Mono")
    cubic = os.path.join(out, "QorCubic.part")
    cut("DejaVuSerif.ttf", cubic, LATIN)
    rename(cubic, "Qor Cubic")
    to_cff(cubic, os.path.join(out, "QorCubic.otf"))
    parts = []
    for source, family in (("DejaVuSans.ttf", "Qor Pair Sans"), ("DejaVuSerif.ttf", "Qor Pair Serif")):
        part = os.path.join(out, family.replace(" ", "") + ".part")
        cut(source, part, LATIN)
        rename(part, family)
        parts.append(part)
    collection = TTCollection()
    collection.fonts = [TTFont(p) for p in parts]
    collection.save(os.path.join(out, "QorPair.ttc"))
    for p in parts:
        os.remove(p)


def main():
    folder = os.path.abspath(sys.argv[1])
    for face in FACES:
        if not os.path.exists(DEJAVU + face):
            sys.exit("missing %s%s (fonts-dejavu-core)" % (DEJAVU, face))
    # Made aside and renamed into place, so that a test never sees half a folder and test
    # processes that make it at once leave one whole folder.
    out = "%s.tmp%d" % (folder, os.getpid())
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    try:
        for face in FACES:
            shutil.copyfile(DEJAVU + face, os.path.join(out, face))
        cut_fonts(out)
        write_configuration(out, folder)
        # The build makes the folder again when this script changes.
        if len(sys.argv) > 2 and sys.argv[2] == "--replace":
            shutil.rmtree(folder, ignore_errors=True)
        try:
            os.rename(out, folder)
        except OSError:
            if not os.path.exists(os.path.join(folder, "fonts.conf")):
                raise
    finally:
        shutil.rmtree(out, ignore_errors=True)


main()
