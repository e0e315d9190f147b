// What stands in for a glyph a font lacks: a letter composed of a base letter and an
// accent, or the same character from a replacement face, shrunk only when the glyphs of its
// script would leave the font's line: a face of the fixed list, else the one fontconfig
// offers for it.

#include "draw/font/compose_table_internal.h"
#include "draw/font/font_backend.h"
#include "draw/font/font_metrics.h"
#include "foundation/key_map.h"

#include <algorithm>

namespace Qor {

namespace {

constexpr int MAX_REPLACEMENT_FACES = 20;

// Tried in this order; names the system lacks find no face.
const char* const replacement_names[] = {
    "sans-serif",
    "Arial",
    "新宋体",
    "SimSun",
    "宋体",
    "微软雅黑",
    "Microsoft YaHei",
    "Arial Unicode MS",
    "MS UI Gothic",
    "MS Mincho",
    "VL Gothic",
    "VL PGothic",
    "UnDotum",
    "UnBatang",
    "DejaVu Sans Mono",
    "DejaVu Sans",
    "AlArabiyaFreeSerif",
    "Kochi Mincho",
    "Kochi Gothic",
    "Sazanami Mincho",
    "Sazanami Gothic",
    "Gulim",
    "PMingLiU",
    "FreeSans",
    "FreeSerif",
    "Symbol",
};

int replacement_faces[MAX_REPLACEMENT_FACES];
int replacement_count = -1;

// What fontconfig offered for the characters of each block of 256, so that each character
// is asked about once per program, however texts mix their scripts: the face it offered
// first for the block, tried first for the block's other characters, and a bit for every
// character asked about. An answer other than the block's face is kept apart; a character
// asked about and kept nowhere has no font. Zero means nothing asked, so the table lies in
// pages the system maps only when a block is first asked about.
constexpr int LAST_CHAR = 0x10FFFF;
constexpr int BLOCKS = (LAST_CHAR + 1) >> 8;

struct BlockEntry {
    int face;
    uint64 asked[4];
};

BlockEntry blocks[BLOCKS];

KeyMap<int, int>& OtherFaces()
{
    static KeyMap<int, int> faces;
    return faces;
}

int SystemFace(Font font, int ch)
{
    if(ch < 0 || ch > LAST_CHAR)
        return 0;
    BlockEntry& e = blocks[ch >> 8];
    if(e.face > 0 && IsGlyphPresent(Font(font).Face(e.face), ch))
        return e.face;
    uint64 bit = uint64(1) << (ch & 63);
    uint64& asked = e.asked[(ch >> 6) & 3];
    if(asked & bit)
        return OtherFaces().Get(ch, 0);
    asked |= bit;
    String family = FindFamilyForChar(font, ch);
    int face = family.IsVoid() ? 0 : FindFontFace(family);
    if(face <= 0 || !IsGlyphPresent(Font(font).Face(face), ch))
        return 0;
    if(e.face <= 0)
        e.face = face;
    else
        OtherFaces().GetAdd(ch) = face;
    return face;
}

void BuildReplacementList()
{
    replacement_count = 0;
    for(const char* name : replacement_names) {
        if(replacement_count >= MAX_REPLACEMENT_FACES)
            break;
        int face = FindFontFace(name);
        if(face > 0)
            replacement_faces[replacement_count++] = face;
    }
}

// The height a replacement face is drawn at for the characters of one block of 256 in one
// font: a script's letters and the marks that follow them lie in one block, so a word keeps
// one size and a mark keeps its place over the letter it sits on. Overwritten on a miss.
struct BlockHeight {
    Font font;
    Font face;
    int block = -1;
    int height = 0;
};

constexpr int BLOCK_HEIGHTS = 256;
BlockHeight block_heights[BLOCK_HEIGHTS];

// The largest height, at most r's, at which extents top and bottom (26.6 pixels at r's
// height) stay within the font's ascent and descent (whole pixels): the outline scales
// with the height.
int FitHeight(const FontMetrics& fm, int h, int64 top, int64 bottom)
{
    int64 fit = h;
    auto room = [&](int64 extent, int64 pixels) {
        if(extent > pixels * 64)
            fit = std::min(fit, std::max<int64>(pixels, 0) * 64 * h / extent);
    };
    room(top, fm.ascent);
    room(-bottom, fm.descent);
    return int(std::max<int64>(fit, 1));
}

// The reach of a block's glyphs on one side of the baseline: the largest extent, but for a
// few glyphs far beyond the rest (Devanagari's vocalic L signs reach twice as deep as its
// other vowel signs), which would shrink the whole script for characters few texts hold.
// A glyph counts as far beyond when it passes the fourth after it by more than 15 %; at
// most one glyph in sixteen is left out.
int64 Reach(Vector<int64>& extents)
{
    std::sort(extents.begin(), extents.end(), [](int64 a, int64 b) { return a > b; });
    int n = extents.GetCount();
    for(int k = 0; k < n; k++)
        if(k >= n / 16 || extents[k] * 100 <= extents[std::min(k + 4, n - 1)] * 115)
            return extents[k];
    return 0;
}

// The replacement face r at the font's height, as large as the ink of the characters its
// face has in ch's block stays inside the font's line, and smaller only as far as it must.
// The glyphs decide, not the face's declared line: the faces of many scripts declare lines
// far taller than their glyphs. Thai stacks a tone mark over an upper vowel above most
// fonts' ascent, so its whole block shrinks a little rather than the mark alone. A glyph
// far beyond the rest of its block is drawn smaller on its own.
Font FittedReplacement(Font font, Font r, int ch)
{
    int h = r.GetHeight();
    int top, bottom;
    if(h < 2 || !GetGlyphInkSys(r, ch, top, bottom))
        return r;
    const FontMetrics fm = LookupFontMetrics(font);
    int block = ch >> 8;
    BlockHeight& e = block_heights[((FontHash(font) ^ 0xE2F62FF2u) * 17 ^ FontHash(r) ^ uint32(block) * 0x9E3779B1u) &
                                   (BLOCK_HEIGHTS - 1)];
    if(e.font != font || e.face != r || e.block != block) {
        Vector<int64> tops, bottoms;
        for(int c = block << 8; c < (block + 1) << 8; c++) {
            int t, b;
            if(GetGlyphInkSys(r, c, t, b)) {
                tops.Add(std::max(t, 0));
                bottoms.Add(std::max(-b, 0));
            }
        }
        e = BlockHeight{ font, r, block, FitHeight(fm, h, Reach(tops), -Reach(bottoms)) };
    }
    return r.Height(std::min(e.height, FitHeight(fm, h, top, bottom)));
}

} // namespace

bool FindReplacementFont(Font font, int ch, Font& out)
{
    if(replacement_count < 0)
        BuildReplacementList();
    for(int i = 0; i < replacement_count; i++) {
        Font r = Font(font).Face(replacement_faces[i]);
        if(IsGlyphPresent(r, ch)) {
            out = FittedReplacement(font, r, ch);
            return true;
        }
    }
    // The list's faces come first, so that what they draw stays the same.
    int face = SystemFace(font, ch);
    if(face <= 0)
        return false;
    out = FittedReplacement(font, Font(font).Face(face), ch);
    return true;
}

bool ComposeGlyph(Font font, int ch, ComposedGlyph& out)
{
    if(ch < 0x100 || ch > 0x17F)
        return false;
    const ComposeEntry& c = compose_table[ch - 0x100];
    if(c.kind == ComposeEntry::NONE)
        return false;
    GlyphMetrics base = GetGlyphMetrics(font, c.base);
    if(!base.IsPresent())
        return false;
    int accent = c.accent;
    if(accent == ComposeEntry::RAISED_COMMA)
        accent = LookupFontMetrics(font).fixed_pitch ? 0x02C7 : ',';
    else if(accent == ComposeEntry::RAISED_COMMA_NARROW)
        accent = ',';
    GlyphMetrics am = GetGlyphMetrics(font, accent);
    if(!am.IsPresent())
        return false;
    int wb = base.advance;
    int wa = am.advance;
    int h = font.GetHeight();
    bool italic = font.IsItalic();
    out.base = (uint16)c.base;
    out.accent = (uint16)accent;
    out.accent_font = font;
    out.accent_dx = out.accent_dy = 0;
    if(accent == ',' && c.accent == ComposeEntry::RAISED_COMMA) {
        out.accent_dx = wb - wa / 4 + (italic ? wa / 3 : 0);
        out.accent_dy = -(2 * h / 3);
    }
    else if(accent == ',' && c.accent == ComposeEntry::RAISED_COMMA_NARROW) {
        out.accent_dx = wb - wa / 2 + (italic ? wa / 3 : 0);
        out.accent_dy = -(2 * h / 3);
    }
    else if(accent == ',') {
        out.accent_dx = 4 * wb / 10 + (italic ? wa / 2 : 0);
        out.accent_dy = -(3 * h / 4);
    }
    else if(accent == '-') {}
    else if(accent == 0x02DB || accent == 0x00B8 || c.kind == ComposeEntry::SMALL)
        out.accent_dx = (wb - wa) / 2 + (italic ? wa / 5 : 0);
    else {
        // Capitals leave little room above: a smaller accent, raised a little.
        out.accent_font = Font(font).Height(h * 9 / 10);
        GlyphMetrics small = GetGlyphMetrics(out.accent_font, accent);
        if(!small.IsPresent())
            return false;
        int wa2 = small.advance;
        out.accent_dx = (wb - wa2) / 2 + (italic ? wa2 / 5 : 0);
        out.accent_dy = accent == 0x02DA ? -(h / 19) : -(h / 10);
    }
    return true;
}

} // namespace Qor
