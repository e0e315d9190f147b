// ImageDraw read back from screens of 15- and 16-bit colour, of 10-bit channels and of an
// 8-bit palette, on private servers of those depths.

// First: GoogleTest before the X headers, whose macros clash with its names.
#include "tests/support/x11/gui_test.h"

#include "ctrl/x11/image/image_draw.h"
#include "draw/image_ops/image_parts.h"
#include "tests/support/x11/image_pixels.h"
#include "tests/support/x11/xvfb_server.h"

#include <iterator>
#include <memory>
#include <optional>

namespace Qor {
namespace {

using test::Near;

// Only rectangles are drawn there: the font and image caches belong to the shared display.
class ImageDrawDepth : public QorTest::GuiTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        QorTest::GuiTest::SetUp();
        if(HasFatalFailure())
            return;
        server = std::make_unique<QorTest::XvfbServer>(64, 64, GetParam());
        ::Display* own = server->Open();
        ASSERT_NE(own, nullptr);
        on.emplace(own);
        ASSERT_EQ(depth, GetParam());
    }

    void TearDown() override
    {
        on.reset();
        server.reset();
    }

    std::unique_ptr<QorTest::XvfbServer> server;
    std::optional<QorTest::DisplaySwitch> on;
};

// The largest difference a channel may come back with: 15- and 16-bit colour keep 5 bits of
// red and blue, 10-bit channels keep more than a byte; the palette holds what the server chose.
int Tolerance(int depth)
{
    switch(depth) {
    case 15:
    case 16:
        return 8;
    case 30:
        return 0;
    default:
        return 64;
    }
}

TEST_P(ImageDrawDepth, ColoursComeBackNearlyAsDrawn)
{
    int tolerance = Tolerance(GetParam());
    const Color colours[] = { White(),
                              Black(),
                              Color(255, 0, 0),
                              Color(0, 0, 255),
                              Color(0, 255, 0),
                              Color(220, 218, 213),
                              Color(242, 244, 241),
                              Color(1, 128, 254) };
    const int n = (int)std::size(colours);
    Image img;
    {
        ImageDraw w(10 * n, 10);
        for(int i = 0; i < n; i++)
            w.DrawRect(10 * i, 0, 10, 10, colours[i]);
        img = w.GetImage();
        // A part is read through the same conversion, from its own corner.
        EXPECT_EQ(w.GetImage(Rect(7, 2, 33, 9)), CopyImagePart(img, Rect(7, 2, 33, 9)));
    }
    ASSERT_EQ(img.GetSize(), Size(10 * n, 10));
    EXPECT_EQ(img.GetKind(), IMAGE_OPAQUE);
    for(int i = 0; i < n; i++) {
        Color c = colours[i];
        // The first five have channels of 0 and 255 only: a full field is full whatever its
        // width, so white stays white.
        int allowed = i < 5 && !palette_mode ? 0 : tolerance;
        EXPECT_TRUE(Near(img[5][10 * i + 5], MakeRGBA(c.GetR(), c.GetG(), c.GetB(), 255), allowed))
            << i << ": " << (int)img[5][10 * i + 5].r << " " << (int)img[5][10 * i + 5].g << " "
            << (int)img[5][10 * i + 5].b;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ImageDrawDepth, testing::Values(16, 15, 30, 8));

} // namespace
} // namespace Qor
