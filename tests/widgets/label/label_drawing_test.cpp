// The label painter's layout (images, text block, alignment, dropped images, states) read
// from the calls it makes on a recording Draw, and the label record's change notices.
#include "widgets/label/label_drawing.h"

#include "draw/font/font_metrics.h"
#include "draw/image/pixel_buffer.h"
#include "draw/look/sys_colors.h"
#include "widgets/label/label_text.h"

#include <gtest/gtest.h>
#include "tests/draw/support/recording_draw.h"
#include "tests/widgets/label/label_checks.h"
#include "tests/support/printers.h"

#include <string>
#include <vector>

using namespace Qor;
using QorTest::RecordingDraw;

namespace {

// Builds the log line that Paint should leave for an image at (x, y). Logged compares it with
// whole lines, so its spacing and order of arguments have to follow the recording Draw's format
// exactly.
std::string ImageAt(int x, int y, const Image& img)
{
    // A whole image reaches the target as a part scaled to its own size.
    std::string sz = std::to_string(img.GetWidth()) + ", " + std::to_string(img.GetHeight());
    return "DrawImageScaled(" + std::to_string(x) + ", " + std::to_string(y) + ", " + sz + ", " +
           RecordingDraw::Text(img) + ", (0, 0, " + sz + "), Null)";
}

// The (x, y) and ink of every text run drawn, in order.
struct TextRun {
    int x, y;
    std::string text;
    std::string ink;
};

// Reads the text runs back out of the log and passes over every other kind of call. The order of
// the log is kept, which lets the tests take the first run of a disabled label as its shadow and
// the last as its text.
std::vector<TextRun> TextRuns(const RecordingDraw& w)
{
    std::vector<TextRun> runs;
    for(const std::string& line : w.log) {
        if(line.rfind("DrawTextRun(", 0) != 0)
            continue;
        TextRun r;
        char text[64] = "";
        char ink[16] = "";
        // The first %*s skips the font's value, and the ink then runs up to the next comma or
        // closing bracket. The widths 63 and 15 are one less than the buffers, leaving room for
        // the terminator.
        std::sscanf(line.c_str(), "DrawTextRun(%d, %d, 0, \"%63[^\"]\", font %*s %15[^,)]", &r.x, &r.y, text, ink);
        r.text = text;
        r.ink = ink;
        runs.push_back(r);
    }
    return runs;
}

// Matches the complete line, coordinates included, so a call with the right image at the wrong
// place does not count.
bool Logged(const RecordingDraw& w, const std::string& line)
{
    for(const std::string& l : w.log)
        if(l == line)
            return true;
    return false;
}

// The expected positions are computed from ts, the measured size of the caption, so the tests do
// not depend on which font is standard. The width 10000 has no effect here, as it limits rich
// captions only.
struct LabelDrawingTest : ::testing::Test {
    Image icon = QorTest::SolidImage(16, 16);
    const char* text = "Caption";
    Size ts = GetLabelTextSize("Caption", GetStandardFontReference(), 10000);

    // A fatal failure in SetUp keeps the test body from running, so a zero text size cannot make
    // the position checks pass by accident.
    void SetUp() override { ASSERT_GT(ts.cx, 0) << "no font metrics: the layout would not be checked"; }
};

// No alignment is set, so this also checks that the default centres both ways. The rectangle is 60
// wider than the text and the image takes 20 of that with its spacing, so 40 are left over and the
// block starts at x = 20. The 16 pixel high image in 20 rows starts at row 2.
TEST_F(LabelDrawingTest, CentredBlockOfImageAndText)
{
    LabelDrawing l;
    l.left_image = icon;
    l.left_spacing = 4;
    l.text = text;
    int width = ts.cx + 60;
    RecordingDraw w;
    Size sz = l.Paint(w, 0, 0, width, 20);
    int block = 16 + 4 + ts.cx;
    int x = (width - block) / 2;
    EXPECT_EQ(sz, Size(block, std::max(16, ts.cy)));
    EXPECT_TRUE(Logged(w, ImageAt(x, 2, icon))) << ::testing::PrintToString(w.log);
    std::vector<TextRun> runs = TextRuns(w);
    ASSERT_EQ(runs.size(), 1u);
    // The text follows the image's 16 pixels and the spacing of 4.
    EXPECT_EQ(runs[0].x, x + 20);
    EXPECT_EQ(runs[0].y, (20 - ts.cy) / 2);
    EXPECT_EQ(runs[0].text, "Caption");
    EXPECT_EQ(runs[0].ink, RecordingDraw::Text(SysColorLabel()));
}

TEST_F(LabelDrawingTest, AlignmentsPlaceTheBlock)
{
    // The rectangle spans x from 10 to 210 and y from 5 to 45. Right and bottom alignment subtract
    // the text size from the far edge, and centring halves the sum of both edges less the text
    // size: (10 + 210 - ts.cx) / 2 and (5 + 45 - ts.cy) / 2.
    struct Case {
        int halign, valign;
        int x, y; // of the text, in a 200 x 40 rectangle at (10, 5)
    } cases[] = {
        { LABEL_ALIGN_LEFT, LABEL_ALIGN_TOP, 10, 5 },
        { LABEL_ALIGN_RIGHT, LABEL_ALIGN_BOTTOM, 210 - ts.cx, 45 - ts.cy },
        { LABEL_ALIGN_CENTER, LABEL_ALIGN_VCENTER, (220 - ts.cx) / 2, (50 - ts.cy) / 2 },
        { 0, 0, 10, 5 }, // anything else: left and top
    };
    for(const Case& c : cases) {
        LabelDrawing l;
        l.text = text;
        l.horizontal_align = c.halign;
        l.vertical_align = c.valign;
        RecordingDraw w;
        l.Paint(w, 10, 5, 200, 40);
        std::vector<TextRun> runs = TextRuns(w);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].x, c.x) << c.halign;
        EXPECT_EQ(runs[0].y, c.y) << c.valign;
    }
    // A text that fills its rectangle but for fewer rows than its descent stands at the top,
    // as a layout's label does over the field that reaches into its box; with as many spare
    // rows as that it is centred again. At the desktop's fonts, where the rounding of the
    // centring differs.
    for(const char* family : { "DejaVu Sans", "Nimbus Sans" })
        for(int pixels : { 13, 14, 15, 17 }) {
            int face = FindFontFace(family);
            ASSERT_GT(face, 0) << family << ": fonts-dejavu-core, fonts-urw-base35";
            Font font(face, pixels);
            FontMetrics fm = font.GetMetrics();
            Size size = GetLabelTextSize(text, font, 10000);
            // Runs up to and including the descent, so both sides of the limit are checked. With a
            // descent of 3, spare rows 0 to 2 must leave the text at y = 5, and 3 spare rows must
            // centre it at (10 + 3) / 2 = 6.
            for(int spare = 0; spare <= fm.descent; spare++) {
                int height = size.cy + spare;
                LabelDrawing l;
                l.text = text;
                l.font = font;
                l.vertical_align = LABEL_ALIGN_VCENTER;
                RecordingDraw w;
                l.Paint(w, 10, 5, 200, height);
                std::vector<TextRun> runs = TextRuns(w);
                ASSERT_EQ(runs.size(), 1u);
                // Top 5 plus bottom 5 + height, less the text height, halved. The whole sum is
                // divided at once, so the rounding is that of the final coordinate.
                int centred = (10 + height - size.cy) / 2;
                EXPECT_EQ(runs[0].y, spare < fm.descent ? 5 : centred)
                    << family << " " << pixels << " px, " << spare << " spare rows";
            }
        }
}

// With its spacing the left image needs 20 pixels and the right one 14. A width of ts.cx + 34
// holds both, ts.cx + 22 holds either one but not the two together, and ts.cx + 2 holds neither.
// The keep flags override this: in the last case both images are drawn although the label is then
// wider than its rectangle.
TEST_F(LabelDrawingTest, NarrowRectangleDropsTheRightImageFirst)
{
    // Its size differs from the icon's because the log shows an image by its dimensions, and two
    // images of equal size could not be told apart below.
    Image right = QorTest::SolidImage(10, 12);
    struct Case {
        int width;
        bool keep_left, keep_right;
        bool left_drawn, right_drawn;
    } cases[] = {
        { 16 + ts.cx + 10 + 8, false, false, true, true }, // everything fits
        { 16 + ts.cx + 4 + 2, false, false, true, false }, // the right image goes
        { 16 + ts.cx + 4 + 2, false, true, false, true },  // kept right: the left one goes
        { ts.cx + 2, false, false, false, false },         // both go
        { ts.cx + 2, true, true, true, true },             // both kept
    };
    for(const Case& c : cases) {
        LabelDrawing l;
        l.text = text;
        l.left_image = icon;
        l.left_spacing = 4;
        l.right_image = right;
        l.right_spacing = 4;
        l.keep_left_image = c.keep_left;
        l.keep_right_image = c.keep_right;
        RecordingDraw w;
        Size sz = l.Paint(w, 0, 0, c.width, 30);
        int images = 0;
        bool left = false, right_seen = false;
        for(const std::string& line : w.log) {
            left |= line.find(RecordingDraw::Text(icon)) != std::string::npos;
            right_seen |= line.find(RecordingDraw::Text(right)) != std::string::npos;
            // Counts every image call, so an image drawn twice fails the test even though the two
            // flags would look right.
            images += line.rfind("DrawImage", 0) == 0;
        }
        EXPECT_EQ(left, c.left_drawn) << c.width;
        EXPECT_EQ(right_seen, c.right_drawn) << c.width;
        // A dropped image takes its spacing with it: 16 + 4 on the left, 10 + 4 on the right.
        int expected = ts.cx + (c.left_drawn ? 20 : 0) + (c.right_drawn ? 14 : 0);
        EXPECT_EQ(sz.cx, expected) << c.width;
        EXPECT_EQ(sz.cy, std::max(16, ts.cy)) << "a dropped image's height still counts";
        EXPECT_EQ(images, int(c.left_drawn) + int(c.right_drawn));
    }
}

// A null spacing differs from a spacing of 0: the image leaves the block and goes to the edge of
// the rectangle. The left one lands at 0 and the right one at 300 - 16 = 284. As both are equally
// wide, the text between them is still centred in the full 300.
TEST_F(LabelDrawingTest, NullSpacingPutsImagesAtTheEdges)
{
    LabelDrawing l;
    l.text = text;
    l.left_image = icon;
    l.left_spacing = INT_NULL;
    l.right_image = icon;
    l.right_spacing = INT_NULL;
    l.horizontal_align = LABEL_ALIGN_CENTER;
    RecordingDraw w;
    Size sz = l.Paint(w, 0, 0, 300, 16);
    EXPECT_EQ(sz.cx, ts.cx) << "images outside the aligned block";
    EXPECT_TRUE(Logged(w, ImageAt(0, 0, icon)));
    EXPECT_TRUE(Logged(w, ImageAt(300 - 16, 0, icon)));
    ASSERT_EQ(TextRuns(w).size(), 1u);
    EXPECT_EQ(TextRuns(w)[0].x, (300 - ts.cx) / 2);
}

// Left and top alignment would put the image at (0, 0) and the text at x = 16, as no spacing is
// set. Pressed adds 1 to both coordinates of each, giving (1, 1) and 17.
TEST_F(LabelDrawingTest, PressedShiftsByOnePixel)
{
    LabelDrawing l;
    l.text = text;
    l.left_image = icon;
    l.horizontal_align = LABEL_ALIGN_LEFT;
    l.vertical_align = LABEL_ALIGN_TOP;
    l.pressed = true;
    RecordingDraw w;
    l.Paint(w, 0, 0, 200, 16);
    EXPECT_TRUE(Logged(w, ImageAt(1, 1, icon)));
    ASSERT_EQ(TextRuns(w).size(), 1u);
    EXPECT_EQ(TextRuns(w)[0].x, 17);
    EXPECT_EQ(TextRuns(w)[0].y, 1);
}

// A disabled label takes its disabled ink, failing that its ordinary ink, and only when both are
// null the system's disabled colour. An enabled one ignores the disabled ink.
TEST_F(LabelDrawingTest, InksOfTheStates)
{
    Color red(255, 0, 0), blue(0, 0, 255);
    struct Case {
        bool disabled;
        Color ink, disabled_ink;
        Color expected;
    } cases[] = {
        { false, Color(), Color(), SysColorLabel() },
        { false, red, blue, red },
        { true, Color(), Color(), SysColorDisabled() },
        { true, red, Color(), red },
        { true, red, blue, blue },
    };
    for(const Case& c : cases) {
        LabelDrawing l;
        l.text = text;
        l.disabled = c.disabled;
        l.ink = c.ink;
        l.disabled_ink = c.disabled_ink;
        RecordingDraw w;
        l.Paint(w, 0, 0, 200, 30);
        std::vector<TextRun> runs = TextRuns(w);
        // A disabled label logs its shadow first and the text over it, hence two runs, with the
        // text in the last one.
        ASSERT_EQ(runs.size(), c.disabled ? 2u : 1u);
        EXPECT_EQ(runs.back().ink, RecordingDraw::Text(c.expected));
    }
}

// The embossed shadow lies one pixel right of and below the text, also when a taller image
// makes the label higher than its text.
TEST_F(LabelDrawingTest, DisabledShadowIsOnePixelOff)
{
    // Height 0 stands for no image. The image of 40 rows is higher than the text, so a shadow
    // placed from the label's box instead of from the text would show up as a wrong offset.
    for(int image_height : { 0, 40 }) {
        LabelDrawing l;
        l.text = text;
        l.disabled = true;
        if(image_height)
            l.left_image = QorTest::SolidImage(8, image_height);
        RecordingDraw w;
        l.Paint(w, 0, 0, 200, 50);
        std::vector<TextRun> runs = TextRuns(w);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].ink, RecordingDraw::Text(SysColorPaper()));
        EXPECT_EQ(runs[0].x, runs[1].x + 1) << image_height;
        EXPECT_EQ(runs[0].y, runs[1].y + 1) << image_height;
    }
}

TEST_F(LabelDrawingTest, FocusFrameAroundTheText)
{
    LabelDrawing l;
    l.text = text;
    l.focused = true;
    l.horizontal_align = LABEL_ALIGN_LEFT;
    l.vertical_align = LABEL_ALIGN_TOP;
    RecordingDraw w;
    Size sz = l.Paint(w, 10, 10, 200, 30);
    // The focus frame clips to its rectangle first, so that call gives away its bounds. It starts
    // 2 pixels left of the text at x = 10 and ends 3 pixels right of it, and takes exactly the
    // label's height: a text 40 wide gives x from 8 to 53.
    std::string clip = "ClipOffset(" + RecordingDraw::Text(Rect(8, 10, 8 + ts.cx + 5, 10 + sz.cy)) + ")";
    EXPECT_TRUE(Logged(w, clip)) << ::testing::PrintToString(w.log);
}

// With no text and no value the size is zero. Once a value is set, GetSize reports the size its
// display gives for it, without a Paint in between.
TEST_F(LabelDrawingTest, EmptyTextShowsTheValueSize)
{
    LabelDrawing l;
    RecordingDraw w;
    EXPECT_EQ(l.Paint(w, 0, 0, 100, 20), Size(0, 0));
    EXPECT_EQ(l.GetSize(), Size(0, 0));
    l.value = DisplayedValue(&GetStandardDisplay(), Value(String("12345")));
    Size vs = GetStandardDisplay().GetStandardSize(Value(String("12345")));
    EXPECT_EQ(l.GetSize(), vs);
}

// Counts the calls of the hook through which a label record tells its owner that something
// changed.
struct CountingLabel : LabelBase {
    int changes = 0;
    void LabelChanged() override { changes++; }
};

TEST(LabelBaseTest, SettersNotifyWhenTheyChangeSomething)
{
    CountingLabel l;
    l.SetText("a").SetText("a");
    EXPECT_EQ(l.changes, 2) << "the text notifies every time";
    l.SetText(nullptr);
    EXPECT_TRUE(l.GetText().IsEmpty());
    // Starts afresh, so that the counts below come from the alignment, font and image setters
    // alone.
    l.changes = 0;
    l.SetAlign(LABEL_ALIGN_CENTER); // the default
    l.SetFont(GetStandardFontReference());
    EXPECT_EQ(l.changes, 0);
    l.SetAlign(LABEL_ALIGN_RIGHT).SetFont(GetStandardFontReference().Bold());
    EXPECT_EQ(l.changes, 2);
    // The image setter notifies even when it is given an empty image.
    l.SetRightImage(Image(), 0, false);
    EXPECT_EQ(l.changes, 3);
}

// The states passed to PaintLabel hold for that one call. The second painting turns on disabled
// and pressed together: the two runs show the first, the shift by one pixel the second.
TEST(LabelBaseTest, PaintLabelReplacesTheStates)
{
    CountingLabel l;
    l.SetText("Caption");
    RecordingDraw plain, disabled;
    l.PaintLabel(plain, 0, 0, 200, 20, false, false, false, true);
    l.PaintLabel(disabled, 0, 0, 200, 20, true, true, false, true);
    EXPECT_EQ(TextRuns(plain).size(), 1u);
    ASSERT_EQ(TextRuns(disabled).size(), 2u);
    // Index 1 is the text itself. The shadow at index 0 lies one pixel further right and would
    // give a difference of 2.
    EXPECT_EQ(TextRuns(disabled)[1].x, TextRuns(plain)[0].x + 1) << "pressed";
    EXPECT_FALSE(l.GetLabelDrawing().disabled) << "the record itself is unchanged";
}

} // namespace
