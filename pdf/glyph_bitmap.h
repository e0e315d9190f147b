// GlyphBitmap: one character rendered as a 1-bit image, the glyph of a Type 3 font.
#pragma once

#include "draw/font/font.h"
#include "draw/image/image.h"
#include "foundation/string.h"
#include "foundation/values/rect.h"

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

// A glyph of a face of strikes as a picture, and where it lies in pixels of the font from the top-left corner of
// the character's cell.
struct GlyphPicture {
    Image image;
    Rectf box;
};

// The character in its own colours where its glyph has them, else in ink, on a transparent image at the
// strike's own pixels, drawn by FreeType with or without a window system; an empty image when it has no ink.
GlyphPicture RenderGlyphPicture(Font font, int ch, Color ink);

} // namespace Qor
