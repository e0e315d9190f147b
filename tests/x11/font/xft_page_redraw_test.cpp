// A page of nineteen scripts at six sizes, plain and bold, with a TrueType face (DejaVu Sans)
// and a CFF one (Nimbus Sans) as the text's font: measuring it opens more faces than a cache
// of a fixed 128 held, so that every redraw opened them all again, and it has more glyphs
// than a fixed glyph table keeps apart, and a face and its bold shared an entry of the fixed
// metrics cache, so that each redraw measured both again (75 glyph loads a font). Drawn
// again, it asks fontconfig and Xft nothing, loads no glyph and measures no font.

// First: GoogleTest before the X headers, whose macros clash with its names.
#include "tests/support/x11/gui_test.h"

#include "ctrl/x11/image/image_draw.h"
#include "draw/draw.h"
#include "draw/font/font.h"
#include "draw/font/font_backend.h"
#include "foundation/charset.h"
#include "tests/support/script_page.h"
#include "tests/x11/font/font_calls.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <set>

namespace Qor {
namespace {

class PageRedraw : public QorTest::GuiTest {};

TEST_F(PageRedraw, MoreFontsThanTheOldCachesHeldDrawAgainWithoutOpeningOrMeasuring)
{
    for(const char* face : { "DejaVu Sans", "Nimbus Sans" }) {
        SCOPED_TRACE(face);
        ASSERT_GT(FindFontFace(face), 0) << "fonts-dejavu-core, fonts-urw-base35";
        std::vector<const char*> lines(std::begin(script_page_lines), std::end(script_page_lines));
        std::vector<int> sizes(std::begin(script_page_sizes), std::end(script_page_sizes));
        QorTest::RedrawCost cost = QorTest::WarmRedrawCost(face, lines, sizes);
        EXPECT_EQ(cost.font_calls, 0) << "fonts opened again";
        EXPECT_EQ(cost.glyph_loads, 0);
        EXPECT_EQ(cost.fonts_measured, 0);
        EXPECT_TRUE(cost.same);
    }
}

// The first drawing of a page of colour emoji, each from the colour face's compressed bitmaps:
// fitting the replacement face to the text's line measured every glyph of each block the page
// touched, decoding its image (thousands a page, seconds of work). Only the glyphs drawn are
// decoded now. Sizes no other test draws emoji at, so that nothing is kept from before.
TEST_F(PageRedraw, ColourEmojiFirstDrawingDecodesOnlyTheGlyphsDrawn)
{
    int f = FindFontFace("DejaVu Sans");
    ASSERT_GT(f, 0) << "fonts-dejavu-core";
    FT_Face emoji = GetFreeTypeFace(Font(FindFontFace("Noto Color Emoji"), 15));
    ASSERT_TRUE(emoji && FT_Get_Char_Index(emoji, 0x1F680)) << "fonts-noto-color-emoji";
    std::set<unsigned> drawn;
    for(const char* line : emoji_page_lines) {
        WString text = DecodeUtf8(line);
        for(int i = 0; i < text.GetLength(); i += 2)
            drawn.insert(FT_Get_Char_Index(emoji, 0x10000 + ((text[i] - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
    }
    ASSERT_EQ(drawn.count(0), 0u);
    QorTest::TakeDecodedBitmapGlyphs();
    ImageDraw w(Size(SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT));
    w.DrawRect(0, 0, SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT, White());
    int y = 0;
    for(int size : { 11, 15, 27 })
        for(const char* line : emoji_page_lines) {
            w.DrawText(0, y, DecodeUtf8(line), Font(f, size), Black());
            w.DrawText(SCRIPT_PAGE_BOLD_X, y, DecodeUtf8(line), Font(f, size).Bold(), Black());
            y += size;
        }
    std::set<unsigned> decoded = QorTest::TakeDecodedBitmapGlyphs();
    EXPECT_EQ(decoded, drawn);
    Image page = w.GetImage();
    int coloured = 0;
    for(int i = 0; i < int(page.GetLength()); i++) {
        RGBA c = page.GetPixels()[i];
        coloured += std::abs(c.r - c.g) > 40 || std::abs(c.g - c.b) > 40;
    }
    EXPECT_GT(coloured, 1000) << "the emoji are drawn in colour";
}

} // namespace
} // namespace Qor
