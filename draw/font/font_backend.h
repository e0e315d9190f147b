// The font back end on fontconfig and FreeType: the system's families for the face list,
// a Font turned into a match and an opened face (kept in a cache of open faces),
// and the font and glyph measures the metric caches ask for.
#pragma once

#include "draw/font/font.h"
#include "draw/font/font_metrics.h"
#include "draw/image/image.h"
#include "foundation/values/rect.h"

typedef struct _FcPattern FcPattern;
typedef struct FT_FaceRec_* FT_Face;

namespace Qor {

// The four fixed faces followed by one entry per listed pattern, in the system's order.
Vector<FontFaceInfo> BuildFontFaceList();
// A match for the font; the caller destroys it with FcPatternDestroy.
FcPattern* CreateFontPattern(Font font);
// Opens the face the match names at its pixel size; null on any failure.
FT_Face OpenFreeTypeFace(FcPattern* match, String* path = nullptr);
// Through the cache of open faces (OpenFontCache), which keeps as many as the program keeps
// coming back to; a font that could not be opened stays cached as null.
FT_Face GetFreeTypeFace(Font font, String* path = nullptr);
// Which face of its file the font opens: a collection (.ttc) holds several; 0 for a lone face.
int GetFontFaceIndex(Font font);
// Every cached face is closed, and opened again on next use.
void FlushFontFaceCache();
// The family fontconfig offers for a character in the font's style; the void String when no
// font of the system has the character. Costs a match: callers keep the answer.
String FindFamilyForChar(Font font, int ch);

// The top of the ink of the font's accented capitals (those of Latin-1), in whole pixels above
// the baseline, the highest of the outlines rounded up and as the usual hintings draw them; 0
// when it has none. A font's own ascent (its hhea or OS/2 value) often ends below their marks,
// while text is drawn from the top of its line and cut at a control's edge: both back ends
// take the ascent as at least this, so that they agree.
int GetAccentedCapitalsTop(Font font);

// Through FontMetricsHook when installed, else FreeType. A font that cannot be opened
// still gets usable measures: height 1, advances 0.
void GetFontMetricsSys(FontMetrics& m, Font font);
GlyphMetrics GetGlyphMetricsSys(Font font, int ch);
// Whether GetGlyphMetricsSys has the glyph, told without measuring it: the hook's measure
// (Xft's) draws the glyph, a colour face's decoded and scaled.
bool IsGlyphPresentSys(Font font, int ch);
// The vertical extent of the glyph's outline at the font's size, unhinted, in 26.6 pixels:
// top above the baseline, bottom below it (negative). False when the font lacks the glyph.
// Always from FreeType: the same file at the same size as any hook draws.
bool GetGlyphInkSys(Font font, int ch, int& top, int& bottom);
// Whether the font's face draws from bitmap strikes only (colour emoji): it has no outline,
// and its measures are its strike's scaled to the font's size.
bool IsStrikeFont(Font font);
// The glyph as FreeType draws it, for output that has no window system to draw with: an
// outline's coverage as the alpha of ink, a colour glyph in its own colours (premultiplied).
// box is where the image lies from the pen on the baseline (y down) in pixels of the font; a
// strike's image keeps the strike's pixels and its box is scaled to the font's size. False
// when the font lacks the glyph or FreeType cannot draw it.
bool RenderGlyphSys(Font font, int ch, Color ink, Image& image, Rectf& box);

} // namespace Qor
