// RenderGlyphBitmap: a character drawn in bands by the drawing layer and packed one bit per pixel.
#include "pdf/glyph_bitmap.h"

#include "draw/font/font_backend.h"
#include "draw/font/font_metrics.h"
#include "draw/image/pixel_buffer.h"
#include "draw/image/pixel_format.h"
#include "draw/target/image_any_draw.h"
#include "draw/text/text_chars.h"
#include "draw/target/draw_hooks.h"

#include <algorithm>

namespace Qor {

namespace {

// Bands keep each rendered image small whatever the font's height.
constexpr int BAND = 16;

// Whole pixels of the outline's box above the baseline and below it.
void AddInk(Font font, int ch, int shift, int& above, int& below)
{
    int top, bottom;
    if(!GetGlyphInkSys(font, ch, top, bottom))
        return;
    above = std::max(above, (top + 63) / 64 - shift);
    below = std::max(below, (-bottom + 63) / 64 + shift);
}

// The ink of what the drawing layer draws for ch, whatever stands in for a glyph the font lacks; shift is how
// far a glyph's baseline lies below the font's.
void DrawnInk(Font font, int ch, int& above, int& below)
{
    Font f = font.Resolved();
    GlyphMetrics m = GetGlyphMetrics(f, ch);
    ComposedGlyph c;
    if(m.IsPresent())
        AddInk(f, ch, 0, above, below);
    else if(m.IsReplaced())
        AddInk(Font(f).Face(m.left_bearing).Height(m.right_bearing), ch, 0, above, below);
    else if(m.IsComposed() && ComposeGlyph(f, ch, c)) {
        AddInk(f, c.base, 0, above, below);
        AddInk(c.accent_font, c.accent, c.accent_dy + c.accent_font.GetAscent() - f.GetAscent(), above, below);
    }
}

} // namespace

// Drawn once on black and once on white: where the two differ the glyph lets the paper through, so the
// difference is its transparency, and the drawing on black its colour already multiplied by its opacity.
Image RenderGlyphPicture(Font font, int ch, Color ink, Size size)
{
    if(size.cx <= 0 || size.cy <= 0 || !IsImageDrawFactorySet())
        return Image();
    auto drawn = [&](Color paper) {
        ImageAnyDraw w(size);
        w.DrawRect(0, 0, size.cx, size.cy, paper);
        wchar16 units[2];
        w.DrawText(0, 0, units, font, ink, TextCharUnits(ch, units));
        return w.GetImage();
    };
    Image on_black = drawn(Black()), on_white = drawn(White());
    if(on_black.GetSize() != size || on_white.GetSize() != size)
        return Image();
    PixelBuffer b(size.cx, size.cy);
    bool partial = false, opaque = true;
    for(int y = 0; y < size.cy; y++)
        for(int x = 0; x < size.cx; x++) {
            RGBA k = on_black[y][x], w = on_white[y][x];
            int through = ((w.r - k.r) + (w.g - k.g) + (w.b - k.b)) / 3;
            int a = std::clamp(255 - through, 0, 255);
            b[y][x] = MakeRGBA(std::min<int>(k.r, a), std::min<int>(k.g, a), std::min<int>(k.b, a), a);
            partial |= a > 0 && a < 255;
            opaque &= a == 255;
        }
    b.SetKind(opaque ? IMAGE_OPAQUE : partial ? IMAGE_ALPHA : IMAGE_MASK);
    return Image(std::move(b));
}

GlyphBitmap RenderGlyphBitmap(Font font, int ch)
{
    GlyphBitmap g;
    g.cx = std::max(font.GetCharWidth(ch), 0);
    const FontMetrics& fm = font.GetMetrics();
    int line = std::max(fm.height, 0), ascent = fm.ascent, descent = fm.descent;
    int above = 0, below = 0;
    DrawnInk(font, ch, above, below);
    // A pixel more where the ink leaves the line: a hinted outline may round outwards.
    g.y0 = above >= ascent ? above + 1 - ascent : 0;
    g.cy = line + g.y0 + (below >= descent ? below + 1 - descent : 0);
    int left = font.GetLeftBearing(ch);
    if(left < 0) {
        g.cx -= left;
        g.x0 = -left;
    }
    int right = font.GetRightBearing(ch);
    if(right < 0)
        g.cx -= right;
    PixelFormat format;
    format.code = PixelFormat::PAL1 | PixelFormat::HIGH_FIRST;
    int row_bytes = format.GetByteCount(g.cx);
    Vector<byte> row, white_row;
    row.SetCount(row_bytes);
    white_row.SetCount(row_bytes, 0xFF);
    // A glyph of no width has rows of no bytes.
    if(row_bytes == 0)
        return g;
    for(int y0 = 0; y0 < g.cy; y0 += BAND) {
        int rows = std::min(BAND, g.cy - y0);
        Image band = RenderGlyphImage(g.cx, g.x0, font, ch, y0 - g.y0, rows);
        bool drawn = band.GetWidth() == g.cx && band.GetHeight() == rows;
        for(int y = 0; y < rows; y++) {
            if(!drawn) {
                g.data.Append((const char*)white_row.begin(), row_bytes);
                continue;
            }
            format.WriteLine(row.begin(), band[y], g.cx);
            g.data.Append((const char*)row.begin(), row_bytes);
        }
    }
    return g;
}

} // namespace Qor
