// The fontconfig and FreeType back end on the private test fonts.

#include "draw/font/font_backend.h"
#include "draw/font/open_font_cache.h"
#include "tests/draw/support/font_faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace Qor {
namespace {

using QorTest::TestFace;
using QorTest::TestFont;

// The length check comes first because s + n - k would point before the string if the tail were
// longer. The tails used below begin with a slash, so they match a whole file name and not just
// its end.
bool EndsWith(const char* s, const char* tail)
{
    size_t n = std::strlen(s), k = std::strlen(tail);
    return n >= k && std::strcmp(s + n - k, tail) == 0;
}

// The rows cover named families, a bold style and the three generic faces, which must lead to
// DejaVu files as well. The path shows which file was matched; the numbers are then checked
// against that font's design values.
TEST(FontBackend, MetricsFromTheMatchedFile)
{
    struct Case {
        Font font;
        const char* file;
        bool fixed;
    } cases[] = {
        { TestFont("DejaVu Sans", 20), "/DejaVuSans.ttf", false },
        { TestFont("DejaVu Sans", 20).Bold(), "/DejaVuSans-Bold.ttf", false },
        { TestFont("DejaVu Sans Mono", 20), "/DejaVuSansMono.ttf", true },
        { Font(Font::MONOSPACE, 20), "/DejaVuSansMono.ttf", true },
        { Font(Font::SANSSERIF, 20), "/DejaVuSans.ttf", false },
        { Font(Font::SERIF, 20), "/DejaVuSerif.ttf", false },
    };
    for(const Case& c : cases) {
        FontMetrics m;
        GetFontMetricsSys(m, c.font);
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(EndsWith(m.path, c.file)) << m.path;
        EXPECT_EQ(m.fixed_pitch, c.fixed);
        EXPECT_EQ(m.truetype, 1);
        EXPECT_EQ(m.height, m.ascent + m.descent);
        // DejaVu's ascent and descent are 1901 and 483 of 2048 units per em; the ascent also
        // holds the marks of its capitals, which stand a little above it.
        EXPECT_GE(m.ascent, 20 * 1901 / 2048.0 - 1);
        // 20 * 1901 / 2048 is 18.56, so the ascent may lie between 17.56 and 21.56. The wider
        // margin above leaves room for the accents.
        EXPECT_LE(m.ascent, 20 * 1901 / 2048.0 + 3);
        for(int ch : { 0xC5, 0xC9, 0xD6 }) {
            int top, bottom;
            ASSERT_TRUE(GetGlyphInkSys(c.font, ch, top, bottom));
            // The ink is measured in 1/64 pixel, so the ascent is scaled by 64 before the two are
            // compared.
            EXPECT_GE(m.ascent * 64, top) << "the ink of U+" << std::hex << ch;
        }
        // 20 * 483 / 2048 is 4.72; the tolerance of one pixel allows for rounding.
        EXPECT_NEAR(m.descent, 20 * 483 / 2048.0, 1.0);
        EXPECT_GT(m.line_height, 0);
        EXPECT_EQ(m.average_width, m.max_width);
        EXPECT_EQ(m.default_char, '?');
        EXPECT_EQ(m.external_leading + m.internal_leading + m.overhang, 0);
    }
}

// The family is listed, so it has a face number past 3, yet no face opens for it. Metrics must
// still have a height of at least 1 that equals ascent plus descent, with zero width, an empty
// path and no glyphs, so callers need not treat such a font specially.
TEST(FontBackend, UnopenableFaceStillMeasures)
{
    Font missing = TestFont("Qor Missing", 16);
    ASSERT_GT(missing.GetFace(), 3);
    EXPECT_EQ(GetFreeTypeFace(missing), nullptr);
    FontMetrics m;
    GetFontMetricsSys(m, missing);
    EXPECT_GE(m.height, 1);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_EQ(m.max_width, 0);
    EXPECT_EQ(m.path[0], 0);
    EXPECT_FALSE(GetGlyphMetricsSys(missing, 'A').IsPresent());
    EXPECT_TRUE(missing.GetFilePath().IsVoid());
}

// GetFilePath returns the bytes of the font file, not its name: the length equals the file's size
// and the first four bytes are the TrueType signature. The literal needs its explicit length
// because it begins with a zero byte.
TEST(FontBackend, FilePathGivesTheFontFile)
{
    String data = Font(Font::SANSSERIF, 11).GetFilePath();
    ASSERT_EQ(data.GetLength(), (int)std::filesystem::file_size("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    EXPECT_EQ(data.Left(4), String("\0\1\0\0", 4)); // TrueType outlines
}

// The family name of each opened face shows that the face asked for was taken. The advances then
// confirm it against the separate sans and serif fonts.
TEST(FontBackend, CollectionsOpenTheNamedFace)
{
    FT_Face sans = GetFreeTypeFace(TestFont("Qor Pair Sans", 30));
    FT_Face serif = GetFreeTypeFace(TestFont("Qor Pair Serif", 30));
    ASSERT_TRUE(sans && serif);
    EXPECT_STREQ(sans->family_name, "Qor Pair Sans");
    EXPECT_STREQ(serif->family_name, "Qor Pair Serif");
    // Same glyphs as the faces they were cut from.
    for(int ch : { 'm', 'i', 'W' }) {
        EXPECT_EQ(GetGlyphMetricsSys(TestFont("Qor Pair Serif", 30), ch).advance,
                  GetGlyphMetricsSys(Font(Font::SERIF, 30), ch).advance);
        EXPECT_EQ(GetGlyphMetricsSys(TestFont("Qor Pair Sans", 30), ch).advance,
                  GetGlyphMetricsSys(Font(Font::SANSSERIF, 30), ch).advance);
    }
}

// Height 0 becomes 10 pixels, a negative height counts by its absolute value, and STD_HEIGHT gives
// 12.
TEST(FontBackend, PatternPixelSize)
{
    struct Case {
        int height;
        double pixels;
    } cases[] = { { 0, 10 }, { -15, 15 }, { 15, 15 }, { Font::STD_HEIGHT, 12 } };
    for(const Case& c : cases) {
        FcPattern* match = CreateFontPattern(Font(Font::SANSSERIF, c.height));
        ASSERT_NE(match, nullptr);
        double px = 0;
        EXPECT_EQ(FcPatternGetDouble(match, FC_PIXEL_SIZE, 0, &px), FcResultMatch);
        EXPECT_EQ(px, c.pixels) << c.height;
        // The pattern belongs to the caller, who must destroy it.
        FcPatternDestroy(match);
    }
}

// Italic asks for the oblique slant: of a family with both styles the oblique face answers.
TEST(FontBackend, ItalicAsksForTheObliqueSlant)
{
    struct Case {
        Font font;
        const char* style;
    } cases[] = {
        { TestFont("Qor Slant", 30), "Book" },
        { TestFont("Qor Slant", 30).Italic(), "Oblique" },
        { TestFont("Qor Slant", 30).Bold().Italic(), "Oblique" },
    };
    for(const Case& c : cases) {
        FcPattern* match = CreateFontPattern(c.font);
        ASSERT_NE(match, nullptr);
        // Fontconfig returns a pointer into the pattern, not a copy, so the style must be compared
        // before FcPatternDestroy.
        FcChar8* style = nullptr;
        EXPECT_EQ(FcPatternGetString(match, FC_STYLE, 0, &style), FcResultMatch);
        EXPECT_STREQ((const char*)style, c.style) << c.font.GetFaceName().Begin();
        FcPatternDestroy(match);
    }
}

TEST(FontBackend, GlyphMetrics)
{
    Font f = TestFont("DejaVu Sans Mono", 20);
    GlyphMetrics a = GetGlyphMetricsSys(f, 'A');
    GlyphMetrics i = GetGlyphMetricsSys(f, 'i');
    ASSERT_TRUE(a.IsPresent());
    EXPECT_EQ(a.advance, i.advance); // monospaced
    // 20 * 1233 / 2048 is 12.04, so an advance of 12 is expected within a pixel.
    EXPECT_NEAR(a.advance, 20 * 1233 / 2048.0, 1.0);
    EXPECT_NE(a.glyph, 0);
    EXPECT_NE(a.glyph, i.glyph);
    // The ink of 'A' lies within its cell; the bearings measure the margins.
    EXPECT_GE(a.left_bearing, 0);
    EXPECT_GE(a.right_bearing, 0);
    EXPECT_LT(a.left_bearing + a.right_bearing, a.advance);
    // This call looks in the given font only. A character the font lacks gives absent metrics with
    // zero bearing and glyph, and no other font is tried here.
    GlyphMetrics cjk = GetGlyphMetricsSys(f, 0x4E00);
    EXPECT_FALSE(cjk.IsPresent());
    EXPECT_EQ(cjk.left_bearing, 0);
    EXPECT_EQ(cjk.glyph, 0);
}

// A tag in a face's client data tells whether the cache gave the same open face back.
void Tag(FT_Face f) { f->generic.data = (void*)&Tag; }
// The address of Tag serves as a mark that no newly opened face carries, since FreeType starts
// client data as null. Comparing face pointers would not do, because a freed address can be used
// again.
bool Tagged(FT_Face f) { return f && f->generic.data == (void*)&Tag; }

// Each height is a separate cache entry. After size - 1 other fonts the first is still held; after
// size others it has been pushed out, so the cache keeps exactly LEAST faces in this use.
TEST(FontBackend, FaceCacheKeepsTheLastFaces)
{
    const int size = OpenFontCache<FT_Face>::LEAST;
    Font first = Font(Font::SANSSERIF, 200);
    for(int others : { size - 1, size }) {
        FlushFontFaceCache();
        FT_Face f = GetFreeTypeFace(first);
        ASSERT_NE(f, nullptr);
        Tag(f);
        for(int i = 1; i <= others; i++)
            GetFreeTypeFace(Font(Font::SANSSERIF, 200 + i));
        EXPECT_EQ(Tagged(GetFreeTypeFace(first)), others < size) << others;
    }
    // A hit moves to the front: used again in between, it outlives as many newer fonts.
    FlushFontFaceCache();
    Tag(GetFreeTypeFace(first));
    // The loop opens 2 * size other fonts in all, enough to push out an idle entry, but never more
    // than size - 7 between two uses of the first. It survives only if each hit renews its place.
    for(int i = 1; i <= 2 * size; i++) {
        GetFreeTypeFace(Font(Font::SANSSERIF, 400 + i));
        if(i % (size - 7) == 0) {
            EXPECT_TRUE(Tagged(GetFreeTypeFace(first)));
        }
    }
    // After a flush the font is opened anew.
    FlushFontFaceCache();
    EXPECT_FALSE(Tagged(GetFreeTypeFace(first)));
}

// Faces 0 to 3 come before the system's families, so every listed family must have a number above
// 3. Flag value 2 is set for all names here, and flag value 1 only for those with "Mono" in them.
TEST(FontBackend, FaceListFlagsFromTheSystemList)
{
    const Vector<FontFaceInfo>& list = GetFontFaceList();
    int families = 0;
    for(const char* name : { "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Qor Latin", "Qor Latin Mono",
                             "Qor Pair Sans", "Qor Pair Serif", "Qor Missing", "Qor Broken A", "Qor Slant",
                             "Qor Astral", "Qor Han", "Qor Tall", "Qor Cubic" }) {
        int face = TestFace(name);
        ASSERT_GT(face, 3) << name;
        EXPECT_EQ(list[face].flags & 2, 2u) << name;
        EXPECT_EQ(list[face].flags & 1, std::strstr(name, "Mono") ? 1u : 0u) << name;
        families++;
    }
    // Regular and bold list as one pattern: the asked-for properties are the same.
    EXPECT_EQ(list.GetCount(), 4 + families);
}

} // namespace
} // namespace Qor
