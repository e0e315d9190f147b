// Colour emoji where users meet them beside the text: a name in the file list and a line on
// paper show the emoji in colour at about the text's height.

#include "tests/scriptfonts/script_fonts_support.h"

#include "filesel/list/file_list.h"
#include "foundation/charset.h"
#include "pdf/pdf_draw.h"
#include "tests/pdf/pdf_reading.h"
#include "tests/printfonts/printed_page.h"
#include "tests/support/printers.h"

#include <memory>

namespace QorTest {
namespace {

using namespace Qor;

// 👨‍👩‍👧 (man, woman, girl joined) before its extension.
const char* const FAMILY_NAME = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7.txt";

using EmojiShown = ScriptFontsTest;

// The row's name shows the emoji before ".txt": pixels in colour where they stand, reaching
// over most of the text's height.
TEST_F(EmojiShown, InTheFileListsName)
{
    const int pixels = 13;
    Qor::Font font(FindFontFace("DejaVu Sans"), pixels);
    FileList list;
    list.Add(FAMILY_NAME, Image(), font, Black(), false, 1, Qor::Time(), Black(), "", font, Value(), Color(), false,
             false);
    list.Add("plain.txt", Image(), font, Black(), false, 1, Qor::Time(), Black(), "", font, Value(), Color(), false,
             false);
    auto window = std::make_unique<OpenInput>(list, Rect(30, 30, 330, 230));
    ASSERT_TRUE(window->IsOpen());
    list.SetCursor(1);
    Rect v = list.GetViewRect();
    Rect row = list.GetItemRect(0).Offseted(v.left, v.top);
    Pixels shown;
    ASSERT_TRUE(WaitFor([&] {
        PumpFor(50);
        shown = GrabPixels(window->GetWindow(), row);
        return shown.cx == row.Width() && shown.Count(White()) < shown.cx * shown.cy;
    })) << "the row is not painted";
    // The colour pixels' extent: left of where ".txt" stands.
    Rect colored(0, 0, 0, 0);
    for(int y = 0; y < shown.cy; y++)
        for(int x = 0; x < shown.cx; x++) {
            Color c = shown.At(x, y);
            if(std::max({ c.GetR(), c.GetG(), c.GetB() }) - std::min({ c.GetR(), c.GetG(), c.GetB() }) > 80)
                colored = colored.IsEmpty() ? Rect(x, y, x + 1, y + 1)
                                            : Rect(std::min(colored.left, x), std::min(colored.top, y),
                                                   std::max(colored.right, x + 1), std::max(colored.bottom, y + 1));
        }
    ASSERT_FALSE(colored.IsEmpty()) << "the name shows no emoji";
    EXPECT_GE(colored.Height(), pixels * 6 / 10) << ::testing::PrintToString(colored);
    EXPECT_GE(colored.Width(), pixels) << ::testing::PrintToString(colored);
}

// On paper an emoji is an image of its glyph, in colour, about as tall as the line; the
// letters beside it stay text.
TEST_F(EmojiShown, OnPaperAsAnImageOfTheGlyph)
{
    // 100 dots (12 pixels at 72 dots an inch), read back at 144: 24 pixels.
    Qor::Font font(FindFontFace("DejaVu Sans"), 100);
    PdfDraw w;
    w.Init(3000, 1000, 0, false);
    w.DrawText(300, 300,
               DecodeUtf8("a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
                          "b"),
               font, Black());
    w.EndPage();
    String document = w.Finish();
    EXPECT_EQ(QpdfProblems(document), "");
    RenderedPage page = RenderFirstPage(document, 144);
    ASSERT_GT(page.width, 0);
    Rect colored(0, 0, 0, 0);
    for(int y = 0; y < page.height; y++)
        for(int x = 0; x < page.width; x++) {
            unsigned p = page.Pixel(x, y);
            int r = p >> 16, g = (p >> 8) & 255, b = p & 255;
            if(std::max({ r, g, b }) - std::min({ r, g, b }) > 80)
                colored = colored.IsEmpty() ? Rect(x, y, x + 1, y + 1)
                                            : Rect(std::min(colored.left, x), std::min(colored.top, y),
                                                   std::max(colored.right, x + 1), std::max(colored.bottom, y + 1));
        }
    ASSERT_FALSE(colored.IsEmpty()) << "no emoji on paper";
    EXPECT_GE(colored.Height(), 24 * 6 / 10) << ::testing::PrintToString(colored);
    EXPECT_LE(colored.Height(), 24 * 3 / 2) << ::testing::PrintToString(colored);
}

// With the window system started, each emoji printed as a picture still reads back as its
// character, and the Chinese of a font collection shows its ink, with both desktop fonts.
TEST_F(EmojiShown, PrintedKeepingTheirTextAndInk)
{
    for(const char* family : { "DejaVu Sans", "Nimbus Sans" }) {
        SCOPED_TRACE(family);
        ExpectEveryCharacterPrinted(family);
    }
}

} // namespace
} // namespace QorTest
