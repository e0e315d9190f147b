// Scripts drawn from replacement faces, on the screen and on paper, with a TrueType face
// (DejaVu Sans) and a CFF one (Nimbus Sans) as the text's font: a word keeps one size, a
// mark stays above the letter and vowel it sits on, accents over capitals reach paper, and a
// warm redraw opens no font.

// First: GoogleTest before the X headers, whose macros clash with its names.
#include "tests/support/x11/gui_test.h"

#include "ctrl/x11/image/image_draw.h"
#include "draw/font/font_metrics.h"
#include "draw/text/text.h"
#include "foundation/charset.h"
#include "pdf/pdf_draw.h"
#include "tests/pdf/pdf_reading.h"
#include "tests/support/printers.h"
#include "tests/support/script_page.h"
#include "tests/support/x11/image_pixels.h"
#include "tests/x11/font/font_calls.h"

namespace Qor {
namespace {

using test::Ink;

// Ink of every pixel of a drawn surface, 0 (white) to 255 (black).
struct Inked {
    int cx = 0, cy = 0;
    std::vector<int> ink;

    int At(int x, int y) const { return ink[size_t(y) * cx + x]; }
    // The box of the pixels inked more than the threshold where pred holds.
    template <typename P>
    Rect Box(P pred) const
    {
        Rect box(0, 0, 0, 0);
        for(int y = 0; y < cy; y++)
            for(int x = 0; x < cx; x++)
                if(pred(x, y))
                    box = box.IsEmpty() ? Rect(x, y, x + 1, y + 1)
                                        : Rect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                               std::max(box.bottom, y + 1));
        return box;
    }
    Rect Box(Rect r = Rect(0, 0, 0, 0)) const
    {
        if(r.IsEmpty())
            r = Rect(0, 0, cx, cy);
        return Box([&](int x, int y) { return r.Contains(Point(x, y)) && At(x, y) > 96; });
    }
    bool operator==(const Inked& b) const { return cx == b.cx && cy == b.cy && ink == b.ink; }
};

std::string Text(const Rect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

struct Piece {
    int x, y;
    WString text;
    Font font;
};

// Where the pieces are drawn: the screen's image drawing, or a PDF page rendered back.
using Surface = Inked (*)(const std::vector<Piece>& pieces);

Inked OnScreen(const std::vector<Piece>& pieces)
{
    const Size size(400, 360);
    ImageDraw w(size);
    w.DrawRect(0, 0, size.cx, size.cy, White());
    for(const Piece& p : pieces)
        w.DrawText(p.x, p.y, p.text, p.font, Black());
    Image img = w.GetImage();
    Inked r{ size.cx, size.cy, {} };
    for(int y = 0; y < size.cy; y++)
        for(int x = 0; x < size.cx; x++)
            r.ink.push_back(Ink(img[y][x]));
    return r;
}

// The page is drawn in dots of 1/600 inch and rendered at 150 dpi: pieces placed and sized
// PAPER times the screen's pixels come out at the screen's size.
constexpr int PAPER = 4;

String PdfOf(const std::vector<Piece>& pieces)
{
    PdfDraw w;
    w.Init(400 * PAPER, 360 * PAPER, 0, false);
    for(const Piece& p : pieces)
        w.DrawText(p.x, p.y, p.text, p.font, Black());
    w.EndPage();
    return w.Finish();
}

Inked OnPaper(const std::vector<Piece>& pieces)
{
    RenderedPage page = RenderFirstPage(PdfOf(pieces), 600 / PAPER);
    Inked r{ page.width, page.height, {} };
    for(int y = 0; y < page.height; y++)
        for(int x = 0; x < page.width; x++) {
            unsigned c = page.Pixel(x, y);
            r.ink.push_back(255 - int((c >> 16) + (c >> 8 & 255) + (c & 255)) / 3);
        }
    return r;
}

// Pieces are given in the way's units: scale of them to a pixel of what comes back.
struct Way {
    const char* name;
    Surface surface;
    int scale;
    std::vector<int> sizes;
} ways[] = { { "screen", OnScreen, 1, { 13, 20, 32 } }, { "paper", OnPaper, PAPER, { 20, 32 } } };

Font MainFont(const char* face, int pixels) { return Font(FindFontFace(face), pixels); }

class ScriptHeight : public QorTest::GuiTest {
protected:
    void SetUp() override
    {
        QorTest::GuiTest::SetUp();
        for(const char* face : { "DejaVu Sans", "Nimbus Sans" })
            ASSERT_GT(FindFontFace(face), 0) << face << " (fonts-dejavu-core, fonts-urw-base35)";
    }
};

// Words are set one below the other, each in a band of its own, TOP below the band's top:
// room for ink above the line.
constexpr int BAND = 50, TOP = 10;

// A Thai tone mark over an upper vowel stands above it, in the line, on the screen and on
// paper: its ink is what the word has more than the word without it, and in the mark's own
// columns the rest of the word starts no higher than the mark ends.
TEST_F(ScriptHeight, ThaiMarksStayAboveWhatTheySitOn)
{
    struct Word {
        const char* text;
        int mark; // the tone mark's place
    } words[] = { { "ปู่", 2 }, { "ที่", 2 }, { "นี่", 2 }, { "กี่", 2 }, { "ป่า", 1 }, { "เสื้อ", 3 } };
    for(const Way& way : ways)
        for(const char* face : { "DejaVu Sans", "Nimbus Sans" })
            for(int size : way.sizes) {
                const int u = way.scale, x = 10 * u;
                Font font = MainFont(face, size * u);
                std::vector<Piece> full_page, rest_page;
                for(int i = 0; i < int(std::size(words)); i++) {
                    int y = (i * BAND + TOP) * u;
                    WString text = DecodeUtf8(words[i].text);
                    int m = words[i].mark;
                    full_page.push_back({ x, y, text, font });
                    rest_page.push_back({ x, y, text.Left(m), font });
                    rest_page.push_back({ x + GetTextSize(text.Left(m + 1), font).cx, y, text.Mid(m + 1), font });
                }
                Inked full = way.surface(full_page), rest = way.surface(rest_page);
                for(int i = 0; i < int(std::size(words)); i++) {
                    SCOPED_TRACE(std::string(words[i].text) + " in " + face + " at " + std::to_string(size) +
                                 " on the " + way.name);
                    const Rect band(0, i * BAND, full.cx, (i + 1) * BAND);
                    Rect mark = full.Box([&](int px, int py) {
                        return band.Contains(Point(px, py)) && full.At(px, py) - rest.At(px, py) > 48;
                    });
                    EXPECT_FALSE(mark.IsEmpty()) << "the mark is hidden";
                    if(mark.IsEmpty())
                        continue;
                    Rect under = rest.Box(Rect(mark.left, band.top, mark.right, band.bottom));
                    ASSERT_FALSE(under.IsEmpty());
                    EXPECT_LE(mark.bottom, under.top + 1) << Text(mark) << " over " << Text(under);
                    // Garuda's stacks do not fit Nimbus Sans's short line at a readable size: their ink
                    // reaches into the room above the line, a fifth of the size at most.
                    EXPECT_GE(mark.top, band.top + TOP - 1 - size / 5) << "far above the line";
                }
            }
}

// Every letter of a word from one replacement face is drawn at one height: the word looks as
// the face draws it at that height, on the same baseline, and stays inside the line.
TEST_F(ScriptHeight, WordsOfOneFaceKeepOneSize)
{
    const char* words[] = { "தமிழ்", "กฎหมาย", "ปฏิบัติ", "ครู", "हिन्दी", "किताब", "देवी" };
    for(const Way& way : ways)
        for(const char* face : { "DejaVu Sans", "Nimbus Sans" })
            for(int size : way.sizes) {
                SCOPED_TRACE(std::string(face) + " at " + std::to_string(size) + " on the " + way.name);
                const int u = way.scale, x = 10 * u;
                Font font = MainFont(face, size * u);
                std::vector<Piece> drawn_page, direct_page;
                for(int i = 0; i < int(std::size(words)); i++) {
                    int y = (i * BAND + TOP) * u;
                    WString text = DecodeUtf8(words[i]);
                    GlyphMetrics first = GetGlyphMetrics(font.Resolved(), text[0]);
                    ASSERT_TRUE(first.IsReplaced()) << words[i];
                    Font r = Font(font).Face(first.left_bearing).Height(first.right_bearing);
                    drawn_page.push_back({ x, y, text, font });
                    // Character by character as the text is drawn, each in the first letter's face
                    // and height: glyphs that overlap blend alike.
                    int off = 0;
                    for(int k = 0; k < text.GetLength(); k++) {
                        direct_page.push_back({ x + off, y + font.GetAscent() - r.GetAscent(), text.Mid(k, 1), r });
                        off += r.GetCharWidth(text[k]);
                    }
                }
                Inked drawn = way.surface(drawn_page), direct = way.surface(direct_page);
                for(int i = 0; i < int(std::size(words)); i++) {
                    SCOPED_TRACE(words[i]);
                    const Rect band(0, i * BAND, drawn.cx, (i + 1) * BAND);
                    Rect ink = drawn.Box(band);
                    ASSERT_FALSE(ink.IsEmpty());
                    EXPECT_GE(ink.top, band.top + TOP - 1) << "above the line";
                    EXPECT_LE(ink.bottom, band.top + TOP + (font.GetAscent() + font.GetDescent()) / u + 1)
                        << "below the line";
                }
                EXPECT_TRUE(drawn == direct) << "letters of other sizes";
            }
}

// A CFF face goes to paper as glyph images: each holds the glyph's whole outline, so the
// dots of Ä and Ё and the breve of й stand above their letters as on the screen.
TEST_F(ScriptHeight, AccentsOfACffFaceReachPaper)
{
    struct Pair {
        const char* accented;
        const char* plain;
    } pairs[] = { { "Ä", "A" }, { "Ё", "Е" }, { "й", "и" } };
    for(int size : { 13, 20, 32 }) {
        PdfReading pdf(
            PdfOf({ { 10 * PAPER, 20 * PAPER, DecodeUtf8("Äpfel Ёй"), MainFont("Nimbus Sans", size * PAPER) } }));
        bool type3 = false;
        for(int n = 1; n <= pdf.GetCount(); n++)
            type3 |= pdf.Object(n).dict.find("/Subtype /Type3") != std::string::npos;
        ASSERT_TRUE(type3) << "Nimbus Sans goes to paper as glyph images";
        for(const Way& way : ways) {
            // Each letter in a column of its own: the accented one at 10, the plain one at 210.
            const int u = way.scale;
            Font font = MainFont("Nimbus Sans", size * u);
            std::vector<Piece> page;
            for(int i = 0; i < int(std::size(pairs)); i++) {
                page.push_back({ 10 * u, (i * BAND + TOP) * u, DecodeUtf8(pairs[i].accented), font });
                page.push_back({ 210 * u, (i * BAND + TOP) * u, DecodeUtf8(pairs[i].plain), font });
            }
            Inked drawn = way.surface(page);
            for(int i = 0; i < int(std::size(pairs)); i++) {
                SCOPED_TRACE(std::string(pairs[i].accented) + " at " + std::to_string(size) + " on the " + way.name);
                Rect accented = drawn.Box(Rect(0, i * BAND, 200, (i + 1) * BAND));
                Rect plain = drawn.Box(Rect(200, i * BAND, 400, (i + 1) * BAND));
                ASSERT_FALSE(plain.IsEmpty());
                EXPECT_EQ(accented.bottom, plain.bottom);
                EXPECT_LE(accented.top, plain.top - std::max(2, size / 8)) << "the accent is cut";
            }
        }
    }
}

// A page of ten scripts, each line in the text's face at three sizes, plain and bold, and a
// page of Latin: once drawn, drawing it again asks fontconfig and Xft nothing, loads no glyph
// and measures no font, whichever face the text has.
TEST_F(ScriptHeight, WarmRedrawOpensAndMeasuresNothing)
{
    std::vector<const char*> pages[] = { { std::begin(ten_script_lines), std::end(ten_script_lines) },
                                         { std::begin(latin_page_lines), std::end(latin_page_lines) } };
    for(const char* face : { "DejaVu Sans", "Nimbus Sans" })
        for(const std::vector<const char*>& lines : pages) {
            SCOPED_TRACE(std::string(face) + ", " + lines[0]);
            QorTest::RedrawCost cost = QorTest::WarmRedrawCost(face, lines, { 13, 20, 32 });
            EXPECT_EQ(cost.font_calls, 0) << "fonts opened again";
            EXPECT_EQ(cost.glyph_loads, 0);
            EXPECT_EQ(cost.fonts_measured, 0);
            EXPECT_TRUE(cost.same);
        }
}

} // namespace
} // namespace Qor
