// PdfDraw's graphics operators: the content they write, the state they skip, damaged
// point counts, and pages rendered back to pixels.
#include "pdf/pdf.h"
#include "tests/pdf/pdf_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Qor;

namespace {

const Color RED(255, 0, 0);
const Color BLUE(0, 0, 255);
const Color GREEN(0, 255, 0);

// A page of 6000 x 6000 dots: y = 100 lies at 708 points.
struct OperatorCase {
    const char* name;
    // The lambdas may capture a test's local arrays by reference, since ExpectContents runs them
    // before it returns.
    std::function<void(PdfDraw&)> draw;
    // Compared as a whole, so an operator too many fails a case just as a missing one does.
    std::string content;
};

// Each case is drawn by its own PageContent call, and the expected texts start from a page on
// which no colour, width or dash has been written yet.
void ExpectContents(const std::vector<OperatorCase>& cases)
{
    for(const OperatorCase& c : cases)
        EXPECT_EQ(PageContent(c.draw), c.content) << c.name;
}

} // namespace

TEST(PdfGraphics, ColoursAreFractionsWithAtMostThreeDecimals)
{
    // A channel is divided by 255 and rounded: 128 / 255 = 0.50196 gives 0.502, and 1 / 255 =
    // 0.0039 gives 0.004. Trailing zeros are dropped, and a Null colour comes out as black.
    EXPECT_EQ(FormatPdfColor(Color(255, 255, 255)), "1 1 1");
    EXPECT_EQ(FormatPdfColor(Color(128, 0, 255)), "0.502 0 1");
    EXPECT_EQ(FormatPdfColor(Color(1, 2, 3)), "0.004 0.008 0.012");
    EXPECT_EQ(FormatPdfColor(Color()), "0 0 0");
}

TEST(PdfGraphics, NestingClipsAndOffsets)
{
    // A dot is 0.12 points and the page's y axis points up, so Offset(100, 50) becomes 12 and -6,
    // and a clip of height 50 at y = 100 has its lower edge at 720 - 12 - 6 = 702. Clip and offset
    // open a state with q that End must close, even for an offset of zero, while IntersectClip and
    // ExcludeClip work in the current state. Negating INT_MIN does not fit an int, so the
    // coordinates must be scaled as floating point.
    ExpectContents({
        { "begin and end",
          [](PdfDraw& w) {
              w.Begin();
              w.End();
          },
          "q\nQ\n" },
        { "offset to the origin", [](PdfDraw& w) { w.Offset(0, 0); }, "q " },
        { "offset", [](PdfDraw& w) { w.Offset(100, 50); }, "q 1 0 0 1 12 -6 cm\n" },
        { "offset along x", [](PdfDraw& w) { w.Offset(100, 0); }, "q 1 0 0 1 12 0 cm\n" },
        { "offset from the int range's end", [](PdfDraw& w) { w.Offset(INT_MIN, INT_MIN); },
          "q 1 0 0 1 -257698037.76 257698037.76 cm\n" },
        { "clip", [](PdfDraw& w) { EXPECT_TRUE(w.Clip(100, 100, 200, 50)); }, "q 12 702 24 6 re\nW* n\n" },
        { "clip offset", [](PdfDraw& w) { EXPECT_TRUE(w.ClipOffset(100, 100, 200, 50)); },
          "q 12 702 24 6 re\nW* n\n1 0 0 1 12 -12 cm\n" },
        { "clip offset at the origin", [](PdfDraw& w) { w.ClipOffset(0, 0, 200, 50); }, "q 0 714 24 6 re\nW* n\n" },
        { "intersect", [](PdfDraw& w) { EXPECT_TRUE(w.IntersectClip(Rect(100, 100, 300, 150))); },
          "12 702 24 6 re\nW* n\n" },
        { "exclude: the page with the rectangle as a hole",
          [](PdfDraw& w) { EXPECT_TRUE(w.ExcludeClip(Rect(0, 0, 10, 10))); },
          "0 0 720 720 re\n0 718.8 1.2 1.2 re\nW* n\n" },
        { "exclude in an offset state: the page where it lies from there, until End",
          [](PdfDraw& w) {
              // The offset moved the axes 12 right and 6 down, so the page's own corner lies at
              // (-12, 6) as seen from there. After End the offset is gone and the page is at the
              // origin again. The hole is cut by the even-odd rule of W*.
              w.Offset(100, 50);
              w.ExcludeClip(Rect(0, 0, 10, 10));
              w.End();
              w.ExcludeClip(Rect(0, 0, 10, 10));
          },
          "q 1 0 0 1 12 -6 cm\n-12 6 720 720 re\n0 718.8 1.2 1.2 re\nW* n\nQ\n"
          "0 0 720 720 re\n0 718.8 1.2 1.2 re\nW* n\n" },
        { "exclude in offsets within a clip offset",
          [](PdfDraw& w) {
              // The offsets add up through the nested Begin: 12 + 12 across and 12 down, hence a
              // page corner at (-24, 12). Losing the sum at Begin would exclude from the wrong
              // outline.
              w.ClipOffset(100, 100, 200, 50);
              w.Begin();
              w.Offset(100, 0);
              w.ExcludeClip(Rect(0, 0, 10, 10));
          },
          "q 12 702 24 6 re\nW* n\n1 0 0 1 12 -12 cm\nq\nq 1 0 0 1 12 0 cm\n-24 12 720 720 re\n0 718.8 1.2 1.2 re\n"
          "W* n\n" },
        { "an empty exclusion writes nothing",
          [](PdfDraw& w) {
              // The first rectangle has no width and the second ends above its top. Both calls
              // report success, as there is nothing to take away from the clip.
              EXPECT_TRUE(w.ExcludeClip(Rect(10, 10, 10, 20)));
              EXPECT_TRUE(w.ExcludeClip(Rect(10, 10, 20, 0)));
          },
          "" },
    });
}

// The screen's arc: counter-clockwise from the start point's angle to the end point's, seen
// from the centre, in 1/64 degrees; a quarter turn per Bezier curve at most.
TEST(PdfGraphics, ArcsRunCounterClockwiseFromStartToEnd)
{
    // A circle of 600 dots around (300, 300): radius 36 points around (36, 684).
    const Rect circle(0, 0, 600, 600);
    // A quarter turn puts its control points 0.5523 of the radius along the tangent: 0.5523 * 36 =
    // 19.88, hence 684 + 19.88 = 703.88. An eighth needs only 0.2652 * 36 = 9.55, which gives
    // 693.55, and it ends at 36 + 36 cos 45 = 61.46. Screen y grows downward, so the point (300,
    // 299), one dot above the centre, counts as 90 degrees.
    ExpectContents({
        { "the upper half, from the right to the left",
          [&](PdfDraw& w) { w.DrawArc(circle, Point(600, 300), Point(0, 300), 1, RED); },
          "1 0 0 RG\n0.12 w\n72 684 m\n72 703.88 55.88 720 36 720 c\n16.12 720 0 703.88 0 684 c\nS\n" },
        { "the lower half, from the left to the right",
          [&](PdfDraw& w) { w.DrawArc(circle, Point(0, 300), Point(600, 300), 1, RED); },
          "1 0 0 RG\n0.12 w\n0 684 m\n0 664.12 16.12 648 36 648 c\n55.88 648 72 664.12 72 684 c\nS\n" },
        { "a point's distance does not count, only its angle",
          [&](PdfDraw& w) { w.DrawArc(circle, Point(1000, 300), Point(300, 299), 5, RED); },
          "1 0 0 RG\n0.6 w\n72 684 m\n72 703.88 55.88 720 36 720 c\nS\n" },
        { "an eighth of a turn: one curve",
          [&](PdfDraw& w) { w.DrawArc(circle, Point(600, 300), Point(600, 0), 1, RED); },
          "1 0 0 RG\n0.12 w\n72 684 m\n72 693.55 68.21 702.7 61.46 709.46 c\nS\n" },
        { "a Null colour draws nothing", [&](PdfDraw& w) { w.DrawArc(circle, Point(0, 0), Point(1, 1), 1, Color()); },
          "" },
    });
    // The same start and end: the whole ellipse, in four curves.
    std::string whole = PageContent([&](PdfDraw& w) { w.DrawArc(circle, Point(0, 0), Point(0, 0), 1, RED); });
    // A sweep of zero is taken as a full turn and not as an empty arc.
    EXPECT_EQ(CountOf(whole, " c\n"), 4) << whole;
    // On an ellipse the angle is the ellipse's own parameter, as the screen takes it: a start
    // at 45 degrees from the centre of a 1200 x 600 ellipse lies at x = 600 + 600 cos 45.
    std::string ellipse =
        PageContent([](PdfDraw& w) { w.DrawArc(Rect(0, 0, 1200, 600), Point(900, 0), Point(0, 300), 1, RED); });
    // Seen from the centre (600, 300), the point (900, 0) lies at 45 degrees. That gives x =
    // 1024.26 dots, or 122.91 points, and y = 300 - 300 sin 45 = 87.87 dots, or 720 - 10.54 =
    // 709.46 points.
    EXPECT_TRUE(ellipse.starts_with("1 0 0 RG\n0.12 w\n122.91 709.46 m\n")) << ellipse;
}

// A dashed pen draws one dot wide with the screen's pattern, a pixel of it 0.75 points.
TEST(PdfGraphics, DashedPensWriteTheScreensPatternScaledToThePage)
{
    // A screen dash of 18 pixels becomes 18 * 0.75 = 13.5 points and a dot of 3 becomes 2.25.
    // Dashed lines are written with flat caps, 0 J, and solid ones with round caps, 1 J. The cap
    // is repeated for every line, while colour, width and pattern are written only when they
    // change.
    ExpectContents({
        { "each pen",
          [](PdfDraw& w) {
              for(int pen : { PEN_DASH, PEN_DOT, PEN_DASHDOT, PEN_DASHDOTDOT })
                  w.DrawLine(0, 0, 100, 0, pen, BLUE);
          },
          "0 0 1 RG\n0.12 w\n[13.5 4.5] 0 d\n 0 J 0 720 m 12 720 l S\n[2.25 2.25] 0 d\n 0 J 0 720 m 12 720 l S\n"
          "[6.75 4.5 2.25 4.5] 0 d\n 0 J 0 720 m 12 720 l S\n[6.75 2.25 2.25 2.25 2.25 2.25] 0 d\n"
          " 0 J 0 720 m 12 720 l S\n" },
        { "a pattern is written once, and a solid line ends it",
          [](PdfDraw& w) {
              w.DrawLine(0, 0, 100, 0, PEN_DOT, BLUE);
              w.DrawLine(0, 0, 100, 0, PEN_DOT, BLUE);
              // A solid line must reset the pattern with [] 0 d, or it would come out dotted. Its
              // width of 10 dots is written as 1.2.
              w.DrawLine(0, 0, 100, 0, 10, BLUE);
          },
          "0 0 1 RG\n0.12 w\n[2.25 2.25] 0 d\n 0 J 0 720 m 12 720 l S\n 0 J 0 720 m 12 720 l S\n1.2 w\n[] 0 d\n"
          " 1 J 0 720 m 12 720 l S\n" },
        { "after End the pattern is written again once one was used on the page",
          [](PdfDraw& w) {
              // End forgets the pattern along with colour and width, so the solid line writes [] 0
              // d although Q has already restored solid lines. Where no dashed pen was used on the
              // page, as in the other tests, that reset is left out.
              w.Begin();
              w.DrawLine(0, 0, 100, 0, PEN_DASH, BLUE);
              w.End();
              w.DrawLine(0, 0, 100, 0, 1, BLUE);
          },
          "q\n0 0 1 RG\n0.12 w\n[13.5 4.5] 0 d\n 0 J 0 720 m 12 720 l S\nQ\n0 0 1 RG\n0.12 w\n[] 0 d\n"
          " 1 J 0 720 m 12 720 l S\n" },
    });
    // Polylines, ellipses and arcs take the pen too.
    std::string lines = PageContent([](PdfDraw& w) {
        // Each shape uses another pen, so each pattern must occur exactly once; a shape that
        // ignored its pen would leave its count at 0.
        const Point p[] = { { 0, 0 }, { 100, 0 } };
        const int one[] = { 2 };
        w.DrawPolyPolyline(p, 2, one, 1, PEN_DASH, BLUE, Color());
        w.DrawEllipse(Rect(0, 0, 100, 100), Color(), PEN_DOT, BLUE);
        w.DrawArc(Rect(0, 0, 100, 100), Point(0, 0), Point(0, 0), PEN_DASHDOT, BLUE);
    });
    EXPECT_EQ(CountOf(lines, "[13.5 4.5] 0 d\n"), 1) << lines;
    EXPECT_EQ(CountOf(lines, "[2.25 2.25] 0 d\n"), 1) << lines;
    EXPECT_EQ(CountOf(lines, "[6.75 4.5 2.25 4.5] 0 d\n"), 1) << lines;
}

TEST(PdfGraphics, RectanglesAndLinesSkipRepeatedState)
{
    // Filled rectangles set the stroke colour along with the fill colour, lines only the stroke
    // colour. For the rectangle at INT_MAX the lower edge is 720 - 257698037.64 - 12 =
    // -257697329.64, which comes out right only if top and height are added outside the int range.
    ExpectContents({
        { "one colour written once",
          [](PdfDraw& w) {
              w.DrawRect(0, 0, 100, 100, RED);
              w.DrawRect(100, 0, 100, 100, RED);
          },
          "1 0 0 rg\n1 0 0 RG\n0 708 12 12 re\nf\n12 708 12 12 re\nf\n" },
        { "a rectangle reaching past the int range",
          [](PdfDraw& w) { w.DrawRect(INT_MAX, INT_MAX, INT_MAX, 100, RED); },
          "1 0 0 rg\n1 0 0 RG\n257698037.64 -257697329.64 257698037.64 12 re\nf\n" },
        { "empty and Null rectangles draw nothing",
          [](PdfDraw& w) {
              // Zero width, negative height and a Null colour must each return before any colour
              // is written, or the content would not stay empty.
              w.DrawRect(0, 0, 0, 10, RED);
              w.DrawRect(0, 0, 10, -1, RED);
              w.DrawRect(0, 0, 10, 10, Color());
          },
          "" },
        { "thin lines share one width",
          [](PdfDraw& w) {
              // Width 0 is drawn as one dot, the same 0.12 as width 1, so the second line has no
              // new width to write.
              w.DrawLine(0, 0, 100, 0, 0, BLUE);
              w.DrawLine(0, 100, 100, 100, 1, BLUE);
          },
          "0 0 1 RG\n0.12 w\n 1 J 0 720 m 12 720 l S\n 1 J 0 708 m 12 708 l S\n" },
        { "a new width is written",
          [](PdfDraw& w) {
              w.DrawLine(0, 0, 100, 0, 1, BLUE);
              w.DrawLine(0, 0, 100, 0, 10, BLUE);
          },
          "0 0 1 RG\n0.12 w\n 1 J 0 720 m 12 720 l S\n1.2 w\n 1 J 0 720 m 12 720 l S\n" },
        { "a Null width draws nothing, a Null colour black",
          [](PdfDraw& w) {
              // INT_NULL as width stops the line before anything is written. A Null colour behaves
              // differently here than in DrawRect and DrawPolyPolyline, which draw nothing for it.
              w.DrawLine(0, 0, 100, 0, INT_NULL, RED);
              w.DrawLine(0, 0, 100, 0, 5, Color());
          },
          "0 0 0 RG\n0.6 w\n 1 J 0 720 m 12 720 l S\n" },
        { "End forgets the state",
          [](PdfDraw& w) {
              // Q undoes every colour set since its q, so what was remembered inside no longer
              // holds. The writer forgets all of it at End and repeats the colour even when, as
              // here, it had not changed.
              w.DrawRect(0, 0, 100, 100, RED);
              w.Begin();
              w.End();
              w.DrawRect(0, 0, 100, 100, RED);
          },
          "1 0 0 rg\n1 0 0 RG\n0 708 12 12 re\nf\nq\nQ\n1 0 0 rg\n1 0 0 RG\n0 708 12 12 re\nf\n" },
        { "a Null fill colour is written every time",
          [](PdfDraw& w) {
              // Null is written as black but is not skipped as a repeated colour, unlike the red
              // of the cases above.
              w.SetFillColor(Color());
              w.SetFillColor(Color());
          },
          "0 0 0 rg\n0 0 0 rg\n" },
    });
}

TEST(PdfGraphics, PolylinesTakeTheirPointsInTurn)
{
    const Point points[] = { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 200, 200 }, { 300, 300 } };
    ExpectContents({
        { "two polylines",
          [&](PdfDraw& w) {
              // The counts share one array of points: the first polyline takes points 0 to 2 and
              // the second points 3 and 4.
              const int counts[] = { 3, 2 };
              w.DrawPolyPolyline(points, 5, counts, 2, 1, RED, Color());
          },
          "1 0 0 RG\n0.12 w\n0 720 m\n12 720 l\n12 708 l\nS\n24 696 m\n36 684 l\nS\n" },
        { "counts 0 and 1 take one point each",
          [&](PdfDraw& w) {
              // Each polyline starts with a move and so uses up one point even when its count is
              // 0. The second one therefore starts at (100, 0), 12 points across.
              const int counts[] = { 0, 1 };
              w.DrawPolyPolyline(points, 5, counts, 2, 1, RED, Color());
          },
          "1 0 0 RG\n0.12 w\n0 720 m\nS\n12 720 m\nS\n" },
        { "counts beyond the points present stop at the last point",
          [&](PdfDraw& w) {
              // The first polyline takes 4 of the 5 points, the second gets the one that is left
              // instead of 1000, and the third finds none and writes nothing, not even an S.
              const int counts[] = { 4, 1000, 7 };
              w.DrawPolyPolyline(points, 5, counts, 3, 1, RED, Color());
          },
          "1 0 0 RG\n0.12 w\n0 720 m\n12 720 l\n12 708 l\n24 696 l\nS\n36 684 m\nS\n" },
        { "a Null colour or width draws nothing",
          [&](PdfDraw& w) {
              const int counts[] = { 2 };
              w.DrawPolyPolyline(points, 5, counts, 1, 1, Color(), Color());
              w.DrawPolyPolyline(points, 5, counts, 1, INT_NULL, RED, Color());
          },
          "" },
    });
}

TEST(PdfGraphics, PolygonsArePaintedOneByOneWithTheirHoles)
{
    // A square with a square hole, then a triangle.
    const Point points[] = { { 0, 0 },     { 600, 0 },   { 600, 600 }, { 0, 600 },   { 200, 200 }, { 400, 200 },
                             { 400, 400 }, { 200, 400 }, { 700, 0 },   { 800, 100 }, { 700, 100 } };
    // Subpolygon counts are points per ring and polygon counts are points per polygon: the 8
    // covers the two rings of 4, the 3 the triangle.
    const int subpolygons[] = { 4, 4, 3 };
    const int polygons[] = { 8, 3 };
    // Both rings run in the same direction, so the inner one is a hole only under the even-odd
    // rule. That is why fills are written as f* and B*; a plain f would fill the square
    // completely.
    const std::string square_with_hole = "0 720 m\n72 720 l\n72 648 l\n0 648 l\nh\n"
                                         "24 696 m\n48 696 l\n48 672 l\n24 672 l\nh\n";
    const std::string triangle = "84 720 m\n96 708 l\n84 708 l\nh\n";
    ExpectContents({
        { "filled",
          [&](PdfDraw& w) {
              // Each polygon gets its own paint operator after its last ring, so overlapping
              // polygons cover each other instead of cutting holes. The colour before them is
              // written once.
              w.DrawPolyPolyPolygon(points, 11, subpolygons, 3, polygons, 2, RED, 1, Color(), 0, Color());
          },
          "1 0 0 rg\n" + square_with_hole + "f*\n" + triangle + "f*\n" },
        { "outlined",
          [&](PdfDraw& w) {
              // The outline width of 20 dots is 2.4 points. With a Null fill only the stroke
              // colour is written, and the paths end with S.
              w.DrawPolyPolyPolygon(points, 11, subpolygons, 3, polygons, 2, Color(), 20, BLUE, 0, Color());
          },
          "0 0 1 RG\n2.4 w\n" + square_with_hole + "S\n" + triangle + "S\n" },
        { "both",
          [&](PdfDraw& w) { w.DrawPolyPolyPolygon(points, 11, subpolygons, 3, polygons, 2, RED, 1, BLUE, 0, Color()); },
          "1 0 0 rg\n0 0 1 RG\n0.12 w\n" + square_with_hole + "B*\n" + triangle + "B*\n" },
        { "an all-transparent pattern and a Null outline draw nothing",
          [&](PdfDraw& w) {
              // A set bit in the pattern is a transparent pixel, so a pattern of all ones leaves
              // nothing to fill, whereas 0 means a plain fill.
              w.DrawPolyPolyPolygon(points, 11, subpolygons, 3, polygons, 2, RED, 1, Color(), ~(uint64)0, Color());
          },
          "" },
        { "a subpolygon count of 0 takes one point and the walk goes on",
          [&](PdfDraw& w) {
              // The empty ring still uses up the point (0, 0), and the next ring takes the two
              // after it. That makes 3 points, which is where the polygon's count ends it.
              const int zero[] = { 0, 2 };
              const int one[] = { 3 };
              w.DrawPolyPolyPolygon(points, 11, zero, 2, one, 1, RED, 1, Color(), 0, Color());
          },
          "1 0 0 rg\n0 720 m\nh\n72 720 m\n72 648 l\nh\nf*\n" },
        { "counts beyond the points and subpolygons present stop where they end",
          [&](PdfDraw& w) {
              // The first ring asks for 9 points and gets the 4 there are. With no points left,
              // neither a second ring nor a second polygon is begun, so only one f* follows.
              const int many[] = { 9, 9 };
              const int huge[] = { 1000, 1000 };
              w.DrawPolyPolyPolygon(points, 4, many, 2, huge, 2, RED, 1, Color(), 0, Color());
          },
          "1 0 0 rg\n0 720 m\n72 720 l\n72 648 l\n0 648 l\nh\nf*\n" },
    });
}

TEST(PdfGraphics, HatchFillsSwitchColourSpacesOnlyWhenNeeded)
{
    const Point points[] = { { 0, 0 }, { 600, 0 }, { 0, 600 } };
    const int counts[] = { 3 };
    const std::string path = "0 720 m\n72 720 l\n0 648 l\nh\nf*\n";
    auto fill = [&](PdfDraw& w, uint64 pattern) {
        // One triangle is filled with the same colour each time and only the pattern varies, so
        // every operator before the path comes from a change of pattern.
        w.DrawPolyPolyPolygon(points, 3, counts, 1, counts, 1, RED, 1, Color(), pattern, Color());
    };
    ExpectContents({
        { "hatch, then plain in the same colour",
          [&](PdfDraw& w) {
              // The red is the same, but the current fill is now a pattern, so the plain fill must
              // write rg again; without it the second triangle would be hatched too.
              fill(w, 0x55AA55AA55AA55AA);
              fill(w, 0);
          },
          "/Cspat cs\n1 0 0 /Pat1 scn\n" + path + "1 0 0 rg\n" + path },
        { "one hatch, then another, then the first again",
          [&](PdfDraw& w) {
              // Four fills need only three scn: the last repeats the pattern already set. The
              // colour space is selected once, and going back to the first pattern finds its name
              // Pat1 again instead of making a third.
              fill(w, 0x55AA55AA55AA55AA);
              fill(w, 0x00FF00FF00FF00FF);
              fill(w, 0x55AA55AA55AA55AA);
              fill(w, 0x55AA55AA55AA55AA);
          },
          "/Cspat cs\n1 0 0 /Pat1 scn\n" + path + "1 0 0 /Pat2 scn\n" + path + "1 0 0 /Pat1 scn\n" + path + path },
        { "a plain fill after a hatch goes back to the plain colour",
          [&](PdfDraw& w) {
              fill(w, 0x55AA55AA55AA55AA);
              // DrawRect must notice the hatch as well, although it does not take a pattern
              // itself.
              w.DrawRect(0, 0, 10, 10, RED);
          },
          "/Cspat cs\n1 0 0 /Pat1 scn\n" + path + "1 0 0 rg\n1 0 0 RG\n0 718.8 1.2 1.2 re\nf\n" },
    });
}

TEST(PdfGraphics, EllipsesTakeMoreSegmentsAsTheyGrow)
{
    // The last two widths lie one dot apart on either side of a step from 34 to 38 segments. Two
    // of the rectangles have no height and must still give their full number of curves.
    const struct {
        Rect r;
        int segments;
    } cases[] = {
        { Rect(0, 0, 100, 60), 4 },    { Rect(0, 0, 128, 0), 4 },      { Rect(0, 0, 200, 200), 6 },
        { Rect(0, 0, 600, 600), 8 },   { Rect(0, 0, 2000, 10), 10 },   { Rect(0, 0, 40000, 10), 24 },
        { Rect(0, 0, 524288, 0), 34 }, { Rect(0, 0, 524289, 10), 38 },
    };
    for(const auto& c : cases) {
        // Every Bezier segment ends its line with c, so counting those lines counts the segments.
        std::string content = PageContent([&](PdfDraw& w) { w.DrawEllipse(c.r, RED, 1, Color()); });
        EXPECT_EQ(CountOf(content, " c\n"), c.segments) << c.r.Width();
    }
}

TEST(PdfGraphics, AnEllipseStartsAtAngleZeroAndRunsCounterClockwise)
{
    // 600 x 300 dots centred on (300, 150): 36 x 18 points around (36, 702).
    std::string content = PageContent([](PdfDraw& w) { w.DrawEllipse(Rect(0, 0, 600, 300), RED, 1, Color()); });
    // Eight segments; the first control point lies 18 * pi / 12 above (72, 702).
    EXPECT_EQ(content.substr(0, 28), "1 0 0 rg\n72 702 m\n72 706.71 ") << content;
    // The first segment ends at 45 degrees: (36 + 36 cos 45, 702 + 18 sin 45).
    EXPECT_NE(content.find(" 61.46 714.73 c\n"), std::string::npos) << content;
    // The last curve ends on the very coordinates of the opening move, 72 702, so an outline shows
    // no gap though no h closes the path.
    EXPECT_TRUE(content.ends_with(" 72 702 c\nf\n")) << content;
    // An ellipse is a single ring without holes, so it is painted with the plain f and B and not
    // with the starred forms that polygons use.
    const struct {
        Color fill;
        Color pen;
        const char* tail;
    } paints[] = { { RED, Color(), "c\nf\n" }, { Color(), BLUE, "c\nS\n" }, { RED, BLUE, "c\nB\n" } };
    for(const auto& p : paints)
        EXPECT_TRUE(
            PageContent([&](PdfDraw& w) { w.DrawEllipse(Rect(0, 0, 600, 300), p.fill, 1, p.pen); }).ends_with(p.tail))
            << p.tail;
    // With no fill and no usable width nothing is left to paint, so not even the pen's colour may
    // be written.
    EXPECT_EQ(PageContent([](PdfDraw& w) { w.DrawEllipse(Rect(0, 0, 600, 300), Color(), INT_NULL, BLUE); }), "");
}

TEST(PdfGraphics, RenderedShapesCoverTheirPixels)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    // 1200 dots are 144 points, so one pixel at 72 per inch is 25/3 dots.
    PdfDraw w;
    w.Init(1200, 1200);
    w.DrawRect(0, 0, 600, 600, RED);
    w.DrawEllipse(Rect(600, 0, 1200, 600), BLUE, 1, Color());
    // The inner square runs the same way round as the outer one, so the white hole probed below
    // depends on the even-odd fill.
    const Point frame[] = { { 0, 600 },   { 600, 600 }, { 600, 1200 }, { 0, 1200 },
                            { 200, 800 }, { 400, 800 }, { 400, 1000 }, { 200, 1000 } };
    const int sub[] = { 4, 4 };
    const int poly[] = { 8 };
    w.DrawPolyPolyPolygon(frame, 8, sub, 2, poly, 1, GREEN, 1, Color(), 0, Color());
    // The clip spans x from 600 to 900, half of the blue rectangle drawn after it. End has to come
    // before the red line, which would otherwise be cut off at 900.
    w.Clip(600, 600, 300, 600);
    w.DrawRect(600, 600, 600, 600, BLUE);
    w.End();
    w.DrawLine(600, 1100, 1200, 1100, 50, RED);
    w.EndPage();
    String doc = w.Finish();
    RenderedPage page = RenderFirstPage(doc);
    ASSERT_EQ(page.width, 144);
    ASSERT_EQ(page.height, 144);
    // Probes lie away from the shapes' edges, where smoothing would mix colours. The line is 50
    // dots thick, 6 pixels around row 132, so row 132 is full red; column 120 is dot 1000, beyond
    // the clip's end at 900.
    const struct {
        int x, y;
        unsigned rgb;
        const char* what;
    } probes[] = {
        { 10, 10, 0xFF0000, "inside the rectangle" }, { 108, 36, 0x0000FF, "the ellipse's centre" },
        { 74, 2, 0xFFFFFF, "the ellipse's corner" },  { 10, 110, 0x00FF00, "the polygon's frame" },
        { 36, 108, 0xFFFFFF, "the polygon's hole" },  { 80, 90, 0x0000FF, "inside the clip" },
        { 120, 90, 0xFFFFFF, "outside the clip" },    { 130, 132, 0xFF0000, "on the thick line" },
    };
    for(const auto& p : probes)
        EXPECT_EQ(page.Pixel(p.x, p.y), p.rgb) << p.what;
    EXPECT_EQ(QpdfProblems(doc), "");
}

// What the screen shows reaches the page: an arc in two halves makes a circle, each dashed
// pen leaves gaps at its own pattern's pace, and an excluded square stays blank within the
// rectangle drawn over it.
TEST(PdfGraphics, RenderedArcsDashesAndExclusionsShowAsOnTheScreen)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    // 1200 dots are 144 points; at 144 pixels per inch a pixel is 25/6 dots and 0.5 points.
    auto px = [](int dots) { return dots * 144 / 600; };
    // px works in whole numbers and cuts off the fraction: dot 652 is 156.48 and becomes row 156.
    // The checks below allow for being a pixel or so off.
    PdfDraw w;
    w.Init(1200, 1200);
    const Rect circle(100, 100, 500, 500);
    // The first call goes over the top from right to left, the second back underneath with the
    // points swapped. Only a counter-clockwise sweep in both makes the two halves a full circle.
    w.DrawArc(circle, Point(500, 300), Point(100, 300), 10, RED);
    w.DrawArc(circle, Point(100, 300), Point(500, 300), 10, RED);
    const int pens[] = { 1, PEN_DASH, PEN_DOT, PEN_DASHDOT, PEN_DASHDOTDOT };
    for(int i = 0; i < 5; i++)
        w.DrawLine(100, 652 + 100 * i, 1100, 652 + 100 * i, pens[i], BLUE);
    // The exclusion belongs to the state opened here, so End removes it again.
    w.Begin();
    EXPECT_TRUE(w.ExcludeClip(Rect(750, 200, 950, 400)));
    w.DrawRect(600, 50, 500, 500, GREEN);
    w.End();
    w.DrawRect(600, 560, 500, 20, GREEN); // after End nothing is excluded
    w.EndPage();
    String doc = w.Finish();
    EXPECT_EQ(QpdfProblems(doc), "");
    RenderedPage page = RenderFirstPage(doc, 144);
    ASSERT_EQ(page.width, 288);
    ASSERT_EQ(page.height, 288);
    // Whether any pixel within 2 of (x, y) has the colour.
    auto near = [&](int x, int y, unsigned rgb) {
        // The circle's line is 10 dots wide, only 2.4 pixels, and its position is rounded twice,
        // so a 5 x 5 neighbourhood is searched instead of one pixel.
        for(int dy = -2; dy <= 2; dy++)
            for(int dx = -2; dx <= 2; dx++)
                if(page.Pixel(x + dx, y + dy) == rgb)
                    return true;
        return false;
    };
    for(int degrees = 0; degrees < 360; degrees += 45) {
        double a = degrees * M_PI / 180;
        // The sine is subtracted because dots count downward from the top. Steps of 45 degrees
        // test both arcs and the points where they meet.
        int x = px(300 + (int)std::lround(200 * std::cos(a))), y = px(300 - (int)std::lround(200 * std::sin(a)));
        EXPECT_TRUE(near(x, y, 0xFF0000)) << "the circle at " << degrees << " degrees";
    }
    // An arc is a stroke only; red at the centre would mean that it had been filled.
    EXPECT_FALSE(near(px(300), px(300), 0xFF0000)) << "the circle's centre";
    // The inked columns of each line, in runs; the first dash's length in pixels at 0.5
    // points each: 18 pixels of the screen are 13.5 points.
    const struct {
        const char* pen;
        double first; // pixels
    } expect[] = { { "solid", 240 }, { "dash", 27 }, { "dot", 4.5 }, { "dash-dot", 13.5 }, { "dash-dot-dot", 13.5 } };
    // Each row is scanned from 4 pixels before the line to 4 after it, so that caps and rounding
    // at its ends are seen. A column counts as inked if the row or either neighbour is blue, since
    // a line one dot wide covers only about a quarter of a pixel.
    for(int i = 0; i < 5; i++) {
        int y = px(652 + 100 * i);
        std::vector<int> runs;
        bool in = false;
        for(int x = px(100) - 4; x <= px(1100) + 4; x++) {
            bool ink =
                page.Pixel(x, y - 1) == 0x0000FF || page.Pixel(x, y) == 0x0000FF || page.Pixel(x, y + 1) == 0x0000FF;
            // A run begins where ink follows a gap. Pushing the 0 first ensures that runs.back()
            // exists when the column is counted.
            if(ink && !in)
                runs.push_back(0);
            if(ink)
                runs.back()++;
            in = ink;
        }
        ASSERT_FALSE(runs.empty()) << expect[i].pen;
        // The solid line is 1000 dots long, 240 pixels; a dash of 13.5 points is 27 pixels at 0.5
        // points each. The tolerance of 2 takes up smoothing at the run's ends.
        EXPECT_NEAR(runs[0], expect[i].first, 2) << expect[i].pen;
        if(i == 0)
            EXPECT_EQ(runs.size(), 1u) << "a solid line has no gaps";
        else
            EXPECT_GE(runs.size(), 5u) << expect[i].pen << " has gaps";
    }
    EXPECT_EQ(page.Pixel(px(850), px(300)), 0xFFFFFFu) << "the excluded square";
    // Two points lie just inside opposite corners of the green rectangle, the other four 10 dots,
    // or 2.4 pixels, outside each side of the excluded square. Together they show that the hole is
    // no larger than asked for.
    const Point filled[] = { { 610, 60 }, { 1090, 540 }, { 850, 190 }, { 850, 410 }, { 740, 300 }, { 960, 300 } };
    for(Point p : filled)
        EXPECT_EQ(page.Pixel(px(p.x), px(p.y)), 0x00FF00u) << "the rectangle at " << p.x << ", " << p.y;
    // The strip is 20 dots high and covers rows 134.4 to 139.2, so row 136 is completely green.
    EXPECT_EQ(page.Pixel(px(850), px(570)), 0x00FF00u) << "below the rectangle, after End";
}
