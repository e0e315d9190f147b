// PdfDraw text: codes and font instances, the text operators, and the fonts read back by poppler, qpdf and
// fontTools. Text is drawn in the drawing tests' private fonts.
#include "pdf/pdf_draw.h"

#include "draw/font/font_metrics.h"
#include "draw/image/pixel_buffer.h"
#include "draw/target/draw_hooks.h"
#include "foundation/numeric.h"
#include "pdf/glyph_bitmap.h"
#include "pdf/ttf_reader.h"
#include "foundation/values/number_text.h"
#include "tests/draw/support/test_fonts.h"
#include "tests/pdf/pdf_reading.h"
#include "tests/pdf/support/subset_check.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace Qor;
using namespace Qor::test;

namespace {

Font Face(const char* name, int height) { return Font(FindFontFace(name), height); }

// Sans is DejaVu Sans, a TrueType file with a bold file of its own. Qor Latin has no bold or italic file; Qor
// Pair Serif is the second face of a collection; Qor Cubic has PostScript outlines and Qor Missing no file, so
// neither is embedded; the A of Qor Broken A cannot be subset.
Font Sans(int height = 100) { return Font(Font::SANSSERIF, height); }
Font Latin(int height = 100) { return Face("Qor Latin", height); }
Font Pair(int height = 100) { return Face("Qor Pair Serif", height); }
Font Cubic(int height = 100) { return Face("Qor Cubic", height); }
Font Missing(int height = 100) { return Face("Qor Missing", height); }
Font BrokenA(int height = 100) { return Face("Qor Broken A", height); }

void Text(PdfDraw& w, int x, int y, const std::u16string& s, Font font, int angle = 0, const int* dx = nullptr)
{
    w.DrawTextRun(x, y, angle, (const wchar16*)s.data(), font, Black(), int(s.size()), dx);
}

String Document(const std::function<void(PdfDraw&)>& draw, bool pdfa = false)
{
    PdfDraw w;
    w.Init(6000, 6000, 0, pdfa);
    draw(w);
    w.EndPage();
    return w.Finish();
}

std::string D(double x) { return Std(DoubleToText(x)); }

// The streams and dictionaries of the document whose text holds the piece, in number order.
std::vector<const PdfObjectText*> Objects(const PdfReading& pdf, const std::string& piece)
{
    std::vector<const PdfObjectText*> r;
    for(int n = 1; n <= pdf.GetCount(); n++)
        if(pdf.Object(n).dict.find(piece) != std::string::npos || pdf.Object(n).data.find(piece) != std::string::npos)
            r.push_back(&pdf.Object(n));
    return r;
}

// The characters the ToUnicode maps of the document give their codes, map by map, as four hexadecimal digits.
std::vector<std::vector<std::string>> UnicodeMaps(const PdfReading& pdf)
{
    std::vector<std::vector<std::string>> maps;
    std::regex entry("<([0-9a-f]{4})>\n");
    for(const PdfObjectText* o : Objects(pdf, "begincmap")) {
        std::vector<std::string> m;
        for(std::sregex_iterator i(o->data.begin() + o->data.find("[\n"), o->data.end(), entry), end; i != end; ++i)
            m.push_back((*i)[1].str());
        maps.push_back(m);
    }
    return maps;
}

// The X of every "Td" that starts a text object: the first character of each pass.
std::vector<std::string> PassStarts(const std::string& content)
{
    std::vector<std::string> r;
    std::regex start("BT (?:/F\\d+ [0-9.]+ Tf\n)?([-0-9.e]+) [-0-9.e]+ Td");
    for(std::sregex_iterator i(content.begin(), content.end(), start), end; i != end; ++i)
        r.push_back((*i)[1].str());
    return r;
}

TEST(PdfText, TwoLettersTakeCodesOneAndTwoAfterTheSpace)
{
    for(Font font : { Sans(), Cubic() }) {
        PdfReading pdf(Document([&](PdfDraw& w) { Text(w, 100, 200, u"AB", font); }));
        double x = 0.12 * 100, y = 0.12 * (6000 - 200 - font.GetMetrics().ascent);
        // Each step is the advance in dots scaled once.
        double step = 0.12 * font.GetCharWidth('A');
        EXPECT_EQ(pdf.Object(1).data, "0 0 0 rg\n0 0 0 RG\nBT /F1 12 Tf\n" + D(x) + " " + D(y) + " Td <01> Tj\n" +
                                          D(step) + " 0 Td <02> Tj\nET\n")
            << font.GetFaceName().Begin();
        EXPECT_EQ(UnicodeMaps(pdf), (std::vector<std::vector<std::string>>{ { "0020", "0041", "0042" } }));
        ASSERT_EQ(Objects(pdf, "begincmap").size(), 1u);
        const std::string& cmap = Objects(pdf, "begincmap")[0]->data;
        EXPECT_NE(cmap.find("/CMapName /UCS0 def"), std::string::npos);
        EXPECT_NE(cmap.find("1 begincodespacerange\n<00> <02>\nendcodespacerange\n1 beginbfrange\n<00> <02>\n[\n"),
                  std::string::npos);
    }
}

TEST(PdfText, RepeatedCharactersKeepTheirCodes)
{
    PdfReading pdf(Document([&](PdfDraw& w) {
        Text(w, 100, 200, u"AB", Sans());
        Text(w, 100, 400, u"BAB", Sans(200)); // another size of a TrueType font: the same instance
    }));
    const std::string& content = pdf.Object(1).data;
    EXPECT_EQ(CountOf(content, "<01> Tj"), 2);
    EXPECT_EQ(CountOf(content, "<02> Tj"), 3);
    EXPECT_NE(content.find("/F1 12 Tf"), std::string::npos);
    EXPECT_NE(content.find("/F1 24 Tf"), std::string::npos);
    EXPECT_EQ(UnicodeMaps(pdf), (std::vector<std::vector<std::string>>{ { "0020", "0041", "0042" } }));
    EXPECT_EQ(Objects(pdf, "/FontFile2").size(), 1u);
}

TEST(PdfText, SizesOfAType3FontAreInstancesOfTheirOwn)
{
    PdfReading pdf(Document([&](PdfDraw& w) {
        Text(w, 100, 200, u"A", Cubic());
        Text(w, 100, 400, u"A", Cubic(200));
        Text(w, 100, 600, u"A", Cubic());
    }));
    const std::string& content = pdf.Object(1).data;
    EXPECT_EQ(CountOf(content, "/F1 12 Tf"), 2);
    EXPECT_EQ(CountOf(content, "/F2 24 Tf"), 1);
    EXPECT_EQ(Objects(pdf, "/Subtype /Type3").size(), 2u);
}

TEST(PdfText, UnderlinedTextSharesTheInstanceAndTheDrawingLayerDrawsItsLine)
{
    PdfReading pdf(Document([&](PdfDraw& w) {
        w.DrawText(100, 200, "Hi", Cubic(), Black());
        w.DrawText(100, 400, "Hi", Cubic().Underline(), Black());
    }));
    const std::string& content = pdf.Object(1).data;
    EXPECT_EQ(CountOf(content, "/F1 12 Tf"), 1) << content;
    EXPECT_EQ(CountOf(content, "/F2"), 0) << content;
    EXPECT_EQ(CountOf(content, " l S\n"), 1) << content; // the underline
    EXPECT_EQ(UnicodeMaps(pdf), (std::vector<std::vector<std::string>>{ { "0020", "0048", "0069" } }));
}

TEST(PdfText, The241stCharacterStartsASecondInstance)
{
    std::u16string many;
    for(char16_t c = 0x100; c < 0x100 + 241; c++)
        many += c;
    PdfReading pdf(Document([&](PdfDraw& w) { Text(w, 100, 200, many, Sans()); }));
    const std::string& content = pdf.Object(1).data;
    EXPECT_NE(content.find("<f0> Tj\n"), std::string::npos);
    size_t second = content.find("/F2 12 Tf\n");
    ASSERT_NE(second, std::string::npos);
    size_t line = second + 10;
    std::string first_of_f2 = content.substr(line, content.find('\n', line) - line);
    EXPECT_EQ(first_of_f2.substr(first_of_f2.size() - 11), " Td <01> Tj") << first_of_f2;
    std::vector<std::vector<std::string>> maps = UnicodeMaps(pdf);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].size(), 241u);
    EXPECT_EQ(maps[1], (std::vector<std::string>{ "0020", "01f0" }));
}

TEST(PdfText, MissingStylesAreImitated)
{
    int x = 100, y = 200;
    struct Case {
        const char* what;
        Font font;
        int angle;
        std::vector<int> passes; // offsets in dots of the passes
        std::string matrix;      // the a b c d of " Tm", empty for " Td"
    } cases[] = {
        { "bold at 100", Latin(100).Bold(), 0, { 0, 3 }, "" },
        { "bold at 29", Latin(29).Bold(), 0, { 0 }, "" },
        { "bold at 300", Latin(300).Bold(), 0, { 0, 5, 10 }, "" },
        { "bold file", Sans(100).Bold(), 0, { 0 }, "" },
        { "bold of a font not embedded", Cubic(100).Bold(), 0, { 0 }, "" },
        { "italic", Latin(100).Italic(), 0, { 0 }, "1 0 0.165 1 " },
        { "a quarter turn", Sans(100), 900, { 0 }, "0 1 -1 0 " },
    };
    for(const Case& c : cases) {
        std::string content = PageContent([&](PdfDraw& w) { Text(w, x, y, u"A", c.font, c.angle); });
        int ascent = c.font.GetMetrics().ascent;
        EXPECT_EQ(CountOf(content, "BT "), int(c.passes.size())) << c.what;
        if(c.matrix.empty()) {
            std::vector<std::string> starts;
            for(int offset : c.passes)
                starts.push_back(D(0.12 * (x + offset)));
            EXPECT_EQ(PassStarts(content), starts) << c.what;
            continue;
        }
        double sin = c.angle ? 1 : 0, cos = c.angle ? 0 : 1;
        std::string tx = D(0.12 * (x + RoundToInt(ascent * sin))), ty = D(0.12 * (6000 - y - RoundToInt(ascent * cos)));
        EXPECT_NE(content.find(c.matrix + tx + " " + ty + " Tm <01> Tj\n"), std::string::npos) << c.what << content;
    }
}

TEST(PdfText, HeightsAndAdvances)
{
    const int dx[] = { 500, 70 };
    const int dx59[] = { 59, 70 };
    struct Case {
        const char* what;
        Font font;
        const int* dx;
        std::string size; // of " Tf"
        int advance;      // from A to B, in dots
    } cases[] = {
        { "height 0 is 100", Sans(0), nullptr, "12", Sans(100).GetCharWidth('A') },
        { "a negative height counts as positive", Sans(-200), nullptr, "24", Sans(200).GetCharWidth('A') },
        { "advances given", Sans(100), dx, "12", 500 },
        // 0.12 * 159 - 0.12 * 100 would write 7.079999999999998.
        { "a step carries no rounding noise", Sans(100), dx59, "12", 59 },
    };
    for(const Case& c : cases) {
        std::string content = PageContent([&](PdfDraw& w) { Text(w, 100, 200, u"AB", c.font, 0, c.dx); });
        EXPECT_NE(content.find("/F1 " + c.size + " Tf\n"), std::string::npos) << c.what;
        std::string second = D(0.12 * c.advance) + " 0 Td <02> Tj";
        EXPECT_NE(content.find(second), std::string::npos) << c.what << ": " << content;
    }
    EXPECT_EQ(PageContent([&](PdfDraw& w) { Text(w, 100, 200, u"", Sans()); }), "");
}

TEST(PdfText, SubsetNamesStayUniqueBeyondTwentySixInstances)
{
    std::u16string many;
    for(char16_t c = 0x100; c < 0x100 + 27 * 240; c++)
        many += c;
    PdfReading pdf(Document([&](PdfDraw& w) { Text(w, 100, 200, many, Sans(20)); }));
    std::set<std::string> names;
    std::regex base_font("/BaseFont /([A-Z]{6})\\+DejaVuSans\n");
    std::smatch m;
    for(const PdfObjectText* o : Objects(pdf, "/Subtype /TrueType"))
        if(std::regex_search(o->dict, m, base_font))
            names.insert(m[1].str());
    EXPECT_EQ(names.size(), 27u);
    EXPECT_TRUE(names.count("AAAAAA") && names.count("BAAAAA") && names.count("ABAAAA"));
}

// A name holds no space, parenthesis or "#" as it is: such bytes go as "#" and two hexadecimal
// digits.
TEST(PdfText, FontNamesEscapeWhatANameCannotHold)
{
    PdfReading pdf(Document([&](PdfDraw& w) { Text(w, 100, 200, u"A", Face("Qor Slant", 100)); }));
    std::vector<const PdfObjectText*> fonts = Objects(pdf, "/Subtype /TrueType");
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_TRUE(std::regex_search(fonts[0]->dict, std::regex("/BaseFont /[A-Z]{6}\\+Qor#20Slant#28Book#29\n")))
        << fonts[0]->dict;
}

struct Written {
    const char* what;
    Font font;
    std::u16string text;
    const char* type; // as pdffonts lists it
    const char* file; // of the test fonts, for a TrueType font
};

// One font per line: what pdffonts, pdftotext, qpdf and fontTools read back.
TEST(PdfText, ToolsReadBackFontsAndText)
{
    Written fonts[] = {
        { "embedded", Sans(), u"Sphinx of black quartz", "TrueType", "DejaVuSans.ttf" },
        { "embedded bold", Sans().Bold(), u"judge my vow", "TrueType", "DejaVuSans-Bold.ttf" },
        { "imitated italic", Latin().Italic(), u"\u00C9t\u00E9 na\u00EFf", "TrueType", "QorLatin.ttf" },
        { "second face of a collection", Pair(), u"Pack my box", "TrueType", "QorPair.ttc#1" },
        { "PostScript outlines", Cubic(), u"with five dozen", "Type 3", nullptr },
        { "no file", Missing(), u"quiz", "Type 3", nullptr },
        { "subset fails", BrokenA(), u"A dozen", "Type 3", nullptr },
    };
    auto draw = [&](PdfDraw& w) {
        int y = 200;
        for(const Written& f : fonts) {
            Text(w, 200, y, f.text, f.font);
            y += 200;
        }
    };
    String document = Document(draw);
    EXPECT_EQ(QpdfProblems(Document(draw, true)), "") << "PDF/A";
    ASSERT_FALSE(document.IsEmpty());
    EXPECT_EQ(QpdfProblems(document), "");
    TempFolder folder;
    std::string path = folder.Path("text.pdf");
    WriteFile(path, document);

    ToolRun listed = RunTool("pdffonts " + path);
    ASSERT_EQ(listed.status, 0) << listed.output;
    std::vector<std::string> lines;
    for(size_t at = 0, end; (end = listed.output.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(listed.output.substr(at, end - at));
    ASSERT_EQ(lines.size(), 2 + std::size(fonts)) << listed.output;
    for(size_t i = 0; i < std::size(fonts); i++) {
        const std::string& line = lines[2 + i];
        EXPECT_NE(line.find(fonts[i].type), std::string::npos) << fonts[i].what << ": " << line;
        std::string embedded = fonts[i].file ? "yes yes yes" : "yes no  yes"; // emb sub uni
        EXPECT_NE(line.find(embedded), std::string::npos) << fonts[i].what << ": " << line;
    }

    ToolRun text = RunTool("pdftotext -layout " + path + " -");
    ASSERT_EQ(text.status, 0) << text.output;
    for(const Written& f : fonts) {
        std::string utf8;
        for(char16_t c : f.text) // the texts keep to two-byte UTF-8
            utf8 += c < 0x80 ? std::string(1, char(c)) : std::string{ char(0xC0 | c >> 6), char(0x80 | (c & 63)) };
        EXPECT_NE(text.output.find(utf8), std::string::npos) << f.what << ": " << text.output;
    }

    PdfReading pdf(document);
    std::vector<const PdfObjectText*> files = Objects(pdf, "/Length1");
    std::vector<const PdfObjectText*> subsets;
    for(const PdfObjectText* o : files)
        if(o->data.compare(0, 4, std::string("\0\1\0\0", 4)) == 0)
            subsets.push_back(o);
    ASSERT_EQ(subsets.size(), 4u);
    std::vector<std::vector<std::string>> maps = UnicodeMaps(pdf);
    for(size_t i = 0; i < subsets.size(); i++) {
        std::u16string chars;
        for(const std::string& hex : maps[i])
            chars += char16_t(std::stoi(hex, nullptr, 16));
        ToolRun check = FontToolsCheck(subsets[i]->data, TestFontFolder() + "/" + fonts[i].file, 0, chars);
        EXPECT_EQ(check.status, 0) << fonts[i].what << ": " << check.output;
    }
}

TEST(PdfText, EmbeddedGlyphsRender)
{
    // An H an inch high at an inch from the corner; at 72 pixels per inch its stems cover pixels 72 to 144 down.
    String document = Document([&](PdfDraw& w) { Text(w, 600, 600, u"HH", Sans(600)); });
    RenderedPage page = RenderFirstPage(document);
    ASSERT_GT(page.width, 300);
    int dark_in_text = 0, dark_elsewhere = 0;
    for(int y = 0; y < page.height; y++)
        for(int x = 0; x < page.width; x++)
            if(page.Pixel(x, y) == 0)
                (y >= 72 && y < 160 && x >= 72 && x < 260 ? dark_in_text : dark_elsewhere)++;
    EXPECT_GT(dark_in_text, 500);
    EXPECT_EQ(dark_elsewhere, 0);
}

// A stand-in for the glyph renderer of the window system: every glyph a black box filling its bitmap.
Image BlackBox(int cx, int, Font, int, int, int cy)
{
    PixelBuffer b(cx, cy);
    FillPixels(b.Begin(), MakeRGBA(0, 0, 0, 255), int(b.GetLength()));
    return Image(std::move(b));
}

TEST(PdfText, GlyphBitmapsHoldEveryRow)
{
    auto* renderer = GlyphToImageHook;
    struct Case {
        const char* what;
        Image (*hook)(int, int, Font, int, int, int);
        Font font;
        int ch;
        int fill;    // every byte of the rows; -1: the glyph's own ink, black and white bytes
        bool within; // the glyph's ink within the line: the bitmap one line high
    } cases[] = {
        { "black boxes", BlackBox, Cubic(100), 'M', 0x00, true },
        { "tall glyphs come in bands", BlackBox, Cubic(600), 'W', 0x00, true },
        // No window system here: FreeType draws the glyph.
        { "no window system", nullptr, Cubic(100), 'M', -1, true },
        // Drawn from a replacement face shrunk into a line one pixel high.
        { "a font without a file", BlackBox, Missing(100), 'M', 0x00, false },
    };
    for(const Case& c : cases) {
        SetGlyphToImageHook(c.hook);
        GlyphBitmap g = RenderGlyphBitmap(c.font, c.ch);
        SetGlyphToImageHook(renderer);
        EXPECT_EQ(g.cx, c.font.GetCharWidth(c.ch)) << c.what; // no negative bearings in these glyphs
        if(c.within)
            EXPECT_EQ(g.cy, c.font.GetMetrics().height) << c.what;
        else
            EXPECT_GT(g.cy, c.font.GetMetrics().height) << c.what;
        EXPECT_EQ(g.x0, 0) << c.what;
        ASSERT_EQ(g.data.GetLength(), g.cy * ((g.cx + 7) / 8)) << c.what;
        int row = (g.cx + 7) / 8, wrong = 0, black = 0, white = 0;
        for(int y = 0; y < g.cy; y++)
            for(int i = 0; i < g.cx / 8; i++) { // whole bytes: the padding bits are not the glyph's
                int b = byte(g.data[y * row + i]);
                wrong += c.fill >= 0 && b != c.fill;
                black += b == 0x00;
                white += b == 0xFF;
            }
        EXPECT_EQ(wrong, 0) << c.what;
        if(c.fill < 0) {
            EXPECT_GT(black, 0) << c.what;
            EXPECT_GT(white, black) << c.what;
        }
    }
}

TEST(PdfText, Type3GlyphsKeepTheirDrawnSize)
{
    auto* renderer = GlyphToImageHook;
    SetGlyphToImageHook(BlackBox);
    // One glyph a line of the font high at an inch from the top; at 72 pixels per inch a dot is 0.12 pixels.
    Font font = Cubic(600);
    String document = Document([&](PdfDraw& w) { Text(w, 600, 600, u"M", font); });
    SetGlyphToImageHook(renderer);
    RenderedPage page = RenderFirstPage(document);
    int top = -1, bottom = -1, left = -1, right = -1;
    for(int y = 0; y < page.height; y++)
        for(int x = 0; x < page.width; x++)
            if(page.Pixel(x, y) == 0) {
                top = top < 0 ? y : top;
                bottom = y;
                left = left < 0 || x < left ? x : left;
                right = std::max(right, x);
            }
    const FontMetrics& m = font.GetMetrics();
    EXPECT_NEAR(top, 72, 1);
    EXPECT_NEAR(bottom - top + 1, 0.12 * m.height, 1.5);
    EXPECT_NEAR(left, 72, 1);
    EXPECT_NEAR(right - left + 1, 0.12 * font.GetCharWidth('M'), 1.5);
}

} // namespace

namespace {

// A dictionary holds each key once; a Type 3 font names its range of codes (the space and
// the two letters) a single time.
TEST(PdfText, Type3FontsNameEachKeyOnce)
{
    PdfReading pdf(Document([&](PdfDraw& w) { Text(w, 100, 200, u"AB", Cubic()); }));
    std::vector<const PdfObjectText*> fonts = Objects(pdf, "/Subtype /Type3");
    ASSERT_EQ(fonts.size(), 1u);
    for(const char* key : { "/FirstChar ", "/LastChar ", "/Widths ", "/ToUnicode ", "/Resources " })
        EXPECT_EQ(CountOf(fonts[0]->dict + fonts[0]->data, key), 1) << key << " in " << fonts[0]->dict;
    EXPECT_TRUE(Has(fonts[0]->dict + fonts[0]->data, "/FirstChar 0\n/LastChar 2\n"));
}

} // namespace

// A character beyond U+FFFF takes one code whose ToUnicode entry is its pair, so that readers get the
// character back; its glyph is the box the font draws for it.
// The text pdftotext reads from the document, without blanks: readers may put spaces where a glyph is narrower
// than the advance the text was laid out with.
std::string TextReadBack(const String& document, const char* name)
{
    TempFolder folder;
    std::string path = folder.Path(name);
    WriteFile(path, document);
    ToolRun read = RunTool("pdftotext -raw " + path + " -");
    EXPECT_EQ(read.status, 0) << read.output;
    std::string shown;
    for(char c : read.output)
        if(c != ' ')
            shown += c;
    return shown;
}

TEST(PdfText, CharactersBeyondTheBasicPlaneReadBackWhole)
{
    const std::u16string text = u"a\U0001F600b \U00010000\U0010FFFF\U0001D11E\U0001F600";
    for(Font font : { Sans(), Cubic() }) {
        SCOPED_TRACE(font == Sans() ? "TrueType" : "Type 3");
        String document = Document([&](PdfDraw& w) { Text(w, 200, 200, text, font); });
        EXPECT_EQ(QpdfProblems(document), "");
        PdfReading pdf(document);
        std::vector<const PdfObjectText*> maps = Objects(pdf, "begincmap");
        ASSERT_EQ(maps.size(), 1u);
        const std::string& map = maps[0]->data;
        // One code for each distinct character after the instance's space: a, 😀, b, space, U+10000,
        // U+10FFFF, U+1D11E.
        EXPECT_NE(map.find("1 beginbfrange\n<00> <07>"), std::string::npos) << map;
        for(const char* pair : { "<d83dde00>", "<d800dc00>", "<dbffdfff>", "<d834dd1e>" })
            EXPECT_NE(map.find(pair), std::string::npos) << pair;
        // Readers show the noncharacter U+10FFFF as U+FFFD.
        std::string shown = TextReadBack(document, "pairs.pdf");
        EXPECT_NE(shown.find("a\xF0\x9F\x98\x80"
                             "b\xF0\x90\x80\x80\xEF\xBF\xBD\xF0\x9D\x84\x9E\xF0\x9F\x98\x80"),
                  std::string::npos)
            << shown;
    }
}

// Text drawn through the drawing layer: each character in the face that has it, a character beyond U+FFFF embedded
// as its own glyph, and an invalid byte as one box; the text read back gives them all.
TEST(PdfText, DrawnTextTakesEachCharacterFromTheFaceThatHasIt)
{
    String document = Document([&](PdfDraw& w) {
        w.DrawText(200, 200, WString((const wchar16*)u"\u00E9 \U0001F600 end", 8), Sans(), Black());
        w.DrawText(200, 400, WString((const wchar16*)u"a\u4E2Db \U00010000", 6), Sans(), Black());
        w.DrawText(200, 600, String("n\xe9.txt"), Sans(), Black());
    });
    EXPECT_EQ(QpdfProblems(document), "");
    std::string shown = TextReadBack(document, "faces.pdf");
    for(const char* line : { "\xC3\xA9\xF0\x9F\x98\x80"
                             "end\n",
                             "a\xE4\xB8\xAD"
                             "b\xF0\x90\x80\x80\n",
                             "n\xE2\x96\xA1.txt\n" })
        EXPECT_NE(shown.find(line), std::string::npos) << line << " in " << shown;

    TempFolder folder;
    std::string path = folder.Path("faces.pdf");
    WriteFile(path, document);
    ToolRun listed = RunTool("pdffonts " + path);
    ASSERT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("QorHan"), std::string::npos) << "the face fontconfig offers for U+4E2D\n"
                                                               << listed.output;
    EXPECT_NE(listed.output.find("QorAstral"), std::string::npos) << "the face fontconfig offers for U+10000\n"
                                                                  << listed.output;

    // The subset of DejaVu Sans holds the outline of U+1F600 under its code, not the box of a lone unit.
    PdfReading pdf(document);
    std::vector<const PdfObjectText*> maps = Objects(pdf, "begincmap");
    ASSERT_FALSE(maps.empty());
    std::regex entry("<([0-9a-f]{4,8})>\n");
    int code = -1, k = 0;
    for(std::sregex_iterator i(maps[0]->data.begin() + maps[0]->data.find("[\n"), maps[0]->data.end(), entry), end;
        i != end; ++i, k++)
        if((*i)[1].str() == "d83dde00")
            code = k;
    ASSERT_GE(code, 0) << maps[0]->data;
    const PdfObjectText* subset = nullptr;
    for(const PdfObjectText* o : Objects(pdf, "/Length1"))
        if(!subset && o->data.compare(0, 4, std::string("\0\1\0\0", 4)) == 0)
            subset = o;
    ASSERT_TRUE(subset);
    TTFReader ttf;
    ASSERT_TRUE(ttf.Open(String(subset->data.data(), int(subset->data.size())), true));
    int glyph = ttf.GetGlyph(code);
    ASSERT_NE(glyph, 0);
    EXPECT_GT(ttf.glyphInfo[glyph].size, 0) << "an outline";
}

// A replacement face whose declared line is far taller than its glyphs (Qor Tall, 1.6 times
// DejaVu's) draws them on paper at one height for its block, as large as it draws them itself
// at that height, and no larger than the text's line holds: U+0E01 is DejaVu's H, U+0E03 its
// Å under other names.
TEST(PdfText, ReplacementGlyphsAsLargeAsTheLineHolds)
{
    // The font an inch high, an inch from the top; 72 pixels per inch.
    Font latin = Latin(600);
    GlyphMetrics m = GetGlyphMetrics(latin.Resolved(), 0x0E01);
    ASSERT_TRUE(m.IsReplaced());
    EXPECT_EQ(GetGlyphMetrics(latin.Resolved(), 0x0E03).right_bearing, m.right_bearing) << "one height for the block";
    String document = Document([&](PdfDraw& w) {
        w.DrawText(600, 600, WString((const wchar16*)u"\u0E01", 1), latin, Black());
        w.DrawText(2400, 600, WString((const wchar16*)u"\u0E03", 1), latin, Black());
        w.DrawText(4200, 600, WString((const wchar16*)u"H", 1), Face("Qor Tall", m.right_bearing), Black());
        w.DrawText(5400, 600, WString((const wchar16*)u"\u0E02", 1), latin, Black());
    });
    RenderedPage page = RenderFirstPage(document);
    ASSERT_GT(page.width, 500);
    auto ink = [&](int from, int to) {
        Rect box(0, 0, 0, 0);
        for(int y = 0; y < page.height; y++)
            for(int x = from; x < to; x++)
                if(page.Pixel(x, y) == 0)
                    box = box.IsEmpty() ? Rect(x, y, x + 1, y + 1)
                                        : Rect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                               std::max(box.bottom, y + 1));
        return box;
    };
    Rect replaced = ink(0, 216), tall = ink(216, 432), own = ink(432, 640), deep = ink(640, page.width);
    ASSERT_FALSE(own.IsEmpty());
    EXPECT_NEAR(replaced.Height(), own.Height(), 1) << "as the face draws it";
    EXPECT_NEAR(replaced.Width(), own.Width(), 1);
    // The line: from the top of the text cell to its bottom, ascent plus descent.
    int line_top = 72, line_bottom = 72 + (latin.GetAscent() + latin.GetDescent()) * 72 / 600;
    EXPECT_GE(tall.top, line_top - 1) << "above the line";
    EXPECT_LE(tall.bottom, line_bottom + 1) << "below the line";
    EXPECT_LE(deep.bottom, line_bottom + 1) << "below the line";
    // Shrunk no more than it must: the Å reaches the top of the line or the g its foot.
    EXPECT_TRUE(tall.top <= line_top + 2 || deep.bottom >= line_bottom - 2)
        << ::testing::PrintToString(tall) << ", " << ::testing::PrintToString(deep) << " in " << line_top << " to "
        << line_bottom;
}

// Characters no face has (Javanese here) show the white square on paper, beside a TrueType font and a Type 3
// font alike, and the text read back keeps them, not the square.
TEST(PdfText, CharactersNoFaceHasReadBackAsThemselves)
{
    const WString text((const wchar16*)u"a\uA9B2\uA98Fb", 4);
    for(Font font : { Sans(), Cubic() }) {
        SCOPED_TRACE(font == Sans() ? "TrueType" : "Type 3");
        ASSERT_EQ(GetGlyphMetrics(font.Resolved(), 0xA9B2).left_bearing, GlyphMetrics::NO_FALLBACK) << "a face has U+A9B2";
        String document = Document([&](PdfDraw& w) { w.DrawText(200, 200, text, font, Black()); });
        EXPECT_EQ(QpdfProblems(document), "");
        std::string shown = TextReadBack(document, "missing.pdf");
        EXPECT_NE(shown.find("a\xEA\xA6\xB2\xEA\xA6\x8F"
                             "b"),
                  std::string::npos)
            << shown;
        if(font != Sans())
            continue;
        // Drawn as the square: the same ink as the square drawn itself.
        String squares = Document([&](PdfDraw& w) {
            w.DrawText(200, 200, WString((const wchar16*)u"a\u25A1\u25A1b", 4), font, Black());
        });
        RenderedPage drawn = RenderFirstPage(document), square = RenderFirstPage(squares);
        ASSERT_GT(drawn.width, 0);
        EXPECT_TRUE(drawn.rgb == square.rgb) << "drawn as the white square";
    }
}
