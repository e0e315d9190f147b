// Image operations: the 3 × 3 filter engine and etching, pixel transforms, copies and
// cut-outs, blending into a buffer, the host look's measurements and framed copies.

#include "draw/image_ops/image_filters.h"
#include "draw/image_ops/image_parts.h"
#include "draw/look/sys_colors.h"
#include "tests/draw/support/image_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace Qor;
using QorTest::MakeImage;
using QorTest::Opaque;
using QorTest::SolidImage;

namespace {

const RGBA CLEAR = MakeRGBA(0, 0, 0, 0);

// The image as rows of letters from the legend ('?' for other pixels).
std::vector<std::string> Picture(const Image& img, std::initializer_list<std::pair<RGBA, char>> legend)
{
    // The whole legend is searched for each pixel, so if a colour is listed twice the later letter
    // wins.
    std::vector<std::string> rows;
    for(int y = 0; y < img.GetHeight(); y++) {
        std::string row;
        for(int x = 0; x < img.GetWidth(); x++) {
            char c = '?';
            for(auto& l : legend)
                if(l.first == img[y][x])
                    c = l.second;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// Records what the filter engine hands over.
struct RecordingFilter : ImageFilter9 {
    // One entry per call, in the order of the calls, which lets the tests check the walk over the
    // image as well as the neighbours.
    std::vector<std::vector<RGBA>> calls;
    RGBA Filter(const RGBA* a, const RGBA* r, const RGBA* b) override
    {
        // Copies the nine pixels by value, so nothing depends on the engine's rows after the call.
        // Indexes 0 to 2 are the row above, 3 to 5 the pixel's own row and 6 to 8 the row below.
        calls.push_back({a[0], a[1], a[2], r[0], r[1], r[2], b[0], b[1], b[2]});
        // Handing back the centre pixel makes the output equal to the input.
        return r[1];
    }
};

} // namespace

TEST(ApplyImageFilter9, EdgesRepeatTheNearestPixel)
{
    RecordingFilter one;
    Image img = SolidImage(1, 1, Opaque(5, 6, 7));
    Image out = ApplyImageFilter9(img, one);
    ASSERT_EQ(out.GetSize(), Size(1, 1));
    ASSERT_EQ(one.calls.size(), 1u);
    // A single pixel has no neighbours, so it must stand in for all nine places.
    for(RGBA p : one.calls[0])
        EXPECT_EQ(p, Opaque(5, 6, 7));

    RecordingFilter f;
    // Each pixel carries its own coordinates as red and green, so a recorded value tells where it
    // was taken from.
    Image grid = MakeImage(3, 2, [](int x, int y) { return Opaque(x, y, 0); });
    EXPECT_EQ(ApplyImageFilter9(grid, f), grid);
    // Calls go row by row from the left, so call 0 is pixel (0, 0) and call 5 is pixel (2, 1).
    ASSERT_EQ(f.calls.size(), 6u);
    // Pixel (0, 0): above is row 0 again, the left neighbour is the pixel itself.
    EXPECT_EQ(f.calls[0][0], Opaque(0, 0, 0));
    // Above and to the right of (0, 0) the row repeats but the column moves on, which gives pixel
    // (1, 0).
    EXPECT_EQ(f.calls[0][2], Opaque(1, 0, 0));
    EXPECT_EQ(f.calls[0][6], Opaque(0, 1, 0));
    // Pixel (2, 1): below is row 1 again, the right neighbour is the pixel itself.
    EXPECT_EQ(f.calls[5][0], Opaque(1, 0, 0));
    EXPECT_EQ(f.calls[5][8], Opaque(2, 1, 0));
    RecordingFilter none;
    EXPECT_TRUE(ApplyImageFilter9(Image(), none).IsEmpty());
}

TEST(EtchImage, DarkSquareGetsAWhiteHighlight)
{
    Image img = MakeImage(5, 5, [](int x, int y) { return x < 3 && y < 3 ? Opaque(0, 0, 0) : CLEAR; });
    // Outside pixels repeat the edge, so the top row and left column see dark pixels too.
    std::vector<std::string> expected = {"gggw.", "gggw.", "gggw.", "wwww.", "....."};
    // Dark pixels turn mid-grey. A clear pixel turns white when the pixel diagonally above and to
    // its left is dark: (3, 3) looks at (2, 2), while (4, 4) looks at the clear (3, 3) and stays
    // clear.
    EXPECT_EQ(Picture(EtchImage(img), {{Opaque(128, 128, 128), 'g'}, {Opaque(255, 255, 255), 'w'}, {CLEAR, '.'}}),
              expected);
}

TEST(PixelTransforms, TableOfPixels)
{
    // Amounts count in 256ths. Contrast moves a channel away from 128: at 512, 150 becomes 128 +
    // 22 × 2 = 172, while 10 and 250 run past the range and stop at 0 and 255. The dark face turns
    // lightness over and keeps the hue: navy gains 155 in each channel. Filling keeps alpha 128
    // and premultiplies the new red, so 255 becomes 128.
    struct Case {
        const char* what;
        // A plain function pointer, so operations with a second argument are wrapped in lambdas
        // that capture nothing.
        Image (*op)(const Image&);
        RGBA in, out;
    } cases[] = {
        {"grey 0 keeps", [](const Image& i) { return GrayscaleImage(i, 0); }, Opaque(200, 100, 50), Opaque(200, 100, 50)},
        {"grey 256", [](const Image& i) { return GrayscaleImage(i, 256); }, Opaque(200, 100, 50), Opaque(124, 124, 124)},
        {"grey white", [](const Image& i) { return GrayscaleImage(i, 256); }, Opaque(255, 255, 255), Opaque(255, 255, 255)},
        {"grey 200", [](const Image& i) { return GrayscaleImage(i, 200); }, Opaque(200, 0, 0), Opaque(90, 46, 46)},
        {"dark face black", AdaptImageToDarkFace, Opaque(0, 0, 0), Opaque(255, 255, 255)},
        {"dark face navy", AdaptImageToDarkFace, Opaque(0, 0, 100), Opaque(155, 155, 255)},
        {"dark face white", AdaptImageToDarkFace, Opaque(255, 255, 255), Opaque(0, 0, 0)},
        {"dark face grey", AdaptImageToDarkFace, Opaque(128, 128, 128), Opaque(128, 128, 128)},
        {"contrast 256", [](const Image& i) { return AdjustImageContrast(i, 256); }, Opaque(10, 128, 250), Opaque(10, 128, 250)},
        {"contrast 0", [](const Image& i) { return AdjustImageContrast(i, 0); }, Opaque(10, 128, 250), Opaque(128, 128, 128)},
        {"contrast 512", [](const Image& i) { return AdjustImageContrast(i, 512); }, Opaque(10, 150, 250), Opaque(0, 172, 255)},
        {"fill", [](const Image& i) { return FillImageShape(i, Color(255, 0, 0)); }, MakeRGBA(1, 2, 3, 128), MakeRGBA(128, 0, 0, 128)},
    };
    for(const Case& c : cases) {
        // Two pixels and a hotspot at (1, 0), so that the checks cover a pixel after the first and
        // the spot being carried over.
        Image img = CopyWithHotSpots(SolidImage(2, 1, c.in), 1, 0, 0, 0);
        Image out = c.op(img);
        ASSERT_EQ(out.GetSize(), Size(2, 1)) << c.what;
        EXPECT_EQ(out[0][1], c.out) << c.what;
        EXPECT_EQ(out.GetHotSpot(), Point(1, 0)) << c.what;
    }
}

TEST(CopyImagePart, SameWholeEmptyOutsideAndClipped)
{
    Image img = MakeImage(4, 3, [](int x, int y) { return Opaque(x, y, 0); });
    Image spotted = CopyWithHotSpot(img, 2, 1);
    EXPECT_EQ(spotted.GetHotSpot(), Point(2, 1));
    // Equal although the hotspots differ: comparison goes by the pixels.
    EXPECT_EQ(spotted, img);
    // Cropping to the full area hands back the same image, serial included, instead of a copy.
    EXPECT_EQ(CropImage(img, 0, 0, 4, 3).GetSerialId(), img.GetSerialId());
    EXPECT_TRUE(CropImage(img, 10, 0, 2, 2).IsEmpty());
    EXPECT_TRUE(CropImage(img, 1, 1, -3, 2).IsEmpty());
    // Adding position and width would overflow an int here, and the result must still be empty.
    EXPECT_TRUE(CropImage(img, INT_MAX, 0, INT_MAX, 2).IsEmpty());
    // From (2, 1) a 4 × 3 image has two columns and two rows left, so the 5 × 5 request is cut to
    // 2 × 2.
    Image part = CropImage(spotted, 2, 1, 5, 5);
    ASSERT_EQ(part.GetSize(), Size(2, 2));
    EXPECT_EQ(part[0][0], Opaque(2, 1, 0));
    EXPECT_EQ(part[1][1], Opaque(3, 2, 0));
    EXPECT_EQ(part.GetHotSpot(), Point(0, 0));
}

TEST(BlendImage, NegativePositionsSkipSourceColumnsAndRows)
{
    Image src = MakeImage(4, 4, [](int x, int y) { return Opaque(x, y, 9); });
    PixelBuffer b(3, 3);
    FillPixels(b.Begin(), CLEAR, 9);
    // Two source columns and rows fall outside, so source (2, 2) lands on (0, 0). The source ends
    // after (1, 1), and the last row and column of the buffer keep their clear pixels.
    b.BlendImage(Point(-2, -2), src, Rect(0, 0, 4, 4));
    EXPECT_EQ(b[0][0], Opaque(2, 2, 9));
    EXPECT_EQ(b[1][1], Opaque(3, 3, 9));
    EXPECT_EQ(b[2][2], CLEAR);
    PixelBuffer half(1, 1);
    half[0][0] = Opaque(200, 200, 200);
    half.BlendImage(Point(0, 0), SolidImage(1, 1, MakeRGBA(50, 0, 0, 128)), Rect(0, 0, 1, 1));
    // The source is already premultiplied and is added as it is. What lies below is scaled by
    // 127/256 first: 200 gives 99 and alpha 255 gives 126.
    EXPECT_EQ(half[0][0], MakeRGBA(50 + 99, 99, 99, 128 + 126));
}

TEST(ImageFromTwoBackgrounds, AlphaFromTheRedChannels)
{
    // The same element drawn over white and over black: a transparent pixel shows the background,
    // an opaque one is the same on both, and the third is about half transparent.
    Image white = MakeImage(3, 1, [](int x, int) { return x == 0 ? Opaque(255, 255, 255) : x == 1 ? Opaque(40, 50, 60) : Opaque(191, 191, 255); });
    Image black = MakeImage(3, 1, [](int x, int) { return x == 0 ? Opaque(0, 0, 0) : x == 1 ? Opaque(40, 50, 60) : Opaque(64, 64, 128); });
    Image out = ImageFromTwoBackgrounds(white, black);
    EXPECT_EQ(out[0][0], CLEAR);
    EXPECT_EQ(out[0][1], Opaque(40, 50, 60));
    // Alpha is 255 less the difference of the reds: 255 - (191 - 64) = 128.
    EXPECT_EQ(out[0][2].a, 128);
    EXPECT_EQ(out[0][2].r, 63); // 127 straight, premultiplied
    // The colour channels differ by 3, 7 and 0, and the largest counts.
    EXPECT_EQ(GetMaxChannelDifference(Opaque(1, 9, 3), MakeRGBA(4, 2, 3, 250)), 7);
}

TEST(ImageFromTwoBackgrounds, EdgeValuesAndKinds)
{
    struct Case {
        const char* what;
        RGBA on_white, on_black, out;
        int kind;
    };
    // To trace "lighter on black": the reds 100 and 200 give alpha (200 - 100 - 1) & 255 = 99.
    // Unmultiplied, red is 200 × 255 / 99 = 515, which wraps to 3 in a byte, and premultiplied
    // again it is 1. Rounding down at both steps explains values one lower than expected, such as
    // 63 for 64.
    const Case cases[] = {
        { "transparent", Opaque(255, 255, 255), Opaque(0, 0, 0), CLEAR, IMAGE_EMPTY },
        { "opaque black", Opaque(0, 0, 0), Opaque(0, 0, 0), Opaque(0, 0, 0), IMAGE_OPAQUE },
        { "opaque colour", Opaque(40, 50, 60), Opaque(40, 50, 60), Opaque(40, 50, 60), IMAGE_OPAQUE },
        { "alpha 1", Opaque(255, 255, 255), Opaque(1, 1, 0), MakeRGBA(0, 0, 0, 1), IMAGE_ALPHA },
        { "alpha 254", Opaque(255, 255, 255), Opaque(254, 0, 128), MakeRGBA(254, 0, 127, 254), IMAGE_ALPHA },
        { "half, rounded down twice", Opaque(191, 191, 255), Opaque(64, 64, 128), MakeRGBA(63, 63, 128, 128),
          IMAGE_ALPHA },
        { "alpha 127", Opaque(128, 0, 0), Opaque(0, 9, 9), MakeRGBA(0, 8, 8, 127), IMAGE_ALPHA },
        { "alpha 126", Opaque(129, 0, 0), Opaque(0, 9, 9), MakeRGBA(0, 8, 8, 126), IMAGE_ALPHA },
        // Colours beyond their alpha overflow a byte when unmultiplied and wrap.
        { "green and blue past alpha", Opaque(191, 191, 191), Opaque(64, 200, 255), MakeRGBA(63, 71, 126, 128),
          IMAGE_ALPHA },
        { "darker on white", Opaque(10, 10, 10), Opaque(5, 5, 5), MakeRGBA(4, 4, 4, 250), IMAGE_ALPHA },
        { "lighter on black", Opaque(100, 0, 0), Opaque(200, 100, 3), MakeRGBA(1, 0, 2, 99), IMAGE_ALPHA },
    };
    for(const Case& c : cases) {
        Image out = ImageFromTwoBackgrounds(SolidImage(2, 1, c.on_white), SolidImage(2, 1, c.on_black));
        ASSERT_EQ(out.GetSize(), Size(2, 1)) << c.what;
        EXPECT_EQ(out[0][1], c.out) << c.what;
        // The kind depends on the whole image; both pixels are the same here, so one row shows one
        // kind.
        EXPECT_EQ(out.GetKind(), c.kind) << c.what;
    }
    // One clear and one opaque pixel with no partial alpha between them make a mask.
    RGBA mixed_white[] = { Opaque(255, 255, 255), Opaque(7, 7, 7) };
    RGBA mixed_black[] = { Opaque(0, 0, 0), Opaque(7, 7, 7) };
    Image mask = ImageFromTwoBackgrounds(MakeImage(2, 1, [&](int x, int) { return mixed_white[x]; }),
                                         MakeImage(2, 1, [&](int x, int) { return mixed_black[x]; }));
    EXPECT_EQ(mask.GetKind(), IMAGE_MASK);
    // Both have two pixels, so comparing pixel counts would not notice the difference: width and
    // height must each match.
    EXPECT_TRUE(ImageFromTwoBackgrounds(SolidImage(2, 1, CLEAR), SolidImage(1, 2, CLEAR)).IsEmpty()) << "sizes differ";
}

// The alpha recovered pixel by pixel and the whole image premultiplied afterwards.
Image TwoBackgroundsReference(const Image& on_white, const Image& on_black)
{
    // Takes its size from the first image alone, so both images must have the same size.
    PixelBuffer b(on_white.GetWidth(), on_white.GetHeight());
    for(int64 i = 0; i < b.GetLength(); i++) {
        RGBA w = on_white.GetPixels()[i], k = on_black.GetPixels()[i];
        // The same as 255 - (w.r - k.r), kept within a byte: equal reds give -1 & 255 = 255, and
        // white over black gives -256 & 255 = 0. If black is brighter than white, the value wraps.
        int a = (k.r - w.r - 1) & 255;
        // Alpha 0 has to be taken out first because it would divide by zero. The byte casts wrap
        // colours larger than their alpha, and the tested function has to give the same.
        b.Begin()[i] = a ? MakeRGBA((byte)(k.r * 255 / a), (byte)(k.g * 255 / a), (byte)(k.b * 255 / a), a) : CLEAR;
    }
    return Premultiply(Image(b));
}

TEST(ImageFromTwoBackgrounds, SameAsPixelByPixelOnRandomImages)
{
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 random(62);
    // Channels near each other on both backgrounds, and any values at all; in the last images
    // most pixels are opaque, the same on both, as where a theme fills an element.
    for(int spread : { 3, 40, 256 }) {
        // With 1 every pixel gets its own value on black; with 40 about one in 40 does.
        for(int differing : { 1, 40 }) {
            auto pixel = [&](int base) {
                // A spread of 3 stays within 1 of the base, while 256 reaches from 128 below it to
                // 127 above; the clamp keeps the sum a valid channel.
                auto channel = [&] { return std::clamp(base + (int)(random() % spread) - spread / 2, 0, 255); };
                return Opaque(channel(), channel(), channel());
            };
            std::vector<RGBA> white, black;
            for(int i = 0; i < 37 * 29; i++) {
                int base = random() % 256;
                white.push_back(pixel(base));
                // Repeating the white pixel just added makes the two backgrounds agree, which
                // means full alpha.
                black.push_back(random() % differing == 0 ? pixel(base) : white.back());
            }
            // The vectors hold the 37 × 29 pixels row by row, hence y * 37 + x.
            Image on_white = MakeImage(37, 29, [&](int x, int y) { return white[y * 37 + x]; });
            Image on_black = MakeImage(37, 29, [&](int x, int y) { return black[y * 37 + x]; });
            Image want = TwoBackgroundsReference(on_white, on_black);
            Image got = ImageFromTwoBackgrounds(on_white, on_black);
            EXPECT_EQ(got, want) << spread << " " << differing;
            // Compared apart from the pixels, since a kind worked out along the way could be wrong
            // while the pixels are right.
            EXPECT_EQ(got.GetKind(), want.GetKind()) << spread << " " << differing;
        }
    }
}

TEST(GetImageBorderWidth, FramesFromEitherCorner)
{
    auto framed = [](int outer_width) {
        return MakeImage(10, 10, [=](int x, int y) {
            // Distance to the nearest edge, 0 on the rim and 4 in the middle, so a pixel belongs
            // to the frame while this is below the frame's width.
            int d = std::min({x, y, 9 - x, 9 - y});
            return d < outer_width ? Opaque(0, 0, 0) : Opaque(200, 200, 200);
        });
    };
    EXPECT_EQ(GetImageBorderWidth(framed(2), 4, 10), 2);
    EXPECT_EQ(GetImageBorderWidth(framed(0), 4, 10), 0);
    // A width limit of 40 does not fit a 10 × 10 image, and the answer is 0 despite the frame.
    EXPECT_EQ(GetImageBorderWidth(framed(2), 40, 10), 0);
    // Only the far corner differs: found on its mirrored walk.
    Image far = MakeImage(10, 10, [](int x, int y) { return x == 9 && y == 9 ? Opaque(0, 0, 0) : Opaque(200, 200, 200); });
    EXPECT_EQ(GetImageBorderWidth(far, 3, 10), 1);
    // Black and 200 differ by 200 in each channel, which is over the tolerance of 10 but within
    // 255, so the corner no longer counts as a border.
    EXPECT_EQ(GetImageBorderWidth(far, 3, 255), 0);
}

TEST(ImageFrameSpec, RingsAndCorners)
{
    Image img = SolidImage(10, 10, Opaque(9, 9, 9));
    ImageFrameSpec spec(img);
    // A new spec draws all four lines in the system's shadow colour, with square corners.
    RGBA ink = SysColorShadow().ToRGBA();
    Image ring = spec.MakeImage();
    EXPECT_EQ(ring[0][0], ink);
    EXPECT_EQ(ring[9][5], ink);
    EXPECT_EQ(ring[5][9], ink);
    EXPECT_EQ(ring[1][1], Opaque(9, 9, 9));
    EXPECT_EQ(ring.GetHotSpot(), Point(0, 0));
    // The two spots mark the frame's opposite corners, here the first and the last pixel.
    EXPECT_EQ(ring.GetSecondSpot(), Point(9, 9));

    spec.ink = Color(255, 0, 0);
    // A corner of 2 cuts two pixels from the outer row and one from the next, and leaves them
    // clear.
    spec.top_left = spec.top_right = spec.bottom_left = spec.bottom_right = 2;
    spec.right = false;
    Image corners = spec.MakeImage();
    auto pic = Picture(corners, {{Opaque(255, 0, 0), 'i'}, {CLEAR, '.'}, {Opaque(9, 9, 9), 'o'}});
    EXPECT_EQ(pic[0], "..iiiiii..");
    // Without the right line its column keeps the image; the corner diagonals take the ink.
    EXPECT_EQ(pic[1], ".iooooooio");
    // The left line is still drawn, while the last column shows the image because the right line
    // is off.
    EXPECT_EQ(pic[5], "iooooooooo");
    EXPECT_EQ(pic[8], ".iooooooio");
    EXPECT_EQ(pic[9], "..iiiiii..");
    // The spots move in by the corner size, from (0, 0) to (2, 2) and from (9, 9) to (7, 7).
    EXPECT_EQ(corners.GetHotSpot(), Point(2, 2));
    EXPECT_EQ(corners.GetSecondSpot(), Point(7, 7));
    // Turns the right line on again and makes the corners square, so the spec can be used for
    // another frame.
    spec.ResetEdges();
    EXPECT_TRUE(spec.right);
    EXPECT_EQ(spec.top_left, 0);
}
