// Font and glyph metrics: the measures of a font and of one character, kept in
// process-wide caches, with the fallback decided for characters a font lacks (a composed
// letter, a replacement face, a white square) and the standard font's changes.
#pragma once

#include "draw/font/font.h"
#include "foundation/values/point.h"
#include "foundation/values/size.h"

namespace Qor {

struct FontMetrics {
    // Holds the ink of the font's accented capitals (the ascent the font declares often ends
    // below their marks): accent_room is how far it reaches above the declared one.
    int32 ascent = 0;
    int32 descent = 0;
    int32 external_leading = 0;
    int32 internal_leading = 0;
    int32 height = 0;
    int32 line_height = 0;
    int32 overhang = 0;
    int32 average_width = 0;
    int32 max_width = 0;
    int32 default_char = 0;
    byte fixed_pitch = 0;
    byte truetype = 0;
    char path[256] = {};
    int32 accent_room = 0;
};

// One character of a font in 64 bits. For a missing glyph (advance MISSING) the bearing
// fields carry the fallback: left -1 and right the base letter for a composed letter;
// left a face index and right a height for a replacement face; left -2 for none.
struct GlyphMetrics {
    static constexpr int16 MISSING = -32768;
    enum : int16 { COMPOSED = -1, NO_FALLBACK = -2 };

    int16 advance = MISSING;
    int16 left_bearing = 0;
    int16 right_bearing = 0;
    uint16 glyph = 0;

    bool IsPresent() const { return advance != MISSING; }
    bool IsReplaced() const { return !IsPresent() && left_bearing >= 0; }
    bool IsComposed() const { return !IsPresent() && left_bearing == COMPOSED; }
};

static_assert(sizeof(GlyphMetrics) == 8, "glyph metrics are one 64-bit value");

// A letter drawn as its base letter with a spacing accent over it.
struct ComposedGlyph {
    uint16 base = 0;
    int32 accent_dx = 0;
    int32 accent_dy = 0;
    uint16 accent = 0;
    Font accent_font;
};

// Hooks the window core installs to measure through its own font library.
extern void (*FontMetricsHook)(FontMetrics& m, Font font);
extern GlyphMetrics (*GlyphMetricsHook)(Font font, int ch);
// Called twice when SetStandardFont changes the font: once while the change is in progress
// (a SetStandardFont from the hook is then ignored), then once more after it (a
// SetStandardFont from the hook then changes the font and calls the hook just once).
extern void (*StandardFontChangeHook)();

// Through the cache of every font measured only (no last-font record).
FontMetrics LookupFontMetrics(Font font);
// How many times a font's metrics were asked of the back end so far: once per font, unless the
// cache had to start over.
int GetFontsMeasured();
// The font must be resolved. Cached, with the fallback recorded for a missing glyph.
GlyphMetrics GetGlyphMetrics(Font font, int ch);
// Whether the font has its own glyph; stores nothing.
bool IsGlyphPresent(Font font, int ch);
// Turns the record of a missing glyph into the record of what is drawn instead.
void ResolveGlyphReplacement(GlyphMetrics& m, Font font, int ch);
bool ComposeGlyph(Font font, int ch, ComposedGlyph& out);
bool FindReplacementFont(Font font, int ch, Font& out);
// Whether ch is a mark that combines with the letter before it (from the blocks of marks that
// serve many scripts): a replacement face draws it at its letter's size.
bool IsCombiningMark(int ch);
// The ink drawn at one letter so far, the letter's own and its marks', in 26.6 pixels from
// the baseline (top above it, bottom below it, negative); not known until its first mark.
struct MarkStack {
    bool known = false;
    int top = 0;
    int bottom = 0;
};
// Where a mark drawn in font r (the text's own or a replacement face) at the pen stands over
// (or under) the base letter drawn in base_font at base_dx from the pen: the shift, in
// pixels, that centres its ink on the letter's and keeps its gap above (or below) the ink
// already drawn there (stack: the letter, then the marks before it) as r keeps it over (or
// under) its own small letters. The stack then holds the mark's ink too.
Point PlaceCombiningMark(Font base_font, int base, int base_dx, Font r, int mark, MarkStack& stack);

void SetStandardFont(Font font);
// Average character width of the standard font, height of its bold variant.
Size GetStandardFontSize();

} // namespace Qor
