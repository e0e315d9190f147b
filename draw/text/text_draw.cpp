// Drawing text: runs of present glyphs as one DrawTextRun each, every other character
// through its fallback (replacement face, composed letter, white square), and the
// underline and strikeout lines for targets that cannot draw them.

#include "draw/target/draw.h"

#include "draw/font/font_metrics.h"
#include "draw/text/text_chars.h"
#include "foundation/charset.h"
#include "foundation/numeric.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Qor {

namespace {

// Positions come from anywhere in the int range (recorded drawings, callers' layouts) and
// advances add up past it: they are summed in 64 bits or as whole doubles and saturated
// into the int range instead of wrapping (FloorToInt).
struct TextPen {
    Draw& w;
    int x, y, angle;
    double sin, cos;
    Color ink;

    // The place of a point off along the baseline direction and dy across it.
    int X(double off) const { return FloorToInt(x + std::trunc(off * cos)); }
    int Y(double off) const { return FloorToInt(y - std::trunc(off * sin)); }

    void Char(int64 off, int dy, int ch, Font font) const { CharAt(off, 0, dy, ch, font); }
    // A character beyond U+FFFF goes to the target as its pair, one character of two units.
    void CharAt(int64 off, int dx, int dy, int ch, Font font) const
    {
        wchar16 units[2];
        int n = TextCharUnits(ch, units);
        if(angle == 0)
            w.DrawTextRun(FloorToInt(double(x + off + dx)), FloorToInt(double(y) + dy), 0, units, font, ink, n,
                          nullptr);
        else // the shift goes along the text direction, as the rotated form has always placed it
            w.DrawTextRun(X(double(off + dx)), Y(double(off + dy)), angle, units, font, ink, n, nullptr);
    }
};

void DrawTextLines(const TextPen& pen, Font kept, const FontMetrics& fm, int64 off)
{
    int h = std::abs(fm.height);
    int thickness = h / 20 > 1 ? h / 20 : 1;
    if(h == 0)
        h = 10;
    double bx = pen.x + std::floor(fm.ascent * pen.sin);
    double by = pen.y + std::floor(fm.ascent * pen.cos);
    auto line = [&](int u) {
        int sx = FloorToInt(bx + std::trunc(u * pen.sin));
        int sy = FloorToInt(by + std::trunc(u * pen.cos));
        pen.w.DrawLine(sx, sy, FloorToInt(sx + std::trunc(off * pen.cos)), FloorToInt(sy - std::trunc(off * pen.sin)),
                       thickness, pen.ink);
    };
    if(kept.IsUnderline()) {
        int u = h / 15;
        if(u < (fm.descent > 0 ? 1 : 0))
            u = 1;
        line(u);
    }
    if(kept.IsStrikeout())
        line(-(fm.ascent / 3));
}

void DrawTextCore(Draw& w, int x, int y, int angle, const wchar16* text, Font font, Color ink, int n, const int* dx)
{
    if(IsNull(ink))
        return;
    if(n < 0)
        n = WideTextLength(text);
    font.Resolve();
    Font kept = font;
    bool draw_lines = w.GetInfoFlags() & Draw::DRAW_TEXT_LINES;
    if(draw_lines)
        font.Underline(false).Strikeout(false);
    TextPen pen{ w, x, y, angle, 0, 1, ink };
    if(angle)
        ComputeAngleSinCos(angle, pen.sin, pen.cos);
    FontMetrics fm = font.GetMetrics();
    int64 off = 0;
    // The last letter drawn, that a combining mark stands over, and the ink drawn at it.
    struct {
        int ch = -1;
        Font font;
        int64 off = 0;
        MarkStack stack;
    } base;
    for(int i = 0; i < n;) {
        int ch = TextCharAt(text, i, n);
        if(ch == TEXT_NO_CHAR) { // the second unit of a pair cut off from its first
            off += dx ? dx[i] : 0;
            i++;
            continue;
        }
        GlyphMetrics m = GetGlyphMetrics(font, ch);
        // A run holds the characters the font has that show as their own units, pairs
        // included; each glyph is looked up once. A combining mark ends it: the font draws
        // its marks over small letters, so each is placed over the letter it follows.
        if(m.IsPresent() && angle == 0 && (ch == text[i] || ch > 0xFFFF) && !IsCombiningMark(ch)) {
            int j = i;
            int64 advance = 0;
            for(;;) {
                base.ch = ch;
                base.off = off + advance;
                base.stack = MarkStack();
                advance += m.advance;
                j += ch > 0xFFFF ? 2 : 1;
                if(j >= n)
                    break;
                ch = text[j];
                if(ch >= 0xD800) {
                    int c = TextCharAt(text, j, n);
                    if(c != ch && c <= 0xFFFF) // an escaped byte or a stray half: drawn by itself
                        break;
                    ch = c;
                }
                m = GetGlyphMetrics(font, ch);
                if(!m.IsPresent() || IsCombiningMark(ch))
                    break;
            }
            w.DrawTextRun(FloorToInt(double(x + off)), y, 0, text + i, font, ink, j - i, dx ? dx + i : nullptr);
            base.font = font;
            if(dx)
                for(; i < j; i++) {
                    base.off = off;
                    off += dx[i];
                }
            else
                off += advance;
            i = j;
            continue;
        }
        Font drawn = font;
        if(m.IsPresent() && angle == 0 && base.ch >= 0 && IsCombiningMark(ch)) {
            Point shift = PlaceCombiningMark(base.font, base.ch, int(base.off - off), font, ch, base.stack);
            pen.CharAt(off, shift.x, shift.y, ch, font);
        }
        else if(m.IsPresent())
            pen.Char(off, 0, ch, font);
        else if(m.IsReplaced()) {
            Font r = Font(font).Face(m.left_bearing).Height(m.right_bearing);
            Point shift(0, 0);
            if(base.ch >= 0 && IsCombiningMark(ch)) {
                // At the size of the letter it combines with when that comes from the same face.
                if(base.font.GetFace() == r.GetFace())
                    r = base.font;
                shift = PlaceCombiningMark(base.font, base.ch, int(base.off - off), r, ch, base.stack);
            }
            pen.CharAt(off, shift.x, fm.ascent - r.GetAscent() + shift.y, ch, r);
            ResolveGlyphReplacement(m, font, ch);
            drawn = r;
        }
        else if(ComposedGlyph cg; m.IsComposed() && ComposeGlyph(font, ch, cg)) {
            pen.Char(off, 0, cg.base, font);
            pen.CharAt(off, cg.accent_dx, cg.accent_dy, cg.accent, cg.accent_font);
            ResolveGlyphReplacement(m, font, ch);
        }
        else {
            Font square = Font(Font::SANSSERIF, font.GetHeight());
            int c = GetGlyphMetrics(square, TEXT_WHITE_SQUARE).IsPresent() ? TEXT_WHITE_SQUARE : ' ';
            pen.Char(off, 0, w.GetInfoFlags() & Draw::DRAW_MISSING_CHARS ? ch : c, square);
            m = GetGlyphMetrics(square, c);
        }
        if(!IsCombiningMark(ch)) {
            base.ch = ch;
            base.font = drawn;
            base.off = off;
            base.stack = MarkStack();
        }
        // A glyph nothing can show takes no room.
        off += dx ? dx[i] : m.IsPresent() ? m.advance : 0;
        i++;
    }
    if(draw_lines && (kept.IsUnderline() || kept.IsStrikeout()))
        DrawTextLines(pen, kept, fm, off);
}

} // namespace

void Draw::DrawText(int x, int y, const wchar16* text, Font font, Color ink, int n, const int* dx)
{
    DrawTextCore(*this, x, y, 0, text, font, ink, n, dx);
}

void Draw::DrawText(int x, int y, const WString& text, Font font, Color ink, const int* dx)
{
    DrawTextCore(*this, x, y, 0, text.Begin(), font, ink, text.GetLength(), dx);
}

void Draw::DrawText(int x, int y, const char* text, Font font, Color ink, int n, const int* dx)
{
    WString t = DecodeText(text, n < 0 ? (int)std::strlen(text) : n);
    DrawTextCore(*this, x, y, 0, t.Begin(), font, ink, t.GetLength(), dx);
}

void Draw::DrawText(int x, int y, const String& text, Font font, Color ink, const int* dx)
{
    WString t = DecodeText(text);
    DrawTextCore(*this, x, y, 0, t.Begin(), font, ink, t.GetLength(), dx);
}

void Draw::DrawText(int x, int y, int angle, const WString& text, Font font, Color ink, const int* dx)
{
    DrawTextCore(*this, x, y, angle, text.Begin(), font, ink, text.GetLength(), dx);
}

} // namespace Qor
