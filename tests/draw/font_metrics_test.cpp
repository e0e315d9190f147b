// Metric caches, composed letters, replacement faces and standard font changes.

#include "draw/font/font_backend.h"
#include "draw/font/font_metrics.h"
#include "tests/draw/support/font_faces.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Qor {
namespace {

using QorTest::TestFont;

// Counts the back end's metric requests and answers with measures made from the font.
int metric_calls = 0;
void CountingMetrics(FontMetrics& m, Font f)
{
    metric_calls++;
    m = FontMetrics();
    m.ascent = f.GetHeight();
    m.descent = f.GetWidth();
    m.height = m.ascent + m.descent;
}

struct MetricsHookScope {
    MetricsHookScope()
    {
        FontMetricsHook = CountingMetrics;
        metric_calls = 0;
    }
    ~MetricsHookScope() { FontMetricsHook = nullptr; }
};

// Each font is measured once, however many are drawn together: a face and its bold (which
// shared an entry of the old fixed cache), a page of hundreds of fonts, the same font with
// lines drawn over its text. The last-font record answers alike.
TEST(FontMetricsCache, EachFontMeasuredOnce)
{
    MetricsHookScope hook;
    // Widths no other test uses, so every font starts cold.
    Font a = Font(Font::SERIF, 41).Width(901);
    Font bold = Font(a).Bold();
    EXPECT_EQ(a.GetMetrics().height, 41 + 901);
    EXPECT_EQ(a.GetMetrics().height, 41 + 901);
    EXPECT_EQ(metric_calls, 1);
    for(int i = 0; i < 3; i++) {
        EXPECT_EQ(bold.GetMetrics().height, 41 + 901);
        EXPECT_EQ(a.GetMetrics().height, 41 + 901);
        EXPECT_EQ(Font(a).Underline().Strikeout().GetMetrics().height, 41 + 901);
    }
    EXPECT_EQ(LookupFontMetrics(a).height, 41 + 901);
    EXPECT_EQ(metric_calls, 2);
    int measured = GetFontsMeasured();
    for(int pass = 0; pass < 2; pass++)
        for(int w = 902; w < 1202; w++) {
            Font f = Font(Font::SERIF, 42).Width(w);
            EXPECT_EQ(f.GetMetrics().height, 42 + w);
            EXPECT_EQ(LookupFontMetrics(f.Bold()).height, 42 + w);
        }
    EXPECT_EQ(metric_calls, 2 + 600);
    EXPECT_EQ(GetFontsMeasured() - measured, 600);
}

TEST(FontMetricsCache, StandardFontChangeReachesTheLastFont)
{
    Font reference = GetStandardFontReference();
    int h12 = reference.GetMetrics().height;
    SetStandardFont(Font(Font::SANSSERIF, 24));
    int h24 = reference.GetMetrics().height;
    SetStandardFont(Font(Font::SANSSERIF, 12));
    EXPECT_EQ(reference.GetMetrics().height, h12);
    EXPECT_GT(h24, h12 + 8);
    EXPECT_EQ(h24, Font(Font::SANSSERIF, 24).GetMetrics().height);
}

// Start-up sets the standard font several times before anything reads its size: only the
// font in place when the size is first read is measured, and the size is that font's.
TEST(FontMetricsCache, StandardFontSizeIsMeasuredWhenRead)
{
    Font first = Font(Font::SERIF, 33).Width(2101);
    Font second = Font(Font::SERIF, 34).Width(2102);
    {
        MetricsHookScope hook;
        SetStandardFont(first);
        SetStandardFont(second);
        EXPECT_EQ(metric_calls, 0);
        Size sz = GetStandardFontSize();
        EXPECT_EQ(metric_calls, 2);
        EXPECT_EQ(sz.cy, second.Bold().GetMetrics().height);
        EXPECT_EQ(sz.cy, 34 + 2102);
        EXPECT_EQ(GetStandardFontSize(), sz);
        EXPECT_EQ(metric_calls, 2);
    }
    SetStandardFont(Font(Font::SANSSERIF, 12));
}

int hook_calls = 0;
void NestedChange()
{
    hook_calls++;
    SetStandardFont(Font(Font::SERIF, 30));
}

TEST(FontMetricsCache, StandardFontChangeHook)
{
    StandardFontChangeHook = NestedChange;
    hook_calls = 0;
    SetStandardFont(Font(Font::MONOSPACE, 14));
    StandardFontChangeHook = nullptr;
    // The nested change during the first call is ignored; the one during the repeated
    // call changes the font and calls the hook once, without a repeat of its own.
    EXPECT_EQ(hook_calls, 3);
    EXPECT_EQ(GetStandardFont(), Font(Font::SERIF, 30));
    SetStandardFont(Font(Font::SANSSERIF, 12));
    Size sz = GetStandardFontSize();
    EXPECT_EQ(sz.cx, Font(Font::SANSSERIF, 12).GetMetrics().average_width);
    // Rows sized by it hold the font and its bold.
    int bold = Font(Font::SANSSERIF, 12).Bold().GetMetrics().height;
    int regular = Font(Font::SANSSERIF, 12).GetMetrics().height;
    EXPECT_EQ(sz.cy, std::max(bold, regular));
    EXPECT_EQ(GetStandardFont(), Font(Font::SANSSERIF, 12));
}

TEST(GlyphFallback, ComposedLetters)
{
    Font latin = TestFont("Qor Latin", 30);
    Font mono = TestFont("Qor Latin Mono", 30);
    auto w = [](Font f, int ch) { return GetGlyphMetrics(f, ch).advance; };
    struct Case {
        Font font;
        int ch;
        int base;
        int accent;
        int dx;
        int dy;
        int accent_height;
    } cases[] = {
        // A capital takes a smaller accent, raised by a tenth of the height.
        { latin, 0x0100, 'A', 0x00AF, (w(latin, 'A') - w(Font(latin).Height(27), 0xAF)) / 2, -3, 27 },
        { latin, 0x016E, 'U', 0x02DA, (w(latin, 'U') - w(Font(latin).Height(27), 0x2DA)) / 2, -1, 27 },
        { latin, 0x0101, 'a', 0x00AF, (w(latin, 'a') - w(latin, 0xAF)) / 2, 0, 30 },
        { latin, 0x010F, 'd', ',', w(latin, 'd') - w(latin, ',') / 4, -20, 30 },
        { latin, 0x013D, 'L', ',', w(latin, 'L') - w(latin, ',') / 2, -20, 30 },
        { latin, 0x0165, 't', ',', 4 * w(latin, 't') / 10, -22, 30 },
        { latin, 0x0162, 'T', 0x00B8, (w(latin, 'T') - w(latin, 0xB8)) / 2, 0, 30 },
        { latin, 0x0141, 'L', '-', 0, 0, 30 },
        { latin, 0x0178, 'Y', 0x00A8, (w(latin, 'Y') - w(Font(latin).Height(27), 0xA8)) / 2, -3, 27 },
        // A fixed-pitch font centres a real caron over d.
        { mono, 0x010F, 'd', 0x02C7, (w(mono, 'd') - w(mono, 0x2C7)) / 2, 0, 30 },
        { Font(latin).Italic(), 0x0105, 'a', 0x02DB, (w(latin, 'a') - w(latin, 0x2DB)) / 2 + w(latin, 0x2DB) / 5, 0,
          30 },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.ch);
        ASSERT_FALSE(IsGlyphPresent(c.font, c.ch));
        GlyphMetrics m = GetGlyphMetrics(c.font, c.ch);
        EXPECT_EQ(m.left_bearing, GlyphMetrics::COMPOSED);
        EXPECT_EQ(m.right_bearing, c.base);
        EXPECT_EQ(c.font.GetCharWidth(c.ch), c.font.GetCharWidth(c.base));
        ComposedGlyph g;
        ASSERT_TRUE(ComposeGlyph(c.font, c.ch, g));
        EXPECT_EQ(g.base, c.base);
        EXPECT_EQ(g.accent, c.accent);
        EXPECT_EQ(g.accent_dx, c.dx);
        EXPECT_EQ(g.accent_dy, c.dy);
        EXPECT_EQ(g.accent_font, Font(c.font).Height(c.accent_height));
    }
    ComposedGlyph g;
    for(int ch : { 0x0131, 0x0152, 0x017F, 0x0180, 0x00C1, 0x41 })
        EXPECT_FALSE(ComposeGlyph(latin, ch, g)) << ch;
}

// A replacement face is drawn at one height for its characters of one block of 256: as large
// as the font's own where all their ink fits the font's line, and only as much smaller as it
// must be where some would leave it; the face's declared line, however tall (Qor Tall declares
// 1.6 times DejaVu's), does not count. So the glyph of H (U+0E01) shrinks with the g and the Å
// of its block, and a word in the block keeps one size.
TEST(GlyphFallback, ReplacementFacesAsLargeAsTheirBlockFitsTheLine)
{
    const int tall = QorTest::TestFace("Qor Tall");
    ASSERT_GT(tall, 0);
    struct Case {
        int ch;
        int face;
    } cases[] = {
        { 0x0416, Font::SANSSERIF }, // Cyrillic, euro sign, Greek: the first listed face has them
        { 0x20AC, Font::SANSSERIF },
        { 0x03A9, Font::SANSSERIF },
        { 0x0E01, tall }, // the glyphs of H, g and Å under a line declared far taller
        { 0x0E02, tall },
        { 0x0E03, tall },
    };
    Font latin = TestFont("Qor Latin", 30);
    const FontMetrics fm = LookupFontMetrics(latin);
    // Whether the ink of every character the face r has in ch's block is inside the line.
    auto own = [&](Font r, int ch) {
        int top, bottom;
        EXPECT_TRUE(GetGlyphInkSys(r, ch, top, bottom));
        return top <= fm.ascent * 64 && -bottom <= fm.descent * 64;
    };
    auto inside = [&](Font r, int ch) {
        bool fits = true;
        int top, bottom, any = 0;
        for(int c = ch & ~255; c <= (ch | 255); c++)
            if(GetGlyphInkSys(r, c, top, bottom)) {
                any++;
                fits = fits && top <= fm.ascent * 64 && -bottom <= fm.descent * 64;
            }
        EXPECT_GT(any, 0);
        return fits;
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.ch);
        ASSERT_FALSE(IsGlyphPresent(latin, c.ch));
        GlyphMetrics m = GetGlyphMetrics(latin, c.ch);
        EXPECT_EQ(m.left_bearing, c.face);
        Font r = Font(latin).Face(m.left_bearing).Height(m.right_bearing);
        EXPECT_TRUE(own(r, c.ch));
        EXPECT_LE(r.GetHeight(), 30);
        EXPECT_GT(r.GetHeight(), 20);
        if(r.GetHeight() < 30) {
            EXPECT_FALSE(inside(Font(r).Height(r.GetHeight() + 1), c.ch)) << "one step larger would leave the line";
        }
        EXPECT_EQ(latin.GetCharWidth(c.ch), GetGlyphMetrics(r, c.ch).advance);
        Font found;
        ASSERT_TRUE(FindReplacementFont(latin, c.ch, found));
        EXPECT_EQ(found, r);
    }
    // One height for the block: the H no larger than the g and the Å, which must shrink.
    for(int ch : { 0x0E01, 0x0E02 })
        EXPECT_EQ(GetGlyphMetrics(latin, ch).right_bearing, GetGlyphMetrics(latin, 0x0E03).right_bearing);
    EXPECT_LT(GetGlyphMetrics(latin, 0x0E01).right_bearing, 30);
    EXPECT_TRUE(inside(Font(latin).Face(tall).Height(GetGlyphMetrics(latin, 0x0E01).right_bearing), 0x0E01));
}

TEST(GlyphFallback, NothingHasIt)
{
    for(Font f : { TestFont("Qor Latin", 30), Font(Font::SERIF, 17).Bold() }) {
        GlyphMetrics m = GetGlyphMetrics(f, 0x4E00);
        EXPECT_EQ(m.left_bearing, GlyphMetrics::NO_FALLBACK);
        int square = GetGlyphMetrics(Font(Font::SANSSERIF, f.GetHeight()), 0x25A1).advance;
        EXPECT_GT(square, 0);
        EXPECT_EQ(f.GetCharWidth(0x4E00), square);
    }
}

// When no face of the list has a character, the face fontconfig offers for it stands in
// (ReplacementFacesAsLargeAsTheirBlockFitsTheLine shows the list keeps first).
TEST(GlyphFallback, FaceFontconfigOffers)
{
    struct Case {
        int ch;
        int face;
    } cases[] = {
        { 0x4E2D, QorTest::TestFace("Qor Han") },
        { 0x10000, QorTest::TestFace("Qor Astral") },
        { 0x1D11E, QorTest::TestFace("Qor Astral") },
        { 0x4E00, GlyphMetrics::NO_FALLBACK },
    };
    ASSERT_GT(QorTest::TestFace("Qor Han"), 0);
    ASSERT_GT(QorTest::TestFace("Qor Astral"), 0);
    for(Font f : { TestFont("Qor Latin", 30), Font(Font::SERIF, 17).Bold() })
        for(const Case& c : cases) {
            SCOPED_TRACE(c.ch);
            GlyphMetrics m = GetGlyphMetrics(f.Resolved(), c.ch);
            EXPECT_EQ(m.left_bearing, c.face);
            if(c.face > 0) {
                EXPECT_TRUE(IsGlyphPresent(Font(f).Face(c.face).Height(m.right_bearing), c.ch));
            }
        }
    // fontconfig's answer itself, and none for a character no font has.
    EXPECT_EQ(FindFamilyForChar(Font(Font::SANSSERIF, 12), 0x4E2D), "Qor Han");
    EXPECT_TRUE(FindFamilyForChar(Font(Font::SANSSERIF, 12), 0x4E00).IsVoid());
}

TEST(GlyphFallback, UnopenableFontUsesReplacements)
{
    Font missing = TestFont("Qor Missing", 16);
    EXPECT_GE(missing.GetMetrics().height, 1);
    EXPECT_FALSE(IsGlyphPresent(missing, 'A'));
    EXPECT_GT(missing.GetCharWidth('A'), 0);
}

TEST(GlyphFallback, DirectAndHashedCachesAgree)
{
    Font f = Font(Font::SERIF, 23);
    // Characters that share direct entries evict each other; answers stay right.
    int a = 'a';
    int b = -1;
    for(int ch = 0x100; ch < 0x4000; ch++)
        if(((GlyphHash(f, ch) ^ GlyphHash(f, a)) & 511) == 0) {
            b = ch;
            break;
        }
    ASSERT_GT(b, 0);
    GlyphMetrics ma = GetGlyphMetricsSys(f, a);
    GlyphMetrics mb = GetGlyphMetrics(f, b);
    for(int i = 0; i < 3; i++) {
        EXPECT_EQ(GetGlyphMetrics(f, a).advance, ma.advance);
        EXPECT_EQ(GetGlyphMetrics(f, b).advance, mb.advance);
    }
}

} // namespace
} // namespace Qor
