// The pop-up table on a private X server: where and how large it opens, the keys and clicks
// that close it, and the notification each way of closing sends.
#include "lists/popup/popup_table.h"

#include "tests/support/x11/input_window.h"

#include "ctrl/settings/gui_settings.h"
#include "draw/look/sys_colors.h"
#include "foundation/values/format.h"
#include "tests/support/lambda_callback.h"
#include "widgets/skin/popup_animation.h"

#include <X11/keysym.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// A window with one plain control that owns the pop-up.
class OwnerPanel : public InputRecorder {
public:
    Ctrl owner;

    OwnerPanel()
    {
        take_keys = false;
        // Left, top, width and height within the panel. With the panel at screen position 40, 40
        // the owner spans x 60 to 180 and y 50 to 70.
        owner.SetRect(20, 10, 120, 20);
        AppendChild(owner);
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), SysColorFace()); }
};

// Keeps the table as a plain member, apart from the window, so one table can be popped up, closed
// and popped up again. Both callbacks write into events, in the order they are called.
class PopUpTableGui : public PrivateDisplayTest {
protected:
    OwnerPanel panel;
    PopUpTable table;
    std::vector<std::string> events;
    std::optional<OpenInput> window;
    int animation = 0;

    void SetUp() override
    {
        PrivateDisplayTest::SetUp();
        ASSERT_TRUE(HasXTest());
        animation = GetPopupAnimation();
        // The setting is global, not the table's, so the old value is kept for TearDown. Without
        // animation the placement tests need not wait for a slide.
        SetPopupAnimation(0);
        table.SetupDropDown();
        table.WhenSelect = Lambda([this] { events.push_back("select " + std::to_string(table.GetCursor())); });
        table.WhenCancel = Lambda([this] { events.push_back("cancel"); });
    }
    void TearDown() override
    {
        // Members outlive TearDown, so the window is closed by hand to be gone before the base
        // class's TearDown runs.
        window.reset();
        SetPopupAnimation(animation);
        PrivateDisplayTest::TearDown();
    }
    void Fill(int n)
    {
        for(int i = 0; i < n; i++)
            table.AddValue(String(Format("Row %d", i)));
    }
    // The panel at the screen position given, 300 x 200.
    void OpenAt(Point p)
    {
        window.emplace(panel, Rect(p, Size(300, 200)));
        ASSERT_TRUE(window->IsOpen());
    }
    void PopUp(int width = 0)
    {
        table.PopUp(&panel.owner, width);
        ASSERT_TRUE(table.IsPoppedUp());
        // The pop-up becomes visible through the event loop, so the test pumps until it is there,
        // then a little longer for the events that follow.
        ASSERT_TRUE(PumpUntil([&] { return table.GetPopup() && table.GetPopup()->IsVisible(); }));
        PumpFor(50);
    }
    Rect PopupRect() { return table.GetPopup() ? table.GetPopup()->GetRectOnScreen() : Rect(0, 0, 0, 0); }
    int RowHeight() { return table.GetDefaultRowHeight(); }
};

TEST_F(PopUpTableGui, AShortListOpensJustTallEnoughBelowItsOwner)
{
    Fill(3);
    OpenAt(Point(40, 40));
    PopUp();
    Rect owner = panel.owner.GetRectOnScreen();
    // Three rows plus 2 pixels: with rows 20 high that would be 62, from y 70 to 132. The 2 pixels
    // lie inside the table, which fills the pop-up.
    EXPECT_EQ(PopupRect(), Rect(owner.left, owner.bottom, owner.right, owner.bottom + 3 * RowHeight() + 2));
    EXPECT_EQ(table.GetRectOnScreen(), PopupRect()) << "the table fills its pop-up";
    EXPECT_FALSE(table.GetScrollBar().IsVisible()) << "nothing to scroll";
    EXPECT_TRUE(table.HasFocus());
    EXPECT_EQ(table.GetCursor(), 0) << "the focus put the cursor on the first row";
}

TEST_F(PopUpTableGui, ALongListOpensDropLinesHighWithTheCursorRowTowardsTheMiddle)
{
    Fill(40);
    table.SetCursor(30);
    OpenAt(Point(40, 40));
    PopUp();
    EXPECT_EQ(PopupRect().Height(), 16 * RowHeight() + 2);
    EXPECT_TRUE(table.GetScrollBar().IsVisible());
    int view = table.GetViewSize().cy;
    // Half of the room left over goes above the cursor row. With rows 20 high and a view of 320,
    // row 30 at 600 gives 600 - 150 = 450. The furthest scroll would be 800 - 320 = 480, so the
    // end of the list does not interfere.
    EXPECT_EQ(table.GetScrollPos(), table.GetLineY(30) - (view - RowHeight()) / 2);
    EXPECT_EQ(table.GetCursor(), 30);
}

TEST_F(PopUpTableGui, TheWidthIsTheOwnersOrTheOneAskedForFromTheOwnersLeftEdge)
{
    Fill(3);
    OpenAt(Point(40, 40));
    Rect owner = panel.owner.GetRectOnScreen();
    for(int width : { 0, 300 }) {
        SCOPED_TRACE(width);
        PopUp(width);
        EXPECT_EQ(PopupRect().left, owner.left);
        EXPECT_EQ(PopupRect().Width(), width ? width : owner.Width());
        // Escape, given straight to the table, closes the list so that the next width starts from
        // a closed pop-up.
        ASSERT_TRUE(table.ProcessKey(27, 1));
    }
}

// Wider than its owner at the screen's right edge, the list is moved left onto the screen, so
// that its scroll bar stays in sight.
TEST_F(PopUpTableGui, NearTheBottomRightOfTheScreenItOpensAboveItsOwnerMovedOntoTheScreen)
{
    Fill(10);
    // The owner 10 pixels above the screen's bottom, and right at its right edge.
    OpenAt(Point(1024 - 140, 768 - 40));
    PopUp(400);
    Rect owner = panel.owner.GetRectOnScreen();
    int right = GetScreenRect().right;
    // The owner spans x 904 to 1024 and y 738 to 758, so ten rows do not fit below and the list
    // ends at the owner's top. From the owner's left edge 400 pixels would reach 1304, so the list
    // starts at 1024 - 400 = 624.
    EXPECT_EQ(PopupRect(), Rect(right - 400, owner.top - 10 * RowHeight() - 2, right, owner.top));
}

TEST_F(PopUpTableGui, TheSlideOpeningEndsAtTheSamePlace)
{
    SetPopupAnimation(POPUP_ANIMATION_SLIDE);
    Fill(5);
    OpenAt(Point(40, 40));
    PopUp();
    Rect owner = panel.owner.GetRectOnScreen();
    EXPECT_EQ(PopupRect(), Rect(owner.left, owner.bottom, owner.right, owner.bottom + 5 * RowHeight() + 2));
    EXPECT_EQ(table.GetRectOnScreen(), PopupRect());
}

// Each key and click that closes the list, and the notification it sends.
TEST_F(PopUpTableGui, EnterAndAltDownPickEscapeAndAClickOutsideCancel)
{
    Fill(4);
    OpenAt(Point(40, 40));
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* event;
    } cases[] = {
        { "Enter", [] { TypeKey(XK_Return); }, "select 0" },
        { "Alt+Down", [] { TypeKey(XK_Down, { XK_Alt_L }); }, "select 0" },
        { "Escape", [] { TypeKey(XK_Escape); }, "cancel" },
        { "a click outside", [&] { Click(window->GetWindow(), Point(250, 150)); }, "cancel" },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        PopUp();
        c.act();
        ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
        // Gives a second notification time to arrive, so that the comparison below shows there was
        // just one.
        PumpFor(50);
        EXPECT_EQ(events, std::vector<std::string>{ c.event });
        EXPECT_FALSE(table.IsPoppedUp());
        EXPECT_EQ(table.GetPopup(), nullptr);
        EXPECT_EQ(table.GetParent(), nullptr) << "the table left its closed pop-up";
    }
}

TEST_F(PopUpTableGui, TheCursorFollowsThePointerAndAClickPicksTheRow)
{
    Fill(4);
    OpenAt(Point(40, 40));
    PopUp();
    Rect view = table.GetViewRectOnScreen();
    // Screen coordinates of the middle of a row, for use with the root window. Four rows need no
    // scrolling, so a row's offset counts from the top of the view.
    Point row2(view.left + 10, view.top + table.GetLineY(2) + RowHeight() / 2);
    Point row3(view.left + 10, view.top + table.GetLineY(3) + RowHeight() / 2);
    MovePointer(DefaultRootWindow(display), row3);
    EXPECT_TRUE(PumpUntil([&] { return table.GetCursor() == 3; })) << "the cursor follows the pointer";
    EXPECT_TRUE(events.empty());
    // The cursor is on row 3 by now, so "select 2" shows that the click picks the row under it and
    // not the one that had the cursor.
    Click(DefaultRootWindow(display), row2);
    ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{ "select 2" });
    EXPECT_FALSE(table.IsPoppedUp());
}

TEST_F(PopUpTableGui, UpAndDownWithoutACursorEnterTheListAtItsEnds)
{
    Fill(5);
    ASSERT_FALSE(table.IsCursor());
    // The keys go straight to the table, which needs no window for this. 0x1FF52 and 0x1FF54 are
    // the X keysyms of Up and Down, 0xFF52 and 0xFF54, with 0x10000 added.
    EXPECT_TRUE(table.ProcessKey(0x1FF52, 1));
    EXPECT_EQ(table.GetCursor(), 4);
    table.ClearCursor();
    EXPECT_TRUE(table.ProcessKey(0x1FF54, 1));
    EXPECT_EQ(table.GetCursor(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(PopUpTableGui, ItOpensAgainAsOftenAsAsked)
{
    Fill(3);
    OpenAt(Point(40, 40));
    for(int i = 0; i < 3; i++) {
        PopUp();
        TypeKey(XK_Escape);
        ASSERT_TRUE(PumpUntil([&] { return !table.IsPoppedUp(); }));
    }
    EXPECT_EQ(events, (std::vector<std::string>{ "cancel", "cancel", "cancel" }));
}

} // namespace
