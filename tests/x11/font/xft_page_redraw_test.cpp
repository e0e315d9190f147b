// A page of nineteen scripts at six sizes, plain and bold, with a TrueType face (DejaVu Sans)
// and a CFF one (Nimbus Sans) as the text's font: measuring it opens more faces than a cache
// of a fixed 128 held, so that every redraw opened them all again, and it has more glyphs
// than a fixed glyph table keeps apart, and a face and its bold shared an entry of the fixed
// metrics cache, so that each redraw measured both again (75 glyph loads a font). Drawn
// again, it asks fontconfig and Xft nothing, loads no glyph and measures no font.

// First: GoogleTest before the X headers, whose macros clash with its names.
#include "tests/support/x11/gui_test.h"

#include "draw/font/font.h"
#include "tests/support/script_page.h"
#include "tests/x11/font/font_calls.h"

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

} // namespace
} // namespace Qor
