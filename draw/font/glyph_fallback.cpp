// What stands in for a glyph a font lacks: a letter composed of a base letter and an
// accent, or the same character from a replacement face, shrunk only when the glyphs of its
// script would leave the font's line, and never below three quarters of its size: a face of
// the fixed list, else the one fontconfig offers for it.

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

// The East Asian scripts spread over many blocks of 256 and mix within a word (Han and kana,
// Hangul and Hanja): they form one group, sized as one. Every other script's letters and the
// marks that follow them lie in one block, its own group.
struct CharRange {
    int first, last;
};
constexpr CharRange east_asian[] = {
    { 0x1100, 0x11FF }, { 0x2E80, 0x9FFF }, { 0xA960, 0xA97F }, { 0xAC00, 0xD7FF },
    { 0xF900, 0xFAFF }, { 0xFE30, 0xFE4F }, { 0xFF00, 0xFFEF }, { 0x20000, 0x3FFFF },
};
constexpr int EAST_ASIAN_GROUP = -2;
// The group's characters in the plane of common use, one in this many, are measured for its
// height: its glyphs share one square, so a sample finds its reach.
constexpr int EAST_ASIAN_STEP = 16;

int CharGroup(int ch)
{
    for(const CharRange& r : east_asian)
        if(ch >= r.first && ch <= r.last)
            return EAST_ASIAN_GROUP;
    return ch >> 8;
}

template <class F>
void ForGroupChars(int group, F f)
{
    if(group != EAST_ASIAN_GROUP) {
        for(int c = group << 8; c < (group + 1) << 8; c++)
            f(c);
        return;
    }
    for(const CharRange& r : east_asian)
        if(r.last <= 0xFFFF)
            for(int c = r.first; c <= r.last; c += EAST_ASIAN_STEP)
                f(c);
}

// The height a replacement face is drawn at for the characters of one group in one font: a
// word keeps one size and a mark keeps its place over the letter it sits on. Overwritten on
// a miss.
struct GroupHeight {
    Font font;
    Font face;
    int group = 0;
    int height = 0;
};

constexpr int GROUP_HEIGHTS = 256;
GroupHeight group_heights[GROUP_HEIGHTS];

// The least part of the requested height a replacement face is drawn at, in quarters: smaller
// glyphs are not read, so a script whose ink the line cannot hold reaches into its leading.
constexpr int LEAST_QUARTERS = 3;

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

// The reach of a group's glyphs on one side of the baseline: the largest extent, but for a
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
// face has in ch's group stays inside the font's line, and smaller only as far as it must,
// but never below three quarters of it. The glyphs decide, not the face's declared line: the
// faces of many scripts declare lines far taller than their glyphs. Thai stacks a tone mark
// over an upper vowel above most fonts' ascent, so its whole block shrinks a little rather
// than the mark alone. A glyph far beyond the rest of its group is drawn smaller on its own.
Font FittedReplacement(Font font, Font r, int ch)
{
    int h = r.GetHeight();
    int top, bottom;
    if(h < 2 || IsCombiningMark(ch) || !GetGlyphInkSys(r, ch, top, bottom))
        return r;
    const FontMetrics fm = LookupFontMetrics(font);
    int group = CharGroup(ch);
    GroupHeight& e = group_heights[((FontHash(font) ^ 0xE2F62FF2u) * 17 ^ FontHash(r) ^ uint32(group) * 0x9E3779B1u) &
                                   (GROUP_HEIGHTS - 1)];
    if(e.font != font || e.face != r || e.group != group) {
        Vector<int64> tops, bottoms;
        ForGroupChars(group, [&](int c) {
            int t, b;
            if(GetGlyphInkSys(r, c, t, b)) {
                tops.Add(std::max(t, 0));
                bottoms.Add(std::max(-b, 0));
            }
        });
        e = GroupHeight{ font, r, group, FitHeight(fm, h, Reach(tops), -Reach(bottoms)) };
    }
    int least = (h * LEAST_QUARTERS + 3) / 4;
    return r.Height(std::max(least, std::min(e.height, FitHeight(fm, h, top, bottom))));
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

bool IsCombiningMark(int ch)
{
    return (ch >= 0x0300 && ch <= 0x036F) || (ch >= 0x1AB0 && ch <= 0x1AFF) || (ch >= 0x1DC0 && ch <= 0x1DFF) ||
           (ch >= 0x20D0 && ch <= 0x20FF) || (ch >= 0xFE20 && ch <= 0xFE2F);
}

// A face places its marks, unshaped, over its own small letters: 'x' shows where, and the
// ink the letter already has (its own, and its marks before) is measured against it, so that
// marks stack as the face keeps one mark over 'x'. Marks are rare: measured as they are drawn.
Point PlaceCombiningMark(Font base_font, int base, int base_dx, Font r, int mark, MarkStack& stack)
{
    int mark_top, mark_bottom, x_top, x_bottom;
    if(!stack.known && GetGlyphInkSys(base_font, base, stack.top, stack.bottom))
        stack.known = true;
    if(!stack.known || !GetGlyphInkSys(r, mark, mark_top, mark_bottom) || !GetGlyphInkSys(r, 'x', x_top, x_bottom))
        return Point(0, 0);
    Point shift(0, 0);
    if(mark_bottom >= 0 && stack.top > x_top)
        shift.y = -((stack.top - x_top + 32) >> 6);
    else if(mark_top <= 0 && stack.bottom < x_bottom)
        shift.y = (x_bottom - stack.bottom + 32) >> 6;
    stack.top = std::max(stack.top, mark_top - 64 * shift.y);
    stack.bottom = std::min(stack.bottom, mark_bottom - 64 * shift.y);
    GlyphMetrics b = GetGlyphMetrics(base_font, base);
    GlyphMetrics m = GetGlyphMetrics(r, mark);
    if(b.IsPresent() && m.IsPresent())
        shift.x = (2 * base_dx + b.left_bearing + b.advance - b.right_bearing -
                   (m.left_bearing + m.advance - m.right_bearing)) /
                  2;
    return shift;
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
