// Logical positions: the word encoding, the resolution of each alignment as tables of
// cases, the special sizes, the setters and the queries in parent and screen coordinates.

#include "tests/ctrl/support/ctrl_probe.h"
#include "tests/support/page_example.h"

#include "ctrl/settings/layout_zoom_internal.h"
#include "draw/font/font_metrics.h"
#include "richtext/paint/page_draw.h"

#include <gtest/gtest.h>

using namespace Qor;
using namespace QorTest;

namespace {

// A 1024 x 768 screen.
struct ScreenPlatform : Platform {
    // Visible rectangles are cut to the screen, and MaximumSize answers its size, only when a
    // screen is reported.
    bool HasScreen() const override { return true; }
    Rect GetScreenRect() override { return Rect(0, 0, 1024, 768); }
};

} // namespace

namespace {

TEST(LogicalPosWord, ValuesWrapToFifteenBitsAndSignExtend)
{
    // The last two rows leave the 15-bit range of -16384 to 16383: 40000 - 32768 = 7232 is kept as
    // it is, while 16384 has the sign bit set and reads back as -16384.
    struct Case {
        int a, b;
        int read_a, read_b;
    } cases[] = {
        { 0, 0, 0, 0 },
        { 16383, -16384, 16383, -16384 },
        { -1, -2, -1, -2 },
        { 16384, 32768, -16384, 0 }, // only the low 15 bits are kept
        { -16385, 40000, 16383, 7232 },
    };
    // Running the values under all four alignments shows that neither number spills into the
    // alignment bits or into the other number.
    for(const Case& c : cases)
        for(int align = 0; align < 4; align++) {
            dword w = MakeLogicalPosWord(align, c.a, c.b);
            EXPECT_EQ(GetLogicalPosAlign(w), align);
            EXPECT_EQ(GetLogicalPosA(w), c.read_a) << c.a;
            EXPECT_EQ(GetLogicalPosB(w), c.read_b) << c.b;
        }
    EXPECT_EQ(MakeLogicalPosWord(ALIGN_NEAR, 0, 0), LOGPOS_DEFAULT);
    EXPECT_EQ(MakeLogicalPosWord(ALIGN_BOTH, 0, 0), LOGPOS_FILL);
}

TEST(LogicalPosWord, Emptiness)
{
    // Emptiness is judged from the word alone, without an extent. With ALIGN_NEAR, b is the size,
    // so 5, 1 is not empty but 5, -1 is.
    struct Case {
        int align, a, b;
        bool empty;
    } cases[] = {
        { ALIGN_NEAR, 0, 0, true },  { ALIGN_NEAR, 5, 1, false },  { ALIGN_NEAR, 5, -1, true },
        { ALIGN_FAR, 0, 10, false }, { ALIGN_CENTER, 0, 0, true }, { ALIGN_BOTH, 3, 3, true },
        { ALIGN_BOTH, 3, 4, false }, { ALIGN_BOTH, 4, 3, true },
    };
    for(const Case& c : cases)
        EXPECT_EQ(IsLogicalPosEmpty(MakeLogicalPosWord(c.align, c.a, c.b)), c.empty)
            << c.align << " " << c.a << " " << c.b;
    EXPECT_TRUE(IsLogicalPosEmpty(LOGPOS_DEFAULT));
}

TEST(LogicalPosWord, ResolvesEachAlignment)
{
    // The minimum, standard and maximum sizes differ by a factor of ten, so a result shows which
    // one was used.
    LogicalPosSizes sizes{ 7, 70, 700 };
    // ALIGN_FAR measures from the far edge: 200 - 10 = 190, and 190 - 50 = 140. ALIGN_BOTH takes a
    // and b as margins, 10 and 200 - 20 = 180. ALIGN_CENTER halves the free space and adds a: (201
    // - 50) / 2 = 75, and 65 with an offset of -10. A special size may also stand in the position,
    // as in 70 + 700 = 770.
    struct Case {
        int align, a, b, extent;
        int64 near, far;
    } cases[] = {
        { ALIGN_NEAR, 10, 50, 200, 10, 60 },
        { ALIGN_NEAR, -10, 50, 200, -10, 40 },
        { ALIGN_NEAR, 10, -5, 200, 10, 10 }, // a negative size is empty
        { ALIGN_NEAR, 10, 0, 200, 10, 10 },
        { ALIGN_FAR, 10, 50, 200, 140, 190 },
        { ALIGN_FAR, 10, 50, 0, -60, -10 },
        { ALIGN_BOTH, 10, 20, 200, 10, 180 },
        { ALIGN_BOTH, 10, 20, 25, 10, 10 }, // size -5 counts as 0
        { ALIGN_BOTH, 0, 0, 0, 0, 0 },
        { ALIGN_CENTER, 0, 50, 201, 75, 125 },
        { ALIGN_CENTER, -10, 50, 201, 65, 115 },
        { ALIGN_CENTER, 0, 51, 0, -25, 26 }, // -51 / 2 truncates toward zero
        { ALIGN_NEAR, 0, POS_MINSIZE, 100, 0, 7 },
        { ALIGN_NEAR, POS_STDSIZE, POS_MAXSIZE, 100, 70, 770 },
        { ALIGN_FAR, 0, POS_STDSIZE, 100, 30, 100 },
        { ALIGN_BOTH, 16383, 16383, 16383, 16383, 16383 },
        { ALIGN_FAR, -16384, 16383, 16383, 16384, 32767 },
    };
    for(const Case& c : cases) {
        AxisPlacement p = ResolveLogicalPosWord(MakeLogicalPosWord(c.align, c.a, c.b), c.extent, sizes);
        EXPECT_EQ(p.near, c.near) << c.align << " " << c.a << " " << c.b << " in " << c.extent;
        EXPECT_EQ(p.far, c.far) << c.align << " " << c.a << " " << c.b << " in " << c.extent;
    }
}

TEST(LogicalPosWord, HugeSpecialSizesDoNotOverflow)
{
    // With ALIGN_FAR the special size is subtracted twice, once as the offset and once as the
    // size. The near edge is then about -4.29 billion, which needs the 64-bit arithmetic; the
    // expected value is widened before it is multiplied for the same reason.
    LogicalPosSizes sizes{ INT32_MAX, INT32_MAX, INT32_MAX };
    AxisPlacement p = ResolveLogicalPosWord(MakeLogicalPosWord(ALIGN_FAR, POS_MAXSIZE, POS_MAXSIZE), 100, sizes);
    EXPECT_EQ(p.near, 100 - 2 * int64(INT32_MAX));
    EXPECT_EQ(p.far, 100 - int64(INT32_MAX));
}

// A control whose size operations answer fixed sizes.
struct Sized : Ctrl {
    // Six different numbers, so a mix-up of the axes or of the three sizes shows in the rectangle.
    Size MinimumSize() const override { return Size(11, 12); }
    Size StandardSize() const override { return Size(21, 22); }
    Size MaximumSize() const override { return Size(31, 32); }
};

// The parent has no frame at first, so its view is the full 200 x 100 that the expected rectangles
// are worked out from.
struct PlacementFixture : testing::Test {
    TreeStateScope tree_state;
    Ctrl parent;
    Sized child;
    void SetUp() override
    {
        parent.SetRect(0, 0, 200, 100);
        parent.AppendChild(child);
    }
};

TEST_F(PlacementFixture, SettersResolveInTheParentsView)
{
    // The cases run one after another on the same child, so each setter chain places both axes and
    // leaves nothing over from the case before. Right placement gives 200 - 10 = 190 and 190 - 50
    // = 140. Stretching past the view, from 150 to 200 - 60 = 140, collapses to zero width at 150.
    // The maximum size of 31 x 32 at the far corner starts at 169, 68.
    struct Case {
        const char* what;
        void (*set)(Ctrl&);
        Rect rect;
    } cases[] = {
        { "PlaceRight", [](Ctrl& c) { c.PlaceRight(10, 50).PlaceTop(5, 20); }, Rect(140, 5, 190, 25) },
        { "PlaceBottom", [](Ctrl& c) { c.PlaceLeft(3, 4).PlaceBottom(10, 20); }, Rect(3, 70, 7, 90) },
        { "Stretch", [](Ctrl& c) { c.StretchHorizontal(10, 20).StretchVertical(1, 2); }, Rect(10, 1, 180, 98) },
        { "StretchPast", [](Ctrl& c) { c.StretchHorizontal(150, 60).StretchVertical(0, 0); }, Rect(150, 0, 150, 100) },
        { "Centre", [](Ctrl& c) { c.CentreHorizontal(50, 0).CentreVertical(10, -10); }, Rect(75, 35, 125, 45) },
        { "SetRect", [](Ctrl& c) { c.SetRect(Rect(1, 2, 11, 22)); }, Rect(1, 2, 11, 22) },
        { "NegativeSize", [](Ctrl& c) { c.SetRect(5, 6, -10, -1); }, Rect(5, 6, 5, 6) },
        { "Min", [](Ctrl& c) { c.SetRect(0, 0, POS_MINSIZE, POS_MINSIZE); }, Rect(0, 0, 11, 12) },
        { "Std", [](Ctrl& c) { c.SetRect(0, 0, POS_STDSIZE, POS_STDSIZE); }, Rect(0, 0, 21, 22) },
        { "Max", [](Ctrl& c) { c.PlaceRight(0, POS_MAXSIZE).PlaceBottom(0, POS_MAXSIZE); }, Rect(169, 68, 200, 100) },
        { "Fill", [](Ctrl& c) { c.FillParent(); }, Rect(0, 0, 200, 100) },
    };
    for(const Case& c : cases) {
        c.set(child);
        EXPECT_EQ(child.GetRectInParent(), c.rect) << c.what;
        // These setters place in the view, never in the frame area.
        EXPECT_FALSE(child.IsInFrameArea()) << c.what;
    }
}

TEST_F(PlacementFixture, CoordinatesWrapAtTheRecordsRange)
{
    Ctrl big;
    // 16000 stays below 16383, the largest size a position word can hold.
    big.SetRect(0, 0, 16000, 16000);
    big.AppendChild(child);
    child.PlaceRight(-16000, 16000); // far past the int16 range: left 16000, right 32000
    EXPECT_EQ(child.GetRectInParent().left, 16000);
    EXPECT_EQ(child.GetRectInParent().right, 32000);
    // A negative distance from the right edge goes beyond the parent: 16000 + 16384 = 32384 for
    // the right side, and 32384 - 16383 = 16001 for the left.
    child.PlaceRight(-16384, 16383);
    EXPECT_EQ(child.GetRectInParent().left, 16001);
    EXPECT_EQ(child.GetRectInParent().right, int16(16001 + 16383));
}

TEST_F(PlacementFixture, FillParentInFrameAreaCoversTheWholeRectangle)
{
    // The border takes one pixel on each side, so filling the view gives 198 x 98. The same fill
    // words in the frame area resolve against the whole 200 x 100.
    BorderFrame border(GetBlackBorder());
    parent.SetFrame(border);
    Ctrl view_child;
    parent.AppendChild(view_child);
    view_child.FillParent();
    EXPECT_EQ(view_child.GetRectInParent(), Rect(0, 0, 198, 98));
    child.SetFrameRect(0, 0, 0, 0);
    // The second argument puts the child in the frame area, so one pair of words can mean two
    // different rectangles.
    child.SetPos(LogicalPos{ LOGPOS_FILL, LOGPOS_FILL }, true);
    EXPECT_EQ(child.GetRectInParent(), Rect(0, 0, 200, 100));
    EXPECT_TRUE(child.IsInFrameArea());
}

TEST_F(PlacementFixture, UnchangedSetterDoesNothingUnlessItLeavesTheFrameArea)
{
    Journal j;
    Probe p("P", j);
    parent.AppendChild(p);
    p.SetRect(1, 2, 3, 4);
    j.clear();
    p.SetRect(1, 2, 3, 4);
    EXPECT_TRUE(j.empty());
    // The numbers are the same but the area they count from is not, so this is a position change.
    // The size stays, so there is no layout.
    p.SetFrameRect(1, 2, 3, 4);
    EXPECT_EQ(j, (Journal{ "P:State100" }));
    EXPECT_TRUE(p.IsInFrameArea());
    j.clear();
    p.SetRect(1, 2, 3, 4);
    EXPECT_EQ(j, (Journal{ "P:State100" }));
    EXPECT_FALSE(p.IsInFrameArea());
}

TEST_F(PlacementFixture, PositionChangeLaysOutAndNotifies)
{
    Journal j;
    Probe p("P", j);
    parent.AppendChild(p);
    // Drops whatever was logged before, so that the journal holds only the entries of the SetRect
    // below.
    j.clear();
    p.SetRect(0, 0, 10, 10);
    // The view grows from nothing to 10 x 10, so the change of size and the layout come first and
    // the position change last.
    EXPECT_EQ(j, (Journal{ "P:State101", "P:Layout", "P:State100" }));
    j.clear();
    p.SetRect(5, 5, 10, 10); // moved, same size: the view is unchanged
    EXPECT_EQ(j, (Journal{ "P:State100" }));
}

// The layout zoom measures a sample twice as wide and three times as high as its design size
// for as long as the scope lives.
struct ZoomScope {
    // The setter returns the measure it replaces, so this one initializer both saves the old and
    // installs the new. The design size is 99 x 13, which makes the zoom 2 across and 3 down.
    LayoutSampleMeasure saved_measure = SetLayoutSampleMeasure([] { return Size(2 * 99, 3 * 13); });
    // Saved before the constructor's body invalidates the zoom, since measuring the zoom also sets
    // the rich text zoom.
    ZoomRatio saved_rich_zoom = RichScreenZoom();
    ZoomScope() { InvalidateLayoutZoom(); }
    ~ZoomScope()
    {
        // The old measure goes back before the zoom is invalidated, so the next use measures with
        // it. The rich text zoom is put back last.
        SetLayoutSampleMeasure(saved_measure);
        InvalidateLayoutZoom();
        SetRichScreenZoom(saved_rich_zoom.m, saved_rich_zoom.d);
    }
};

// The placing example of docs/window_core.md, in a view of 400 x 300 and then 500 x 400.
TEST(PlacementPage, TheExamplesControlsFollowTheViewAsThePageSays)
{
    // The example code runs once, before the loop, and its text is also compared with the page, so
    // the page cannot drift from what is tested here.
    TreeStateScope tree_state;
    Ctrl window, name, notes, ok, cancel;
    window.SetRect(0, 0, 400, 300);
    for(Ctrl* c : { &name, &notes, &ok, &cancel })
        window.AppendChild(*c);
    // clang-format off
    QOR_PAGE_EXAMPLE(placing_example,
        name.PlaceLeft(8, 200).PlaceTop(8, 24);
        notes.StretchHorizontal(8, 8).StretchVertical(40, 44);
        ok.PlaceRight(96, 80).PlaceBottom(8, 28);
        cancel.PlaceRight(8, 80).PlaceBottom(8, 28);
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("window_core.md", placing_example));
    // At 400 x 300 the notes end at 400 - 8 = 392 and 300 - 44 = 256. OK ends at 400 - 96 = 304
    // and Cancel starts at 392 - 80 = 312, which leaves 8 between them. In the larger view the
    // name stays, the notes stretch and both buttons shift by 100.
    struct Case {
        Size view;
        Rect name, notes, ok, cancel;
    } cases[] = {
        { Size(400, 300), Rect(8, 8, 208, 32), Rect(8, 40, 392, 256), Rect(224, 264, 304, 292),
          Rect(312, 264, 392, 292) },
        { Size(500, 400), Rect(8, 8, 208, 32), Rect(8, 40, 492, 356), Rect(324, 364, 404, 392),
          Rect(412, 364, 492, 392) },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.cx << " x " << c.view.cy);
        // Only the window is resized; the children are placed again from the positions stored
        // before the loop. The window is not open, so the new size takes effect at once.
        window.SetRect(0, 0, c.view.cx, c.view.cy);
        EXPECT_EQ(name.GetRectInParent(), c.name);
        EXPECT_EQ(notes.GetRectInParent(), c.notes);
        EXPECT_EQ(ok.GetRectInParent(), c.ok);
        EXPECT_EQ(cancel.GetRectInParent(), c.cancel);
    }
}

TEST_F(PlacementFixture, ZoomedSettersGoThroughTheZoom)
{
    // Distances and sizes are both scaled, x by 2 and y by 3. PlaceRightZoomed(1, 10) is thus 2
    // from the edge and 20 wide: 198 and 178.
    ZoomScope zoom;
    child.PlaceLeftZoomed(1, 10).PlaceTopZoomed(1, 10);
    EXPECT_EQ(child.GetRectInParent(), Rect(2, 3, 22, 33));
    child.PlaceRightZoomed(1, 10).PlaceBottomZoomed(1, 10);
    EXPECT_EQ(child.GetRectInParent(), Rect(178, 67, 198, 97));
    child.StretchHorizontalZoomed(5, 5).StretchVerticalZoomed(5, 5);
    EXPECT_EQ(child.GetRectInParent(), Rect(10, 15, 190, 85));
    child.CentreHorizontalZoomed(20, 5);
    // The size of 20 becomes 40 and the offset of 5 becomes 10: (200 - 40) / 2 = 80, plus 10.
    EXPECT_EQ(child.GetRectInParent().left, 10 + 80);
}

TEST_F(PlacementFixture, OpenTopLevelControlAsksTheWindowSystem)
{
    // Static because a member function of a local class cannot use an automatic variable of the
    // function around it. It outlives the test, so it is cleared before use.
    static Rect asked;
    asked = Rect();
    struct Desktop : Platform {
        Rect GetWorkArea() override { return Rect(0, 0, 1000, 800); }
        void SetWindowRect(Ctrl&, const Rect& r) override { asked = r; }
    } desktop;
    PlatformScope installed(desktop);
    Journal j;
    Probe top("T", j);
    top.SetRect(0, 0, 100, 100);
    OpenWindow w(top);
    j.clear();
    top.PlaceRight(10, 300);
    // An open top-level control resolves against the work area: 1000 - 10 = 990 and 990 - 300 =
    // 690. The vertical placement is carried along unchanged.
    EXPECT_EQ(asked, Rect(690, 0, 990, 100));
    EXPECT_EQ(j, (Journal{ "T:State100" }));
    // The stored words wait for the window system's answer.
    EXPECT_EQ(top.GetRectInParent(), Rect(0, 0, 100, 100));
    // Plays the window system's answer. The adopted rectangle is stored as near-aligned words, so
    // the right alignment asked for above is gone afterwards.
    top.AdoptRect(Rect(690, 0, 990, 100));
    EXPECT_EQ(top.GetRectInParent(), Rect(690, 0, 990, 100));
    EXPECT_EQ(GetLogicalPosAlign(top.GetLogicalPos().x), ALIGN_NEAR);
}

TEST_F(PlacementFixture, ScreenRectanglesFollowTheAncestors)
{
    // The parent's border shifts a child in its view by one pixel: 100 + 1 + 10 = 111 and 50 + 1 +
    // 20 = 71. The child's own border then insets its view by one more.
    BorderFrame border(GetBlackBorder());
    parent.SetRect(100, 50, 200, 100);
    parent.SetFrame(border);
    child.SetRect(10, 20, 30, 40);
    child.SetFrame(border);
    EXPECT_EQ(parent.GetRectOnScreen(), Rect(100, 50, 300, 150));
    EXPECT_EQ(parent.GetViewRectOnScreen(), Rect(101, 51, 299, 149));
    EXPECT_EQ(child.GetRectOnScreen(), Rect(111, 71, 141, 111));
    EXPECT_EQ(child.GetViewRectOnScreen(), Rect(112, 72, 140, 110));
    Ctrl framed;
    parent.AppendChild(framed);
    // In the frame area the parent's border is not added, so the place counts from the parent's
    // outer corner at 100, 50.
    framed.SetFrameRect(0, 0, 5, 5);
    EXPECT_EQ(framed.GetRectOnScreen(), Rect(100, 50, 105, 55));
}

TEST_F(PlacementFixture, VisibleRectanglesAreClippedByAncestorsAndScreen)
{
    ScreenPlatform screen;
    PlatformScope installed(screen);
    BorderFrame border(GetBlackBorder());
    // The parent covers -50 to 150 across, so it reaches past the left edge of the screen and its
    // own right edge cuts children at 150.
    parent.SetRect(-50, 10, 200, 100);
    child.SetFrame(border);
    // A child placed at 60 lands at 60 - 50 = 10. In the last case the child starts at 250, beyond
    // the cut at 150, so its right side is raised to its left and the width is zero.
    struct Case {
        Rect placed;
        Rect visible;
        Rect view;
    } cases[] = {
        { Rect(60, 10, 80, 30), Rect(10, 20, 30, 40), Rect(11, 21, 29, 39) },
        // Cut on the left by the screen: the view keeps its true left edge.
        { Rect(0, 0, 60, 20), Rect(0, 10, 10, 30), Rect(0, 11, 9, 29) },
        // Cut on the right by the parent.
        { Rect(190, 0, 230, 20), Rect(140, 10, 150, 30), Rect(141, 11, 150, 29) },
        // Outside the parent: nothing visible, never inverted.
        { Rect(300, 0, 320, 20), Rect(250, 10, 250, 30), Rect(251, 11, 251, 29) },
    };
    for(const Case& c : cases) {
        child.SetRect(c.placed);
        EXPECT_EQ(child.GetVisibleScreenRect(), c.visible) << Describe(c.placed);
        EXPECT_EQ(child.GetVisibleScreenView(), c.view) << Describe(c.placed);
    }
}

TEST(CtrlSizes, BaseSizesFollowTheStandardFontAndFrames)
{
    TreeStateScope tree_state;
    // The expected sizes are computed from the font in use, so the test does not depend on which
    // one that is.
    int fh = GetStandardFontSize().cy;
    Ctrl c;
    EXPECT_EQ(c.MinimumSize(), Size(fh / 2, fh + 2));
    // The division comes before the multiplication: a font height of 15 gives 15 / 2 * 10 = 70,
    // not 75.
    EXPECT_EQ(c.StandardSize(), Size(fh / 2 * 10, fh + 2));
    BorderFrame border(GetBlackBorder());
    c.SetFrame(border);
    // The border adds 2 on each axis to the minimum size. The maximum size further down is the
    // plain screen size, with the border still set.
    EXPECT_EQ(c.MinimumSize(), Size(fh / 2 + 2, fh + 4));
    EXPECT_EQ(c.MaximumSize(), Size(0, 0)); // no screen known
    ScreenPlatform screen;
    PlatformScope installed(screen);
    EXPECT_EQ(c.MaximumSize(), Size(1024, 768));
}

TEST(CtrlSizes, StandardWidthSaturates)
{
    // The base StandardSize takes ten times the width of the overridden MinimumSize. That would
    // overflow an int here, so the width stops at INT32_MAX while the height is passed on
    // unchanged.
    struct Wide : Ctrl {
        Size MinimumSize() const override { return Size(INT32_MAX / 2, 1); }
    } c;
    EXPECT_EQ(c.StandardSize(), Size(INT32_MAX, 1));
}

} // namespace
