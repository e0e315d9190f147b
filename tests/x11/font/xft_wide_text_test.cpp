// Text beyond Latin through Xft, checked by its pixels: a character beyond U+FFFF drawn as
// one glyph, scripts drawn from the face fontconfig offers, an invalid byte as one box.

// First: GoogleTest before the X headers, whose macros clash with its names.
#include "tests/support/x11/gui_test.h"

#include "ctrl/x11/image/image_draw.h"
#include "draw/font/font_backend.h"
#include "draw/font/font_metrics.h"
#include "draw/text/text.h"
#include "draw/text/text_chars.h"
#include "foundation/charset.h"
#include "tests/support/printers.h"
#include "tests/support/x11/image_pixels.h"

namespace Qor {
namespace {

using test::InkBox;

constexpr int BOX = 0x25A1;

class XftWideText : public QorTest::GuiTest {
protected:
    static Image Draw(Size size, int x, int y, const WString& text, Font font)
    {
        ImageDraw w(size);
        w.DrawRect(0, 0, size.cx, size.cy, White());
        w.DrawText(x, y, text, font, Black());
        return w.GetImage();
    }
    static WString Chars(std::initializer_list<int> chars)
    {
        WString s;
        wchar16 units[2];
        for(int c : chars)
            s.Append(units, TextCharUnits(c, units));
        return s;
    }
    // FreeType's own answer, with the Xft hooks stepped aside.
    static GlyphMetrics FreeTypeGlyph(Font font, int ch)
    {
        GlyphMetrics (*saved)(Font, int) = GlyphMetricsHook;
        GlyphMetricsHook = nullptr;
        GlyphMetrics g = GetGlyphMetricsSys(font.Resolved(), ch);
        GlyphMetricsHook = saved;
        return g;
    }
};

// 😀 in the standard face is its own glyph: measured at FreeType's advance, drawn as one
// glyph that is not the box, and the caret-relevant text width counts it once.
TEST_F(XftWideText, CharacterBeyondFfffIsOneGlyphOfTheFace)
{
    Font sans(Font::SANSSERIF, 40);
    GlyphMetrics ft = FreeTypeGlyph(sans, 0x1F600);
    ASSERT_TRUE(ft.IsPresent()) << "DejaVu Sans (fonts-dejavu-core) has U+1F600";
    int advance = sans.GetCharWidth(0x1F600);
    EXPECT_NEAR(advance, ft.advance, 1);
    EXPECT_EQ(GetTextSize(Chars({ 'x', 0x1F600, 'x' }), sans).cx, 2 * sans.GetCharWidth('x') + advance);

    Image face = Draw(Size(200, 60), 10, 5, Chars({ 0x1F600 }), sans);
    Image box = Draw(Size(200, 60), 10, 5, Chars({ BOX }), sans);
    Rect ink = InkBox(face);
    ASSERT_FALSE(ink.IsEmpty()) << "nothing drawn";
    EXPECT_FALSE(face == box) << "drawn as the box";
    EXPECT_LE(ink.right, 10 + advance + 2) << "one glyph wide, not two boxes";

    // The x after it stands one advance on, drawn with the run.
    int wx = sans.GetCharWidth('x');
    Image run = Draw(Size(200, 60), 10, 5, Chars({ 'x', 0x1F600, 'x' }), sans);
    Image alone = Draw(Size(200, 60), 10 + wx + advance, 5, Chars({ 'x' }), sans);
    Rect last = InkBox(run, Rect(10 + wx + advance, 0, 200, 60));
    EXPECT_EQ(last, InkBox(alone));
}

// Characters whose face is found only by asking fontconfig: drawn in that face, as wide as
// it says, not as boxes. The packages are in tools/install-deps.sh.
TEST_F(XftWideText, ScriptsFromTheFaceFontconfigOffers)
{
    struct Case {
        int ch;
        const char* family; // the start of the family name
        const char* package;
    } cases[] = {
        { 0x4E2D, "WenQuanYi Micro Hei", "fonts-wqy-microhei" },
        { 0x0915, "Lohit Devanagari", "fonts-lohit-deva" },
        { 0x0B95, "Lohit Tamil", "fonts-lohit-taml" },
        { 0x0E01, "Garuda", "fonts-tlwg-garuda-ttf" },
    };
    Font sans = Font(Font::SANSSERIF, 40).Resolved();
    for(const Case& c : cases) {
        SCOPED_TRACE(c.family);
        String offered = FindFamilyForChar(sans, c.ch);
        ASSERT_TRUE(!offered.IsVoid() && offered.StartsWith(c.family))
            << "no font of the system has U+" << std::hex << c.ch << ": install " << c.package
            << " (tools/install-deps.sh)";
        GlyphMetrics m = GetGlyphMetrics(sans, c.ch);
        ASSERT_TRUE(m.IsReplaced()) << "a face stands in";
        Font r = Font(sans).Face(m.left_bearing).Height(m.right_bearing);
        EXPECT_EQ(r.GetFaceName(), offered);
        GlyphMetrics ft = FreeTypeGlyph(r, c.ch);
        ASSERT_TRUE(ft.IsPresent());
        EXPECT_NEAR(sans.GetCharWidth(c.ch), ft.advance, 1);

        Image text = Draw(Size(120, 70), 10, 5, Chars({ c.ch }), sans);
        Image box = Draw(Size(120, 70), 10, 5, Chars({ BOX }), sans);
        EXPECT_FALSE(InkBox(text).IsEmpty());
        EXPECT_FALSE(text == box) << "drawn as the box";
        // The same pixels as the character drawn in the offered face on the same baseline.
        Image direct = Draw(Size(120, 70), 10, 5 + sans.GetAscent() - r.GetAscent(), Chars({ c.ch }), r);
        EXPECT_TRUE(text == direct);
    }
}

// A Latin-1 file name on a UTF-8 system: the invalid byte is one box, the rest of the name
// is drawn as it is.
TEST_F(XftWideText, InvalidByteIsOneBoxAndTheRestStays)
{
    Font sans(Font::SANSSERIF, 24);
    for(const char* name : { "n\xe9.txt", "\xe9-latin1.txt" }) {
        SCOPED_TRACE(name);
        WString decoded = DecodeUtf8(name);
        // What the user should see: the box in place of the byte.
        String shown = String(name);
        int at = shown.Find('\xe9');
        WString want = DecodeUtf8(shown.Left(at)) + Chars({ BOX }) + DecodeUtf8(shown.Mid(at + 1));
        Image drawn = Draw(Size(260, 40), 5, 5, decoded, sans);
        Image wanted = Draw(Size(260, 40), 5, 5, want, sans);
        EXPECT_TRUE(drawn == wanted);
        EXPECT_EQ(GetTextSize(decoded, sans).cx, GetTextSize(want, sans).cx);
        EXPECT_EQ(EncodeUtf8(decoded), shown) << "the text keeps its bytes";
    }
}

} // namespace
} // namespace Qor
