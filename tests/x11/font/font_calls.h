// Every fontconfig match, Xft opening and FreeType glyph load of the program, counted on its
// way through, and a page of many fonts redrawn under the count.
#pragma once

#include <set>
#include <vector>

namespace QorTest {

// The fontconfig matches and sorts, Xft matches and Xft openings made so far.
int GetFontCalls();
// The glyphs FreeType loaded so far, Xft's and the drawing layer's.
int GetGlyphLoads();
// The glyphs loaded from faces of bitmaps only (colour emoji) with their bitmaps decoded, not
// their measures alone, by their index in the face, since the last call.
std::set<unsigned> TakeDecodedBitmapGlyphs();

// What two redraws of a page cost after its first drawing, which opens its fonts, and a first
// redraw, which may still open fonts that the first drawing closed or whose measures a cache
// kept from before: font calls (above), glyph loads and fonts measured (GetFontsMeasured); same
// tells whether the redraws show what the first drawing did. The page holds the lines at each
// size in the face, plain at x 0 and bold at x 400, each line a size lower than the last, from
// the top again past 560, on 800 x 600 pixels.
struct RedrawCost {
    int font_calls = 0;
    int glyph_loads = 0;
    int fonts_measured = 0;
    bool same = false;
};
RedrawCost WarmRedrawCost(const char* face, const std::vector<const char*>& lines, const std::vector<int>& sizes);

} // namespace QorTest
