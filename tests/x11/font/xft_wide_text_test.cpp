// Text beyond Latin through Xft, checked by its pixels: a character beyond U+FFFF drawn as
// one glyph, scripts drawn from the face fontconfig offers as large as a GTK 2 label draws
// them, an invalid byte as one box.

// First: GoogleTest before the X headers, whose macros clash with its names.
#include "tests/support/x11/gui_test.h"

#include "ctrl/x11/image/image_draw.h"
#include "draw/font/font_backend.h"
#include "draw/font/font_metrics.h"
#include "draw/text/text.h"
#include "draw/text/text_chars.h"
#include "foundation/charset.h"
#include "tests/hostlook/gui/gtk_peer_run.h"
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

    // Rendered alone, as a page's bitmap glyph is: the same glyph, not the character's low 16 bits.
    EXPECT_EQ(RenderGlyphXft(200, 10, sans, 0x1F600, -5, 60), face);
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

// Thai, Tamil and Devanagari come from faces that declare lines far taller than their
// glyphs, Han from one a little taller than DejaVu's: drawn beside a GTK 2 label of the same
// text in the same face and pixel size, on the same server, they are about as large as far as
// the text's line holds them, and no glyph leaves the line by more than a twentieth of the
// size. A script is drawn at one size for all its letters and marks: Thai's tone marks over
// upper vowels reach 1.2 em above the baseline and Tamil's letters a third of an em below, so
// those two come out at about three quarters of GTK 2's size, which grows its line for them
// instead.
TEST_F(XftWideText, ScriptsAsLargeAsGtkDrawsThem)
{
    struct Case {
        const char* text;
        int pixels;
        double widest; // against GTK 2's width: the scripts GTK 2 shapes come out wider here
        double least;  // against GTK 2's size, as far as the line holds it
    } cases[] = {
        { "ภาษาไทย", 14, 1.3, 0.65 }, { "தமிழ்", 14, 1.3, 0.7 },   { "हिन्दी", 14, 1.3, 0.9 },
        { "中文", 14, 1.05, 0.9 },    { "Latin", 14, 1.05, 0.9 }, { "ภาษาไทย", 40, 1.3, 0.7 },
        { "தமிழ்", 40, 1.3, 0.7 },     { "हिन्दी", 40, 1.3, 0.9 },  { "中文", 40, 1.05, 0.9 },
    };
    const Size page(800, 200);
    // The same box as InkBox, on the colours read back from the peer's window.
    auto ink = [](const QorTest::Pixels& p) {
        Rect box(0, 0, 0, 0);
        for(int y = 0; y < p.cy; y++)
            for(int x = 0; x < p.cx; x++) {
                Color c = p.At(x, y);
                if(255 - (c.GetR() + c.GetG() + c.GetB()) / 3 > 64)
                    box = box.IsEmpty() ? Rect(x, y, x + 1, y + 1)
                                        : Rect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                               std::max(box.bottom, y + 1));
            }
        return box;
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pixels));
        Font font(FindFontFace("DejaVu Sans"), c.pixels);
        ASSERT_GT(font.GetFace(), 0) << "DejaVu Sans (fonts-dejavu-core)";
        const int top = 50, ascent = font.GetAscent(), descent = font.GetDescent();
        Rect ours = InkBox(Draw(page, 10, top, DecodeUtf8(c.text), font));
        ASSERT_FALSE(ours.IsEmpty());
        // A script drawn at three quarters of the size, the least a replacement face is drawn at,
        // may reach a twentieth of the size beyond the line.
        const int reach = c.pixels / 20;
        EXPECT_GE(ours.top, top - reach) << "above the line";
        EXPECT_LE(ours.bottom, top + ascent + descent + reach) << "below the line";

        QorTest::GtkPeerRun peer("label", { std::to_string(c.pixels), c.text });
        std::string line;
        ASSERT_TRUE(peer.ReadLine(line)) << "the GTK 2 peer shows no label";
        unsigned long window = 0;
        int baseline = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "window %lx %d", &window, &baseline), 2) << line;
        // Read until two readings agree: the label's last drawing may still be on its way.
        QorTest::Pixels shown, again;
        ASSERT_TRUE(QorTest::WaitFor([&] {
            again = shown;
            shown = QorTest::GrabPixels((Window)window, Rect(page));
            return shown.cx == page.cx && shown.colors == again.colors;
        })) << "the GTK 2 label does not settle";
        Rect theirs = ink(shown);
        ASSERT_FALSE(theirs.IsEmpty());
        // GTK 2's ink as far as the line holds it: the ascent above the baseline, the descent below.
        int held = std::min(baseline - theirs.top, ascent) + std::min(theirs.bottom - baseline, descent);
        double width = double(ours.Width()) / theirs.Width();
        double height = double(ours.Height()) / theirs.Height();
        std::printf("%s at %d: width %.2f, ink height %.2f of GTK 2's (%.2f of what the line holds of it)\n", c.text,
                    c.pixels, width, height, double(ours.Height()) / held);
        std::string boxes = ::testing::PrintToString(ours) + " against " + ::testing::PrintToString(theirs);
        EXPECT_GE(width, c.least) << boxes;
        EXPECT_LE(width, c.widest) << boxes;
        EXPECT_GE(ours.Height(), c.least * held) << boxes << ", baseline " << baseline;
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
