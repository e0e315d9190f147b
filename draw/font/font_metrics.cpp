// The metric caches: font metrics with the last-font record, the direct glyph cache and the
// glyph table, measuring with the whole fallback, and changes of the standard font.

#include "draw/font/font_metrics.h"

#include "draw/font/font_backend.h"
#include "draw/font/font_internal.h"
#include "foundation/file_io.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Qor {

void (*StandardFontChangeHook)() = nullptr;

namespace {

constexpr int DIRECT_GLYPHS = 512;

// Keys start as a height no resolved font has, so empty entries never match.
constexpr Font EMPTY_KEY = Font::FromData((uint64)0x8AD0 << 32);

struct GlyphEntry {
    Font font = EMPTY_KEY;
    GlyphMetrics metrics;
    uint32 ch = 0;
};

// Every glyph measured, found by its font and character in an open table that doubles when
// half full. Fixed slots lose a glyph whenever another glyph takes its slot: a page of many
// scripts at several sizes, plain and bold, has more glyphs than a fixed table keeps apart,
// and each redraw measured much of the page again, replacement searches included. Past
// MOST_SLOTS the table starts over empty, so its memory stays bounded.
class GlyphTable {
public:
    const GlyphMetrics* Find(Font font, int ch, uint32 g) const
    {
        if(slots.empty())
            return nullptr;
        for(size_t i = Home(g);; i = (i + 1) & mask) {
            const GlyphEntry& e = slots[i];
            if(e.font == font && e.ch == uint32(ch))
                return &e.metrics;
            if(e.font == EMPTY_KEY)
                return nullptr;
        }
    }
    void Add(Font font, int ch, uint32 g, GlyphMetrics m)
    {
        if(2 * (count + 1) > int(slots.size()))
            Grow();
        size_t i = Home(g);
        while(slots[i].font != EMPTY_KEY)
            i = (i + 1) & mask;
        slots[i] = GlyphEntry{ font, m, uint32(ch) };
        count++;
    }

private:
    static constexpr int FIRST_SLOTS = 8192, MOST_SLOTS = 65536;
    std::vector<GlyphEntry> slots;
    size_t mask = 0;
    int shift = 32;
    int count = 0;

    size_t Home(uint32 g) const { return uint32(g * 0x9E3779B1u) >> shift; }
    void Grow()
    {
        std::vector<GlyphEntry> old;
        old.swap(slots);
        int n = old.empty() ? FIRST_SLOTS : std::min(2 * int(old.size()), MOST_SLOTS);
        slots.assign(n, GlyphEntry());
        mask = n - 1;
        shift = 32 - __builtin_ctz(unsigned(n));
        count = 0;
        if(int(old.size()) == MOST_SLOTS)
            return; // full at its largest: starts over
        for(const GlyphEntry& e : old)
            if(e.font != EMPTY_KEY)
                Add(e.font, int(e.ch), GlyphHash(e.font, int(e.ch)), e.metrics);
    }
};

// Every font measured, by its resolved font without the lines drawn over its text, which
// measure nothing. A font measured again costs glyph loads (the accented capitals' ink), and a
// page draws many fonts together (its scripts' replacement faces at each size, plain and bold),
// so none is dropped for another; past MOST_FONTS the cache starts over, so its memory stays
// bounded. Never destroyed: text may be measured while the program ends.
constexpr size_t MOST_FONTS = 2048;
std::unordered_map<uint64, FontMetrics>& KeptMetrics()
{
    static auto& kept = *new std::unordered_map<uint64, FontMetrics>;
    return kept;
}
int metrics_measured = 0;

GlyphEntry direct_glyphs[DIRECT_GLYPHS];
// Never destroyed: text may be measured while the program ends.
GlyphTable& Glyphs()
{
    static GlyphTable& table = *new GlyphTable;
    return table;
}

struct LastFont {
    Font requested;
    FontMetrics metrics;
    Font standard;
    bool valid = false;
} last_font;

Size standard_font_size;
bool standard_font_size_ready = false;
int font_change = 0;
int font_change_hook_again = 0;

// The font's metrics, from the back end the first time. Valid until the next call.
const FontMetrics& CachedMetrics(Font resolved)
{
    Font measured = Font(resolved).Underline(false).Strikeout(false);
    auto& kept = KeptMetrics();
    auto found = kept.find(measured.GetData());
    if(found != kept.end())
        return found->second;
    // Measured before it is kept: measuring a font of height 0 measures the standard font.
    FontMetrics m;
    GetFontMetricsSys(m, measured);
    metrics_measured++;
    if(kept.size() >= MOST_FONTS)
        kept.clear();
    return kept.emplace(measured.GetData(), m).first->second;
}

// The back end's answer with the fallback recorded in the bearing fields when missing.
GlyphMetrics MeasureWithFallback(Font font, int ch)
{
    GlyphMetrics m = GetGlyphMetricsSys(font, ch);
    if(m.IsPresent())
        return m;
    ComposedGlyph cg;
    Font r;
    if(ComposeGlyph(font, ch, cg)) {
        m.left_bearing = GlyphMetrics::COMPOSED;
        m.right_bearing = (int16)cg.base;
    }
    else if(FindReplacementFont(font, ch, r)) {
        m.left_bearing = (int16)r.GetFace();
        m.right_bearing = (int16)r.GetHeight();
    }
    else
        m.left_bearing = GlyphMetrics::NO_FALLBACK;
    return m;
}

void SyncStandardFontSize()
{
    // Marked first: measuring a standard font of no height reads the size it replaces.
    standard_font_size_ready = true;
    Font standard = GetStandardFont();
    FontMetrics regular = LookupFontMetrics(standard);
    standard_font_size.cx = regular.average_width;
    // Rows and fields sized by it show the font and its bold alike (folders and files in
    // one list): with the ascent taken from the accented capitals' ink, either may be the
    // taller. Bold() changes the font it is called on: the bold is measured last, on its own.
    standard_font_size.cy = std::max(regular.height, LookupFontMetrics(standard.Bold()).height);
}

} // namespace

FontMetrics LookupFontMetrics(Font font) { return CachedMetrics(font.Resolve()); }

int GetFontsMeasured() { return metrics_measured; }

const FontMetrics& Font::GetMetrics() const
{
    Font standard = GetStandardFont();
    if(last_font.standard != standard) {
        last_font.standard = standard;
        last_font.valid = false;
    }
    if(last_font.valid && last_font.requested == *this)
        return last_font.metrics;
    last_font.metrics = CachedMetrics(Resolved());
    last_font.requested = *this;
    last_font.valid = true;
    return last_font.metrics;
}

int Font::GetAscent() const { return GetMetrics().ascent; }
int Font::GetDescent() const { return GetMetrics().descent; }

GlyphMetrics GetGlyphMetrics(Font font, int ch)
{
    uint32 g = GlyphHash(font, ch);
    GlyphEntry& direct = direct_glyphs[g & (DIRECT_GLYPHS - 1)];
    if(direct.font == font && direct.ch == (uint32)ch)
        return direct.metrics;
    GlyphMetrics m;
    if(const GlyphMetrics* kept = Glyphs().Find(font, ch, g))
        m = *kept;
    else {
        // Worked out before storing: the fallback search measures other glyphs, which may
        // grow the table.
        m = MeasureWithFallback(font, ch);
        Glyphs().Add(font, ch, g, m);
    }
    direct = GlyphEntry{ font, m, (uint32)ch };
    return m;
}

bool IsGlyphPresent(Font font, int ch)
{
    if(const GlyphMetrics* kept = Glyphs().Find(font, ch, GlyphHash(font, ch)))
        return kept->IsPresent();
    return IsGlyphPresentSys(font, ch);
}

namespace {

// What is drawn for ch in the font, after every fallback.
GlyphMetrics FinalGlyphMetrics(Font font, int ch)
{
    font.Resolve();
    GlyphMetrics m = GetGlyphMetrics(font, ch);
    if(m.IsPresent())
        return m;
    if(m.left_bearing == GlyphMetrics::NO_FALLBACK) {
        Font square = Font(Font::SANSSERIF, font.GetHeight());
        GlyphMetrics r = GetGlyphMetrics(square, 0x25A1);
        return r.IsPresent() ? r : GetGlyphMetrics(square, ' ');
    }
    if(m.left_bearing >= 0) {
        GlyphMetrics r = GetGlyphMetrics(Font(font).Face(m.left_bearing).Height(m.right_bearing), ch);
        if(r.IsPresent())
            return r;
        m = r;
    }
    if(m.left_bearing == GlyphMetrics::COMPOSED)
        return GetGlyphMetrics(font, m.right_bearing);
    return m;
}

} // namespace

int Font::GetCharWidth(int ch) const
{
    GlyphMetrics m = FinalGlyphMetrics(*this, ch);
    // Nothing at all could show the character: it takes no room rather than a negative one.
    return m.IsPresent() ? m.advance : 0;
}

int Font::GetLeftBearing(int ch) const { return FinalGlyphMetrics(*this, ch).left_bearing; }
int Font::GetRightBearing(int ch) const { return FinalGlyphMetrics(*this, ch).right_bearing; }

String Font::GetFilePath() const
{
    const FontMetrics& m = GetMetrics();
    return m.path[0] ? ReadWholeFile(m.path) : String::GetVoid();
}

void ResolveGlyphReplacement(GlyphMetrics& m, Font font, int ch)
{
    if(m.IsPresent())
        return;
    if(m.left_bearing >= 0) {
        m = GetGlyphMetrics(Font(font).Face(m.left_bearing).Height(m.right_bearing), ch);
        if(m.IsPresent())
            return;
    }
    if(m.left_bearing == GlyphMetrics::COMPOSED)
        m = GetGlyphMetrics(font, m.right_bearing);
}

void SetStandardFont(Font font)
{
    if(font_change)
        return;
    font_change = 1;
    InitStandardFont();
    StandardFontSlot() = font;
    // Measured when first read: start-up sets the standard font more than once before
    // anything reads its size.
    standard_font_size_ready = false;
    if(StandardFontChangeHook)
        StandardFontChangeHook();
    font_change--;
    if(!font_change_hook_again) {
        font_change_hook_again = 1;
        if(StandardFontChangeHook)
            StandardFontChangeHook();
        font_change_hook_again--;
    }
}

Size GetStandardFontSize()
{
    if(!standard_font_size_ready)
        SyncStandardFontSize();
    return standard_font_size;
}

} // namespace Qor
