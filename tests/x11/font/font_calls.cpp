// The program's own definitions of the fontconfig and Xft calls that find and open a font, and
// of FreeType's glyph load, which count each call and pass it on to the library's; a page
// redrawn under the count.

#include "tests/x11/font/font_calls.h"

#include "ctrl/x11/image/image_draw.h"
#include "draw/draw.h"
#include "draw/font/font_metrics.h"
#include "foundation/charset.h"

#include <X11/Xft/Xft.h>
#include <dlfcn.h>
#include <set>

namespace {

// Both counters only grow; a caller takes the difference of two readings.
int font_calls = 0;
int glyph_loads = 0;
// Made at first use, so that a glyph loaded during static initialization already finds the set.
std::set<unsigned>& DecodedBitmapGlyphs()
{
    static std::set<unsigned> glyphs;
    return glyphs;
}

// Finds the definition after this one in the lookup order, the library's; calling the function by
// name would recurse. F must be its exact type, as the cast checks nothing.
template <typename F>
F Next(const char* name)
{
    return (F)dlsym(RTLD_NEXT, name);
}

} // namespace

int QorTest::GetFontCalls() { return font_calls; }

int QorTest::GetGlyphLoads() { return glyph_loads; }
std::set<unsigned> QorTest::TakeDecodedBitmapGlyphs()
{
    std::set<unsigned> glyphs;
    // The swap leaves the shared set empty for the next call.
    glyphs.swap(DecodedBitmapGlyphs());
    return glyphs;
}

QorTest::RedrawCost QorTest::WarmRedrawCost(const char* face, const std::vector<const char*>& lines,
                                            const std::vector<int>& sizes)
{
    using namespace Qor;
    int f = FindFontFace(face);
    // Each run draws on a new image, so only caches carry over from one page to the next.
    auto page = [&] {
        ImageDraw w(Size(800, 600));
        w.DrawRect(0, 0, 800, 600, White());
        int y = 0;
        for(int size : sizes)
            for(const char* line : lines) {
                // Qualified because the X headers declare a Font of their own.
                Qor::Font font(f, size);
                WString text = DecodeUtf8(line);
                w.DrawText(0, y % 560, text, font, Black());
                w.DrawText(400, y % 560, text, Qor::Font(font).Bold(), Black());
                y += size;
            }
        return w.GetImage();
    };
    Image cold = page();
    page();
    RedrawCost cost;
    // Starts from the negated counters and adds the later readings: 120 before and 123 after give
    // 3. Both redraws lie between, so the cost is their sum.
    cost.font_calls = -font_calls;
    cost.glyph_loads = -glyph_loads;
    cost.fonts_measured = -GetFontsMeasured();
    Image warm = page();
    Image again = page();
    cost.font_calls += font_calls;
    cost.glyph_loads += glyph_loads;
    cost.fonts_measured += GetFontsMeasured();
    cost.same = cold == warm && cold == again;
    return cost;
}

// The program's definition comes before the library's in symbol lookup, so calls made inside other
// shared libraries can arrive here too.
extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result)
{
    static auto next = Next<FcPattern* (*)(FcConfig*, FcPattern*, FcResult*)>("FcFontMatch");
    font_calls++;
    return next(config, p, result);
}

extern "C" FcFontSet* FcFontSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result)
{
    static auto next = Next<FcFontSet* (*)(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*)>("FcFontSort");
    font_calls++;
    return next(config, p, trim, csp, result);
}

// Xft may call FcFontMatch itself and pass through the count above, so one match can add more than
// one.
extern "C" FcPattern* XftFontMatch(Display* d, int screen, const FcPattern* p, FcResult* result)
{
    static auto next = Next<FcPattern* (*)(Display*, int, const FcPattern*, FcResult*)>("XftFontMatch");
    font_calls++;
    return next(d, screen, p, result);
}

extern "C" XftFont* XftFontOpenPattern(Display* d, FcPattern* p)
{
    static auto next = Next<XftFont* (*)(Display*, FcPattern*)>("XftFontOpenPattern");
    // Counted before the call, so an opening that fails counts as well.
    font_calls++;
    return next(d, p);
}

extern "C" FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags)
{
    static auto next = Next<FT_Error (*)(FT_Face, FT_UInt, FT_Int32)>("FT_Load_Glyph");
    glyph_loads++;
    // Scalable faces are left out, as are loads that ask for metrics only. The set holds bare
    // indexes: glyph 5 of two bitmap faces is one entry.
    if(!FT_IS_SCALABLE(face) && !(load_flags & FT_LOAD_BITMAP_METRICS_ONLY))
        DecodedBitmapGlyphs().insert(glyph_index);
    return next(face, glyph_index, load_flags);
}
