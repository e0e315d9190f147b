// The printed page's characters, each found again in the text pdftotext reads and in the ink of
// the page pdftoppm draws.

#include "tests/printfonts/printed_page.h"

#include "draw/text/text.h"
#include "foundation/charset.h"
#include "foundation/charset_utf8.h"
#include "foundation/values/rect.h"
#include "pdf/pdf_draw.h"
#include "tests/pdf/pdf_reading.h"

#include <algorithm>
#include <vector>

namespace QorTest {

namespace {

using namespace Qor;

// 12 points; read back at 144 pixels an inch, a dot is 0.24 pixels and the line 24 pixels high.
constexpr int HEIGHT = 100;
// With 600 dots to the inch, the left margin of 300 dots lands at pixel 300 * 144 / 600 = 72.
constexpr int DPI = 144;
constexpr int LEFT = 300;
constexpr int TOP = 300;

const char* const LINES[] = {
    "Hi \xF0\x9F\x91\x8D there \xF0\x9F\x8E\x89\xF0\x9F\x9A\x80!",              // 👍, 🎉, 🚀
    "\xE4\xB8\xAD\xE6\x96\x87\xE6\x89\x93\xE5\x8D\xB0\xE6\xB5\x8B\xE8\xAF\x95", // 中文打印测试
};

// One visible character, kept from the drawing pass for both later checks. The box is in pixels of
// the rendered page, not in the dots the text is laid out in.
struct Printed {
    std::string utf8;
    bool emoji = false;
    Rect box; // its cell on the rendered page
};

int Pixels(double dots) { return int(dots * DPI / 600); }

// Takes a whole code point, so a surrogate pair must be joined first; the Chinese characters, such
// as U+4E2D, lie below the limit.
bool IsEmoji(int ch) { return ch >= 0x1F000; }

} // namespace

void ExpectEveryCharacterPrinted(const char* family)
{
    Font font(FindFontFace(family), HEIGHT);
    ASSERT_GT(font.GetFace(), 0) << family << " is not installed";
    PdfDraw w;
    w.Init(4000, 1200);
    std::vector<Printed> chars;
    int y = TOP;
    for(const char* line : LINES) {
        WString text = DecodeUtf8(line);
        w.DrawText(LEFT, y, text, font, Black());
        int line_height = 0;
        for(int i = 0; i < text.GetLength(); i++) {
            int units = Utf16IsHighSurrogate(text[i]) ? 2 : 1;
            // The cell runs from the width of the text before the character to the width including
            // it. For the "i" of "Hi" that is from the width of "H" to the width of "Hi".
            Size before = GetTextSize(text.Begin(), font, i), through = GetTextSize(text.Begin(), font, i + units);
            line_height = std::max(line_height, through.cy);
            Printed p;
            p.utf8 = Std(EncodeUtf8(text.Mid(i, units)));
            p.emoji = IsEmoji(Utf16IsHighSurrogate(text[i]) ? Utf16CodePoint(text[i], text[i + 1]) : text[i]);
            p.box = Rect(Pixels(LEFT + before.cx), Pixels(y), Pixels(LEFT + through.cx), Pixels(y + through.cy));
            // Spaces still widen the prefixes measured after them, but are not checked: they have
            // no ink, and the text comparison drops them too.
            if(p.utf8 != " ")
                chars.push_back(p);
            // Steps over the low half of a pair, which would otherwise be measured as a character
            // of its own.
            i += units - 1;
        }
        y += line_height * 3 / 2;
    }
    String document = w.Finish();
    ASSERT_FALSE(document.IsEmpty());
    EXPECT_EQ(QpdfProblems(document), "");

    TempFolder folder;
    std::string path = folder.Path("printed.pdf");
    WriteFile(path, document);
    // With -raw the text comes in content-stream order, so it can be compared with the characters
    // in the order they were drawn.
    ToolRun read = RunTool("pdftotext -raw " + path + " -");
    ASSERT_EQ(read.status, 0) << read.output;
    std::string wanted, shown;
    for(const Printed& p : chars)
        wanted += p.utf8;
    // Filtering byte by byte cannot split a character, since the bytes of a multi-byte UTF-8
    // sequence are all 0x80 or above.
    for(char c : read.output)
        if(c != ' ' && c != '\n' && c != '\f')
            shown += c;
    EXPECT_EQ(shown, wanted) << "pdftotext read: " << read.output;

    RenderedPage page = RenderFirstPage(document, DPI);
    ASSERT_GT(page.width, 0);
    for(const Printed& p : chars) {
        int ink = 0, colored = 0;
        // A pixel in from the sides: a neighbour's ink may reach over its cell's edge.
        for(int y = p.box.top; y < std::min(p.box.bottom, page.height); y++)
            for(int x = p.box.left + 1; x < std::min(p.box.right - 1, page.width); x++) {
                unsigned c = page.Pixel(x, y);
                int r = c >> 16, g = (c >> 8) & 255, b = c & 255;
                // Ink is a pixel whose darkest channel is below 128, colour one whose channels
                // spread by more than 80. Black counts as ink only, (255, 200, 150) as colour
                // only, pure red as both, and white as neither.
                ink += std::min({ r, g, b }) < 128;
                colored += std::max({ r, g, b }) - std::min({ r, g, b }) > 80;
            }
        EXPECT_GT(ink + colored, 4) << p.utf8 << " shows no ink in " << ::testing::PrintToString(p.box);
        if(p.emoji) {
            // More than an eighth of the cell must be coloured: in a 24 by 24 cell, at least 73 of
            // 576 pixels. An emoji drawn in plain black passes the ink check above but fails here.
            EXPECT_GT(colored, p.box.Width() * p.box.Height() / 8)
                << p.utf8 << " is not in colour in " << ::testing::PrintToString(p.box);
        }
    }
}

} // namespace QorTest
