// A page of nineteen scripts at six sizes, plain and bold, with a TrueType face (DejaVu Sans)
// and a CFF one (Nimbus Sans) as the text's font: measuring it opens more faces than a cache
// of a fixed 128 held, so that every redraw opened them all again, and it has more glyphs
// than a fixed glyph table keeps apart. Drawn again, it asks fontconfig and Xft nothing.

// First: GoogleTest before the X headers, whose macros clash with its names.
#include "tests/support/x11/gui_test.h"

#include "ctrl/x11/image/image_draw.h"
#include "foundation/charset.h"
#include "tests/support/script_page.h"
#include "tests/x11/font/font_calls.h"

namespace Qor {
namespace {

class PageRedraw : public QorTest::GuiTest {};

TEST_F(PageRedraw, MoreFontsThanTheOldCachesHeldDrawAgainWithoutOpening)
{
    for(const char* face : { "DejaVu Sans", "Nimbus Sans" }) {
        SCOPED_TRACE(face);
        int f = FindFontFace(face);
        ASSERT_GT(f, 0) << "fonts-dejavu-core, fonts-urw-base35";
        auto page = [&] {
            ImageDraw w(Size(SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT));
            w.DrawRect(0, 0, SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT, White());
            int y = 0;
            for(int size : script_page_sizes)
                for(const char* line : script_page_lines) {
                    Font font(f, size);
                    WString text = DecodeUtf8(line);
                    w.DrawText(0, y % SCRIPT_PAGE_WRAP, text, font, Black());
                    w.DrawText(SCRIPT_PAGE_BOLD_X, y % SCRIPT_PAGE_WRAP, text, Font(font).Bold(), Black());
                    y += size;
                }
            return w.GetImage();
        };
        // The first drawing opens the page's fonts; the first redraw opens again those that
        // the first drawing closed before the caches knew how many the page needs.
        Image cold = page();
        page();
        int before = QorTest::GetFontCalls();
        Image warm = page();
        page();
        EXPECT_EQ(QorTest::GetFontCalls() - before, 0) << "fonts opened again";
        EXPECT_TRUE(cold == warm);
    }
}

} // namespace
} // namespace Qor
