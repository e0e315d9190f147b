// Characters the desktop font lacks, drawn from the faces that have them at a size a user
// reads, beside a GTK 2 label of the same text in the same family and pixel size: colour
// emoji (bitmap strikes only), Myanmar and Khmer beside DejaVu Sans, Thai beside Nimbus Sans,
// and Han with kana at one size.

#include "tests/scriptfonts/script_fonts_support.h"

#include "draw/font/font_metrics.h"
#include "foundation/charset.h"
#include "tests/support/printers.h"

#include <cstdio>

namespace QorTest {
namespace {

using namespace Qor;

Qor::Font Family(const char* name, int pixels) { return Qor::Font(FindFontFace(name), pixels); }

struct Case {
    const char* text;
    const char* family;
    int pixels;
};

// Ours against GTK 2's: at least 0.7 of its ink height and of its width. Printed for the record.
void ExpectAsLargeAsGtk(const Case& c, Rect ours, Rect theirs, bool colored)
{
    std::printf("%s in %s at %d: ink height %d against GTK 2's %d (%.2f), width %d against %d (%.2f)%s\n", c.text,
                c.family, c.pixels, ours.Height(), theirs.Height(), double(ours.Height()) / theirs.Height(),
                ours.Width(), theirs.Width(), double(ours.Width()) / theirs.Width(), colored ? ", in colour" : "");
    std::string boxes = ::testing::PrintToString(ours) + " against GTK 2's " + ::testing::PrintToString(theirs);
    EXPECT_GE(ours.Height(), 0.7 * theirs.Height()) << boxes;
    EXPECT_GE(ours.Width(), 0.7 * theirs.Width()) << boxes;
}

using ScriptSize = ScriptFontsTest;

// Noto Color Emoji holds one strike of 109 pixels and no outline: drawn scaled to the text's
// size, in colour, about as tall as GTK 2 draws them. A sequence GTK 2 joins into one glyph
// is drawn here as its people side by side, so only the height compares.
TEST_F(ScriptSize, ColourEmojiAtTheTextsHeight)
{
    for(const Case& c :
        { Case{ "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "DejaVu Sans", 13 },
          Case{ "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "DejaVu Sans", 20 },
          Case{ "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "DejaVu Sans", 13 },
          Case{ "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "DejaVu Sans", 20 } }) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pixels));
        Image drawn = DrawnText(DecodeUtf8(c.text), Family(c.family, c.pixels));
        Rect ours = InkOf(drawn);
        ASSERT_FALSE(ours.IsEmpty()) << "nothing drawn";
        Rect theirs = GtkLabelInk(c.text, c.pixels, c.family);
        ASSERT_FALSE(theirs.IsEmpty());
        int colored = CountColored(drawn);
        std::printf("%s at %d: ink height %d against GTK 2's %d (%.2f), %d pixels in colour\n", c.text, c.pixels,
                    ours.Height(), theirs.Height(), double(ours.Height()) / theirs.Height(), colored);
        EXPECT_GE(ours.Height(), 0.7 * theirs.Height())
            << ::testing::PrintToString(ours) << " against GTK 2's " << ::testing::PrintToString(theirs);
        EXPECT_LE(ours.Height(), 1.3 * theirs.Height())
            << ::testing::PrintToString(ours) << " against GTK 2's " << ::testing::PrintToString(theirs);
        EXPECT_GE(colored, c.pixels * c.pixels / 4) << "in colour";
    }
}

// Padauk and Khmer OS declare lines and draw stacks far taller than DejaVu Sans's line, and
// Garuda's Thai reaches above Nimbus Sans's short one: each at 13 and 20 pixels is drawn at
// least 0.7 as large as GTK 2 draws it, its ink reaching into the line's leading. Khmer's
// plain consonants: GTK 2 shapes its subscript letters under the line, which unshaped text
// does not.
TEST_F(ScriptSize, ScriptsFromTallFacesAtLeastSevenTenthsOfGtk)
{
    for(int pixels : { 13, 20 })
        for(const Case& c :
            { Case{ "\xE1\x80\x99\xE1\x80\xBC\xE1\x80\x94\xE1\x80\xBA\xE1\x80\x99\xE1\x80\xAC", "DejaVu Sans", pixels },
              Case{ "\xE1\x9E\x80\xE1\x9E\x81\xE1\x9E\x82\xE1\x9E\x83\xE1\x9E\x84", "DejaVu Sans", pixels },
              Case{ "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97\xE0"
                    "\xB8\xA2",
                    "Nimbus Sans", pixels } }) {
            SCOPED_TRACE(std::string(c.text) + " in " + c.family + " at " + std::to_string(pixels));
            Qor::Font font = Family(c.family, pixels);
            ASSERT_GT(font.GetFace(), 0) << c.family;
            Rect ours = InkOf(DrawnText(DecodeUtf8(c.text), font));
            ASSERT_FALSE(ours.IsEmpty());
            Rect theirs = GtkLabelInk(c.text, pixels, c.family);
            ASSERT_FALSE(theirs.IsEmpty());
            ExpectAsLargeAsGtk(c, ours, theirs, false);
        }
}

// Han and kana spread over many blocks of 256 of the face that stands in for them: a word of
// both is drawn at one size, at least three quarters of the text's, with Nimbus Sans's short
// line as with DejaVu Sans's.
TEST_F(ScriptSize, HanAndKanaAtOneSize)
{
    const WString word = DecodeUtf8("日本語のかなカナ漢字");
    for(const char* family : { "Nimbus Sans", "DejaVu Sans" })
        for(int pixels : { 13, 20, 32 }) {
            SCOPED_TRACE(std::string(family) + " at " + std::to_string(pixels));
            Qor::Font font = Family(family, pixels).Resolved();
            int height = -1;
            for(int i = 0; i < word.GetLength(); i++) {
                GlyphMetrics m = GetGlyphMetrics(font, word[i]);
                ASSERT_TRUE(m.IsReplaced()) << "U+" << std::hex << word[i];
                if(height < 0)
                    height = m.right_bearing;
                EXPECT_EQ(m.right_bearing, height) << "U+" << std::hex << word[i] << " against U+" << word[0];
            }
            EXPECT_GE(height * 4, pixels * 3);
            std::printf("%s at %d: Han and kana at %d\n", family, pixels, height);
        }
}

} // namespace
} // namespace QorTest
