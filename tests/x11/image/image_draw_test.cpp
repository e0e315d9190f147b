// ImageDraw: drawing read back as an Image, with and without its alpha plane, and the
// image drawing hooks of the drawing layer.

// First: GoogleTest before the X headers, whose macros clash with its names.
#include "tests/support/x11/gui_test.h"

#include "ctrl/x11/image/image_draw.h"
#include "draw/image_ops/image_parts.h"
#include "draw/target/image_any_draw.h"
#include "tests/support/x11/image_pixels.h"

namespace Qor {
namespace {

using test::Near;

// Draws known rectangles and text into off-screen targets, reads them back as images and compares
// size, kind and premultiplied pixels. The fixture adds nothing to GuiTest. Tests on it draw
// through the real drawing layer, while the two plain tests hand made-up X structures and masks
// straight to the pixel format helpers. An ImageDraw reads back opaque until GetAlphaDraw is first
// called; from then on its alpha comes from the greys drawn in that plane, so any opaque reading
// has to come first.
class ImageDrawTest : public QorTest::GuiTest {};

TEST_F(ImageDrawTest, WithoutAlphaThePixelsAreOpaque)
{
    ImageDraw w(30, 20);
    w.DrawRect(0, 0, 30, 20, Color(10, 20, 30));
    w.DrawRect(5, 5, 10, 5, Color(250, 128, 0));
    Image img = w.GetImage();
    ASSERT_EQ(img.GetSize(), Size(30, 20));
    EXPECT_EQ(img.GetKind(), IMAGE_OPAQUE);
    EXPECT_TRUE(Near(img[0][0], MakeRGBA(10, 20, 30, 255), 0));
    // The row comes first: [7][9] is x 9, y 7, inside the rectangle spanning x 5 to 14 and y 5 to
    // 9. [10][9] is the first row below it.
    EXPECT_TRUE(Near(img[7][9], MakeRGBA(250, 128, 0, 255), 0));
    EXPECT_TRUE(Near(img[10][9], MakeRGBA(10, 20, 30, 255), 0));
}

TEST_F(ImageDrawTest, AlphaPlaneGreysBecomeAlpha)
{
    ImageDraw w(20, 10);
    w.DrawRect(0, 0, 20, 10, Color(200, 100, 50));
    Draw& alpha = w.GetAlphaDraw();
    alpha.DrawRect(0, 0, 5, 10, White());
    // Columns 0 to 4 are now white and 5 to 9 mid grey, while 10 to 19 stay untouched, which gives
    // the three alpha cases read below.
    alpha.DrawRect(5, 0, 5, 10, Color(128, 128, 128));
    Image img = w.GetImage();
    EXPECT_EQ(img.GetKind(), IMAGE_ALPHA);
    EXPECT_TRUE(Near(img[3][2], MakeRGBA(200, 100, 50, 255), 0));
    // Premultiplied by 128 / 255.
    EXPECT_TRUE(Near(img[3][7], MakeRGBA(100, 50, 25, 128), 1));
    EXPECT_TRUE(Near(img[3][15], RGBA{}, 0)) << "not drawn in the alpha plane: transparent";
    // A second call must hand back the same Draw with its content kept. Clearing again would turn
    // the next image transparent.
    EXPECT_EQ(&w.GetAlphaDraw(), &alpha) << "cleared once only";
    EXPECT_EQ(w.GetImage(), img);
}

TEST_F(ImageDrawTest, TextDrawnIntoTheAlphaPlane)
{
    ImageDraw w(60, 40);
    w.DrawRect(0, 0, 60, 40, Black());
    // The plane starts at zero, so white text leaves the glyph's coverage there as alpha, and the
    // solid black beneath supplies the colour.
    w.GetAlphaDraw().DrawText(5, 5, WString("W"), Font(Font::SANSSERIF, 28), White());
    Image img = w.GetImage();
    int opaque = 0, partial = 0;
    for(int y = 0; y < 40; y++)
        for(int x = 0; x < 60; x++) {
            opaque += img[y][x].a == 255;
            partial += img[y][x].a > 0 && img[y][x].a < 255;
        }
    // The bounds are loose because the exact counts depend on the installed font and its
    // rasteriser.
    EXPECT_GT(opaque, 30);
    EXPECT_GT(partial, 10) << "anti-aliased edges become partial alpha";
    EXPECT_EQ(img[0][0].a, 0);
}

TEST_F(ImageDrawTest, PartsReadAloneMatchTheCutOfTheWhole)
{
    ImageDraw w(23, 17);
    // Red follows x (at most 242) and green follows y (at most 240), so every pixel differs and a
    // part read at a wrong offset cannot match.
    for(int y = 0; y < 17; y++)
        for(int x = 0; x < 23; x++)
            w.DrawRect(x, y, 1, 1, Color(x * 11, y * 15, (x * y) & 255));
    for(bool with_alpha : { false, true }) {
        if(with_alpha)
            w.GetAlphaDraw().DrawRect(3, 2, 12, 9, Color(90, 90, 90));
        Image whole = w.GetImage();
        // In turn: the whole, an inner part, one overhanging on the left and below, the last pixel
        // with space beyond it, one wholly outside, and one of zero width.
        for(Rect r : { Rect(0, 0, 23, 17), Rect(2, 3, 9, 14), Rect(-4, 5, 6, 40), Rect(22, 16, 30, 30),
                       Rect(23, 0, 30, 5), Rect(5, 5, 5, 9) }) {
            Image part = w.GetImage(r);
            Image want = CopyImagePart(whole, r);
            ASSERT_EQ(part.GetSize(), want.GetSize()) << r.left << "," << r.top << " alpha " << with_alpha;
            EXPECT_EQ(part, want) << r.left << "," << r.top << " alpha " << with_alpha;
            EXPECT_EQ(part.GetKind(), want.GetKind()) << r.left << "," << r.top << " alpha " << with_alpha;
        }
    }
}

TEST(DirectBGRXLayout, OnlyLittleEndian32BitPixelsOfTheUsualMasks)
{
    struct Case {
        int depth, bits_per_pixel, byte_order;
        unsigned long red, green, blue;
        bool direct;
    };
    // Only the first two rows qualify. The others break the byte order, the pixel size, the masks
    // or the depth; the 16 and 8 bit depths are refused even with 32-bit pixels and the usual
    // masks.
    const Case cases[] = {
        { 24, 32, LSBFirst, 0xFF0000, 0xFF00, 0xFF, true },  { 32, 32, LSBFirst, 0xFF0000, 0xFF00, 0xFF, true },
        { 24, 32, MSBFirst, 0xFF0000, 0xFF00, 0xFF, false }, { 24, 24, LSBFirst, 0xFF0000, 0xFF00, 0xFF, false },
        { 24, 32, LSBFirst, 0xFF, 0xFF00, 0xFF0000, false }, { 16, 16, LSBFirst, 0xF800, 0x7E0, 0x1F, false },
        { 16, 32, LSBFirst, 0xFF0000, 0xFF00, 0xFF, false }, { 8, 8, LSBFirst, 0, 0, 0, false },
        { 8, 32, LSBFirst, 0xFF0000, 0xFF00, 0xFF, false },  { 30, 32, LSBFirst, 0x3FF00000, 0xFFC00, 0x3FF, false },
    };
    for(const Case& c : cases) {
        // All other members stay zero, with no display or pixel data behind them, so the check can
        // rely only on what is filled in here.
        XImage xi{};
        xi.depth = c.depth;
        xi.bits_per_pixel = c.bits_per_pixel;
        xi.byte_order = c.byte_order;
        Visual v{};
        v.red_mask = c.red;
        v.green_mask = c.green;
        v.blue_mask = c.blue;
        EXPECT_EQ(IsDirectBGRXLayout(xi, v), c.direct)
            << c.depth << " " << c.bits_per_pixel << " " << c.byte_order << " " << std::hex << c.red;
    }
}

// A channel field of any width scales to 0..255, rounded: full is 255, half is about 128.
TEST(PixelChannel, FieldsOfEveryWidth)
{
    struct Case {
        unsigned long pixel, mask;
        int value;
    };
    // For example, 0x8410 under mask 0x7E0 leaves 0x400, which is 32 of 63, and 32 * 255 / 63 =
    // 129.5 gives 130. An empty mask has no field to scale and gives 0.
    const Case cases[] = {
        { 0xFFFF, 0xF800, 255 },
        { 0xFFFF, 0x7E0, 255 },
        { 0xFFFF, 0x1F, 255 },
        { 0x7FFF, 0x7C00, 255 },
        { 0x0400, 0x7C00, 8 },
        { 0x8410, 0x7E0, 130 },
        { 0x3FF00000, 0x3FF00000, 255 },
        { 0x37300000, 0x3FF00000, 220 },
        { 0xDAC00, 0xFFC00, 218 },
        { 0x355, 0x3FF, 213 },
        { 0x12345678, 0xFF00, 0x56 },
        { 0xFFFFFFFF, 0, 0 },
        { 0x1, 0x1, 255 },
        { 0x0, 0x3FF, 0 },
    };
    for(const Case& c : cases)
        EXPECT_EQ(PixelChannel(c.pixel, c.mask), c.value) << std::hex << c.pixel << " " << c.mask;
}

TEST_F(ImageDrawTest, EmptySizesGiveEmptyImages)
{
    // X refuses a pixmap with a zero side, so one zero dimension is as special as two. Drawing
    // must still be harmless.
    for(Size sz : { Size(0, 0), Size(0, 10), Size(10, 0) }) {
        ImageDraw w(sz);
        w.DrawRect(0, 0, 5, 5, Black());
        EXPECT_TRUE(w.GetImage().IsEmpty());
    }
}

TEST_F(ImageDrawTest, DrawingLayerHooks)
{
    ASSERT_TRUE(IsImageDrawFactorySet());
    ASSERT_EQ(GlyphToImageHook, &RenderGlyphXft);
    ImageAnyDraw w(8, 6);
    w.DrawRect(0, 0, 8, 6, Color(0, 0, 255));
    w.DrawRect(2, 2, 1, 1, Color(255, 255, 0));
    Image img = w.GetImage();
    ASSERT_EQ(img.GetSize(), Size(8, 6));
    EXPECT_TRUE(Near(img[0][0], MakeRGBA(0, 0, 255, 255), 0));
    EXPECT_TRUE(Near(img[2][2], MakeRGBA(255, 255, 0, 255), 0));

    Draw* made = CreateImageDraw(Size(3, 3));
    ASSERT_NE(dynamic_cast<ImageDraw*>(made), nullptr);
    // The caller owns what CreateImageDraw returns, and frees it through the Draw base.
    delete made;
    ImageAnyDraw other(2, 2);
    EXPECT_TRUE(GetImageDrawImage(&other).IsEmpty()) << "only an ImageDraw has an image";
}

} // namespace
} // namespace Qor
