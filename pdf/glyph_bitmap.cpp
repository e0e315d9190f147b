// RenderGlyphBitmap: a character drawn in bands by the drawing layer and packed one bit per pixel.
#include "pdf/glyph_bitmap.h"

#include "draw/font/font_backend.h"
#include "draw/font/font_metrics.h"
#include "draw/image/pixel_buffer.h"
#include "draw/image/pixel_format.h"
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

GlyphPicture RenderGlyphPicture(Font font, int ch, Color ink)
{
    GlyphPicture p;
    if(RenderGlyphSys(font, ch, ink, p.image, p.box))
        p.box.Offset(0, font.GetAscent());
    return p;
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
