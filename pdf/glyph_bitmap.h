// GlyphBitmap: one character rendered as a 1-bit image, the glyph of a Type 3 font.
#pragma once

#include "draw/font/font.h"
#include "draw/image/image.h"
#include "foundation/string.h"

namespace Qor {

// cx × cy pixels in rows of whole bytes, most significant bit first, black 0 and white 1; the glyph is drawn x0
// dots right of the bitmap's left edge, the top of its line y0 rows below the bitmap's top.
struct GlyphBitmap {
    String data;
    int cx = 0;
    int cy = 0;
    int x0 = 0;
    int y0 = 0;
};

// The character's advance widened by negative side bearings, one line of the font high, and taller where the
// glyph's outline reaches above or below the line (accents over capitals in many faces). Rows that no renderer
// can draw are left white, so the bitmap always holds every row it claims.
GlyphBitmap RenderGlyphBitmap(Font font, int ch);

// The character as the drawing layer shows it in ink, in its own colours where its glyph has them, on a
// transparent cx × cy image with the top of its line at the top; an empty Image when nothing can draw it.
Image RenderGlyphPicture(Font font, int ch, Color ink, Size size);

} // namespace Qor
