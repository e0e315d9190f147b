// A page of nineteen scripts at six sizes, plain and bold, with a TrueType face (DejaVu Sans)
// and a CFF one (Nimbus Sans) as the text's font: measuring it opens more faces than a cache
// of a fixed 128 held, so that every redraw opened them all again, and it has more glyphs
// than a fixed glyph table keeps apart. Drawn again, it asks fontconfig and Xft nothing.

// First: GoogleTest before the X headers, whose macros clash with its names.
#include "tests/support/x11/gui_test.h"

#include "draw/font/font.h"
#include "tests/support/script_page.h"
#include "tests/x11/font/font_calls.h"

namespace Qor {
namespace {

class PageRedraw : public QorTest::GuiTest {};

TEST_F(PageRedraw, MoreFontsThanTheOldCachesHeldDrawAgainWithoutOpening)
{
    for(const char* face : { "DejaVu Sans", "Nimbus Sans" }) {
        SCOPED_TRACE(face);
        ASSERT_GT(FindFontFace(face), 0) << "fonts-dejavu-core, fonts-urw-base35";
        bool same = false;
        std::vector<const char*> lines(std::begin(script_page_lines), std::end(script_page_lines));
        std::vector<int> sizes(std::begin(script_page_sizes), std::end(script_page_sizes));
        EXPECT_EQ(QorTest::WarmRedrawFontCalls(face, lines, sizes, same), 0) << "fonts opened again";
        EXPECT_TRUE(same);
    }
}

} // namespace
} // namespace Qor
