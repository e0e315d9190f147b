// Images painted on a server without RENDER, blended by the program: the same pixels as
// through RENDER on the usual server, for the controls' own images and the edge cases of
// the painting step; a two-colour cursor; and the line that says RENDER is missing.

// First: GoogleTest before the X headers, whose macros clash with its names.
#include "tests/support/x11/gui_test.h"

#include "ctrl/x11/display/x11_errors.h"
#include "ctrl/x11/image/cursor.h"
#include "ctrl/x11/image/image_draw.h"
#include "ctrl/x11/image/image_sys_data.h"
#include "draw/image/pixel_buffer.h"
#include "widgets/images/ctrls_img.h"
#include "tests/support/x11/image_pixels.h"
#include "tests/support/x11/private_server_run.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace Qor {
namespace {

using test::Near;

// Asks f for each pixel by column and row and stores the answer unchanged, so f itself must keep
// each colour channel within its alpha, as the images below do.
Image Make(int cx, int cy, std::function<RGBA(int, int)> f)
{
    PixelBuffer b(cx, cy);
    for(int y = 0; y < cy; y++)
        for(int x = 0; x < cx; x++)
            b[y][x] = f(x, y);
    return Image(b);
}

std::string Describe(RGBA p)
{
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
           std::to_string(p.a) + ")";
}

// One painting to compare on both servers. src is in the image's own coordinates and may reach
// outside it; Color() as colour keeps the image's own colours, while another value paints only its
// shape in that colour.
struct PaintCase {
    const char* what;
    Image image;
    Rect src;
    Color colour;
    // Applied to the draw before the image is painted at (6, 4).
    std::function<void(ImageDraw&)> prepare;
};

std::vector<PaintCase> Cases()
{
    Image half = Make(12, 10, [](int x, int) { return MakeRGBA(128, 0, 0, 128 + x); });
    // Alpha grows by 8 a column and green also with the row: at x = 31, y = 3 the pixel is (0,
    // 124, 248, 248), and column 0 is fully clear.
    Image ramp = Make(32, 4, [](int x, int y) { return MakeRGBA(0, 4 * x * y / 3, 8 * x, 8 * x); });
    Image opaque = Make(9, 7, [](int x, int y) { return MakeRGBA(x * 30, y * 40, 77, 255); });
    // Every third diagonal is fully clear and the rest fully opaque, so no pixel needs a partial
    // blend.
    Image mask = Make(10, 10, [](int x, int y) { return (x + y) % 3 ? MakeRGBA(0, 90, 0, 255) : RGBA{}; });
    auto none = [](ImageDraw&) {};
    return {
        { "button face", CtrlsImg::B(), Rect(CtrlsImg::B().GetSize()), Color(), none },
        { "check box, checked", CtrlsImg::S1(), Rect(CtrlsImg::S1().GetSize()), Color(), none },
        { "check box, clear", CtrlsImg::S0(), Rect(CtrlsImg::S0().GetSize()), Color(), none },
        { "radio button, chosen", CtrlsImg::O1(), Rect(CtrlsImg::O1().GetSize()), Color(), none },
        { "scroll bar track", CtrlsImg::SBVU(), Rect(CtrlsImg::SBVU().GetSize()), Color(), none },
        { "half transparent", half, Rect(half.GetSize()), Color(), none },
        { "alpha ramp", ramp, Rect(ramp.GetSize()), Color(), none },
        { "opaque", opaque, Rect(opaque.GetSize()), Color(), none },
        { "opaque part", opaque, Rect(2, 1, 7, 20), Color(), none },
        { "mask", mask, Rect(mask.GetSize()), Color(), none },
        { "shape in a colour from (5, 5)", ramp, Rect(5, 1, 30, 4), Color(0, 0, 200), none },
        { "mask in a colour", mask, Rect(mask.GetSize()), Color(250, 10, 10), none },
        { "clipped and offset", ramp, Rect(ramp.GetSize()), Color(),
          [](ImageDraw& w) { w.ClipOffset(Rect(10, 2, 30, 40)); } },
        { "beside the clip", half, Rect(half.GetSize()), Color(), [](ImageDraw& w) { w.Clip(Rect(40, 0, 50, 5)); } },
        { "source outside the image", half, Rect(20, 20, 30, 30), Color(), none },
    };
}

// The case painted over a coloured ground.
Image Painted(const PaintCase& c)
{
    // The ground is filled before prepare runs, so a case's clip or offset acts on the image alone
    // and the ground still covers all 48 by 40 pixels.
    ImageDraw w(48, 40);
    w.DrawRect(0, 0, 48, 40, Color(200, 150, 100));
    c.prepare(w);
    w.DrawImagePart(6, 4, c.image, c.src, c.colour);
    return w.GetImage();
}

// Starts a second server without RENDER beside the usual one, but leaves the usual display in use
// until SwitchOver, so that a test can paint on both in one process.
class ImagePaintCore : public QorTest::GuiTest {
protected:
    void SetUp() override
    {
        QorTest::GuiTest::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so the failure
        // has to be looked for here.
        if(HasFatalFailure())
            return;
        // Records hold pictures of the usual display: none may be freed on the other one.
        GetImageSysDataCache().Clear();
        server = std::make_unique<QorTest::XvfbServer>(64, 64, 24, std::vector<std::string>{ "-extension", "RENDER" });
        ASSERT_NE(server->Open(), nullptr);
    }

    void TearDown() override
    {
        // The switch ends before the server whose display it was given.
        on.reset();
        GetImageSysDataCache().Clear();
        server.reset();
    }

    void SwitchOver()
    {
        on.emplace(server->Open());
        // With RENDER present here both rounds would take the same path, and the comparison would
        // prove nothing.
        ASSERT_FALSE(has_render) << "the private server was to run without RENDER";
    }

    std::unique_ptr<QorTest::XvfbServer> server;
    // Empty until SwitchOver; declared after server, so it is also destroyed before it.
    std::optional<QorTest::DisplaySwitch> on;
};

TEST_F(ImagePaintCore, SamePixelsAsThroughRender)
{
    ASSERT_TRUE(has_render);
    std::vector<PaintCase> cases = Cases();
    std::vector<Image> through_render;
    for(const PaintCase& c : cases)
        through_render.push_back(Painted(c));
    // The same Image objects are painted again below, so records made for the usual display must
    // be gone before the switch.
    GetImageSysDataCache().Clear();
    SwitchOver();
    for(size_t i = 0; i < cases.size(); i++) {
        Image out = Painted(cases[i]);
        const Image& want = through_render[i];
        // The loops below index both images by the size of out, so a difference in size has to
        // stop the test.
        ASSERT_EQ(out.GetSize(), want.GetSize()) << cases[i].what;
        int wrong = 0;
        Point first(-1, -1);
        // A difference of 1 is let through as rounding. wrong++ runs only for a pixel that fails,
        // so first keeps the earliest one in row order.
        for(int y = 0; y < out.GetHeight(); y++)
            for(int x = 0; x < out.GetWidth(); x++)
                if(!Near(out[y][x], want[y][x], 1) && wrong++ == 0)
                    first = Point(x, y);
        EXPECT_EQ(wrong, 0) << cases[i].what << ": first at (" << first.x << ", " << first.y << ") "
                            << Describe(wrong ? out[first.y][first.x] : RGBA{}) << " where RENDER gives "
                            << Describe(wrong ? want[first.y][first.x] : RGBA{});
    }
}

TEST_F(ImagePaintCore, CursorOfAnImageInTwoColours)
{
    SwitchOver();
    // A triangle with a black left edge and diagonal, white between them and clear to the right:
    // row 3 is black, white, white, black, then clear.
    Image arrow = Make(13, 16, [](int x, int y) {
        return x > y ? RGBA{} : x == 0 || x == y ? MakeRGBA(0, 0, 0, 255) : MakeRGBA(255, 255, 255, 255);
    });
    unsigned long errors_before = LastTrappedErrorSerial();
    bool previous = BeginErrorTrap();
    XCursorId c = CreateXCursor(arrow);
    // X errors arrive some time after the request that caused them; the round trip brings them in
    // while the trap is still set.
    XSync(display, false);
    EndErrorTrap(previous);
    EXPECT_NE(c, 0u);
    EXPECT_EQ(LastTrappedErrorSerial(), errors_before) << "the cursor was made without an X error";
    if(c)
        XFreeCursor(display, c);
}

// Start-up on a server with and without RENDER: one line on standard error in the second
// case, none in the first.
class RenderNotice : public testing::TestWithParam<bool> {};

TEST_P(RenderNotice, SaidOnceWhenMissing)
{
    bool render = GetParam();
    // The test runs twice: the first process starts the server and has this same test run again on
    // it, and that child goes on to the checks below.
    if(!QorTest::IsPrivateServerChild()) {
        std::vector<std::string> options;
        if(!render)
            options = { "-extension", "RENDER" };
        QorTest::XvfbServer server(320, 240, 24, options);
        QorTest::RunTestOnPrivateServer(server, 30000);
        return;
    }
    FILE* capture = tmpfile();
    ASSERT_NE(capture, nullptr);
    // Text buffered earlier goes to the real standard error, not into the capture.
    fflush(stderr);
    int saved = dup(2);
    dup2(fileno(capture), 2);
    bool up = QorTest::RequireDisplay();
    // Flushed before descriptor 2 is put back, or buffered text would miss the file. The restoring
    // comes ahead of the ASSERT, whose early return would otherwise leave standard error
    // redirected.
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    ASSERT_TRUE(up);
    EXPECT_EQ(has_render, render);
    // Descriptor 2 shared this file's position while it was redirected, so reading would start at
    // the end of what was written.
    rewind(capture);
    std::string text;
    char buffer[512];
    while(fgets(buffer, sizeof buffer, capture))
        text += buffer;
    fclose(capture);
    // Compared word for word, newline included: a change to the program's message must be made
    // here too.
    const std::string line = "The X server has no RENDER extension: images are blended by the program.\n";
    size_t at = text.find(line);
    if(render)
        EXPECT_EQ(at, std::string::npos) << text;
    else {
        EXPECT_NE(at, std::string::npos) << text;
        // Searches on from one past the first find. If there was none, at + 1 wraps to 0 and this
        // check passes, leaving the one above to report it.
        EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "said once: " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, RenderNotice, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) {
                             return i.param ? "WithRender" : "WithoutRender";
                         });

} // namespace
} // namespace Qor
