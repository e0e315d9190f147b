// The example of docs/pdf.md that writes an address list to a file: read back by poppler, the
// file has A4 pages, the page break the example makes, its text where it drew it and the font
// sizes the page names in points.
#include "pdf/pdf_draw.h"

#include "foundation/file_io.h"
#include "foundation/values/number_text.h"
#include "tests/pdf/pdf_reading.h"
#include "tests/support/page_example.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

struct Address {
    String name;
    String phone;
};

// The top row and the left column of the page's ink; -1 when the page is blank.
Rect InkBounds(const RenderedPage& page)
{
    Rect ink(page.width, page.height, -1, -1);
    for(int y = 0; y < page.height; y++)
        for(int x = 0; x < page.width; x++)
            if(page.Pixel(x, y) != 0xFFFFFF) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

TEST(PdfPage, TheAddressListIsWrittenAsThePageShows)
{
    SKIP_WITHOUT_TOOL("pdfinfo");
    SKIP_WITHOUT_TOOL("pdftotext");
    SKIP_WITHOUT_TOOL("pdftoppm");
    std::vector<Address> addresses = { { "Ünal Çelik", "555 0100" }, { "Ирина Петрова", "555 0101" } };
    for(int i = 2; i < 60; i++)
        addresses.push_back({ String("Person ") + IntToText(i), String("555 0") + IntToText(100 + i) });
    TempFolder folder;
    std::string file = folder.Path("addresses.pdf");
    const char* path = file.c_str();

    // clang-format off
    QOR_PAGE_EXAMPLE(write_example,
        PdfDraw pdf;
        pdf.Init(4961, 7016); // A4, no margin
        Font title = Font(Font::SANSSERIF, 117).Bold(); // 14 points
        Font body(Font::SANSSERIF, 83);                 // 10 points
        int line = body.GetAscent() + body.GetDescent() + 20;
        int y = 600; // an inch from the top
        pdf.DrawText(600, y, "Addresses", title, Black());
        y += 2 * line;
        for(const Address& a : addresses) {
            if(y + line > 7016 - 600) { // the page is full
                pdf.EndPage();
                pdf.StartPage();
                y = 600;
            }
            pdf.DrawText(600, y, a.name, body, Black());
            pdf.DrawText(3000, y, a.phone, body, Black());
            y += line;
        }
        bool saved = WriteWholeFile(path, pdf.Finish()); // file_io.h
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("pdf.md", write_example));
    ASSERT_TRUE(saved);

    ToolRun info = RunTool("pdfinfo " + file);
    EXPECT_TRUE(Has(info.output, "Pages:           2")) << info.output;
    EXPECT_TRUE(Has(info.output, "Page size:       595.32 x 841.92 pts (A4)")) << info.output;

    ToolRun text = RunTool("pdftotext -layout " + file + " -");
    for(const char* shown : { "Addresses", "Ünal Çelik", "Ирина Петрова", "Person 59", "555 0159" })
        EXPECT_TRUE(Has(text.output, shown)) << shown << " is missing from\n" << text.output;

    String document = ReadWholeFile(path);
    PdfReading pdf_read(document);
    ASSERT_TRUE(pdf_read.Ok());
    const std::string& first = pdf_read.Object(1).data;
    EXPECT_TRUE(Has(first, " 14.04 Tf")) << "117 dots are 14 points";
    EXPECT_TRUE(Has(first, " 9.96 Tf")) << "83 dots are 10 points";

    // At 72 pixels to the inch the title starts an inch (72 pixels) from the top and the left.
    Rect ink = InkBounds(RenderFirstPage(document));
    EXPECT_GE(ink.left, 72);
    EXPECT_LE(ink.left, 76);
    EXPECT_GE(ink.top, 72);
    EXPECT_LE(ink.top, 78);
    EXPECT_LE(ink.bottom, 842 - 72) << "the rows stop an inch above the bottom";
}

// "An A4 page whose origin is an inch in": the margin is added to the page once, at the top and
// the left, and moves the origin.
TEST(PdfPage, TheMarginIsAddedOnceAndMovesTheOrigin)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    PdfDraw pdf;
    pdf.Init(4961 - 600, 7016 - 600, 600);
    EXPECT_EQ(pdf.GetPageSize(), Size(4961, 7016));
    pdf.DrawRect(0, 0, 600, 600, Black()); // an inch square at the origin
    String document = pdf.Finish();
    EXPECT_TRUE(Has(Std(document), "/MediaBox [0 0 595.32 841.92]"));
    EXPECT_EQ(InkBounds(RenderFirstPage(document)), Rect(72, 72, 144, 144));
}

} // namespace
