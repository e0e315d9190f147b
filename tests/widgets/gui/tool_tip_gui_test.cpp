// Tool tips on a private X server through XTest: the tip opens after the hover delay below
// the pointer, in its colours and frame; it hides when the pointer leaves, also the window
// from rest in the program's own loop, or a button is pressed; later tips show at once; near
// the bottom of the work area it opens above the pointer; leaving the window before the delay
// shows nothing, and a fresh hover after leaving shows the tip again.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/pointer_path.h"

#include "ctrl/input/input_host.h"
#include "ctrl/timer/timer.h"
#include "ctrl/window_ops/window_ops.h"
#include "draw/look/sys_colors.h"
#include "foundation/process.h"
#include "widgets/button/button.h"
#include "widgets/tooltip/tool_tip.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace Qor;
using namespace QorTest;

struct Patch : Ctrl {
    void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), SysColorFace()); }
};

// Three patches side by side, 60 x 30 each from (10, 10), 80 apart: two with tips, the
// middle one without.
class TipPanel : public InputRecorder {
public:
    Patch first, plain, second;

    TipPanel()
    {
        take_keys = false;
        Patch* p[3] = { &first, &plain, &second };
        for(int i = 0; i < 3; i++) {
            p[i]->SetRect(10 + 80 * i, 10, 60, 30);
            AppendChild(*p[i]);
        }
        first.SetTipText("Search the list");
        second.SetTipText("Start over");
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), SysColorFace()); }
};

bool TipOpen() { return GetToolTipWindow().IsInOpenWindow(); }

class ToolTipGuiTest : public PrivateDisplayTest {
protected:
    void SetUp() override
    {
        PrivateDisplayTest::SetUp();
        ASSERT_TRUE(HasXTest());
        ResetTips();
    }
    void TearDown() override
    {
        window.reset();
        ResetTips();
        PrivateDisplayTest::TearDown();
    }
    static void ResetTips()
    {
        CloseToolTip();
        SetTipOwner(nullptr);
        ResetQuickTips();
    }
    void Open(Point at)
    {
        window.emplace(panel, Rect(at, Size(250, 50)));
        ASSERT_TRUE(window->IsOpen());
        MovePointer(window->GetWindow(), Point(245, 45)); // on the panel, no tip there
        PumpFor(50);
    }
    // Moves the pointer to p in the panel and returns how long the tip took to open.
    int HoverUntilTip(Point p)
    {
        int start = (int)MonotonicMs();
        MovePointer(window->GetWindow(), p);
        if(!PumpUntil(TipOpen, 4000))
            return -1;
        return (int)MonotonicMs() - start;
    }
    Point OnScreen(Point p) { return p + panel.GetRectOnScreen().TopLeft(); }

    TipPanel panel;
    std::optional<OpenInput> window;
};

TEST_F(ToolTipGuiTest, OpensAfterTheHoverDelayBelowThePointer)
{
    Open(Point(40, 40));
    int took = HoverUntilTip(Point(30, 20));
    ASSERT_GE(took, 0) << "no tip opened";
    EXPECT_GE(took, GetTipHoverDelay() - 50);
    EXPECT_EQ(GetToolTipOwner(), &panel.first);
    ToolTip& tip = GetToolTipWindow();
    EXPECT_EQ(tip.GetText(), "Search the list");
    Point m = GetPointerPosition();
    EXPECT_EQ(m, OnScreen(Point(30, 20)));
    Rect r = tip.GetRectOnScreen();
    EXPECT_EQ(r.TopLeft(), Point(m.x, m.y + 22));
    EXPECT_EQ(r.GetSize(), tip.MinimumSize());
    // The info paper inside a one-pixel frame in the text colour.
    PumpFor(50);
    Pixels px = GrabPixels(RootWindow(display, DefaultScreen(display)), r);
    EXPECT_EQ(px.At(0, 0), SysColorText());
    EXPECT_EQ(px.At(r.Width() - 1, r.Height() - 1), SysColorText());
    EXPECT_EQ(px.At(1, 1), SysColorInfo());
    EXPECT_GT(px.Count(SysColorInfoText()), 10) << "the text is drawn";
}

// Small moves inside the control keep the delay running from the first move.
TEST_F(ToolTipGuiTest, MovingWithinTheControlKeepsTheDelay)
{
    Open(Point(40, 40));
    int start = (int)MonotonicMs();
    for(int x = 15; x < 65; x += 10) {
        MovePointer(window->GetWindow(), Point(x, 25));
        PumpFor(150);
    }
    ASSERT_TRUE(PumpUntil(TipOpen, 4000));
    EXPECT_LT((int)MonotonicMs() - start, GetTipHoverDelay() + 400) << "the delay was restarted by the moves";
}

TEST_F(ToolTipGuiTest, HidesWhenThePointerLeavesAndLaterTipsAreQuick)
{
    Open(Point(40, 40));
    ASSERT_GE(HoverUntilTip(Point(30, 20)), 0);
    ASSERT_TRUE(IsQuickTips());
    // Onto the control without a tip: hidden.
    MovePointer(window->GetWindow(), Point(120, 25));
    ASSERT_TRUE(PumpUntil([] { return !TipOpen(); }));
    // On to the next control at once: its tip shows without the delay.
    int took = HoverUntilTip(Point(190, 25));
    ASSERT_GE(took, 0);
    EXPECT_LT(took, 500);
    EXPECT_EQ(GetToolTipWindow().GetText(), "Start over");
    EXPECT_EQ(GetToolTipWindow().GetRectOnScreen().GetSize(), GetToolTipWindow().MinimumSize())
        << "opened at its full size, not sliding";
}

TEST_F(ToolTipGuiTest, PressHidesAndTheNextTipWaitsAgain)
{
    Open(Point(40, 40));
    ASSERT_GE(HoverUntilTip(Point(30, 20)), 0);
    Click(window->GetWindow(), Point(30, 20));
    ASSERT_TRUE(PumpUntil([] { return !TipOpen(); }));
    EXPECT_FALSE(IsQuickTips());
    int took = HoverUntilTip(Point(190, 25));
    ASSERT_GE(took, 0);
    EXPECT_GE(took, GetTipHoverDelay() - 50);
}

// The pointer leaves the window in one jump, far from any window of the test.
void LeaveTheWindow(Window w)
{
    MovePointer(w, Point(600, 400));
    ASSERT_TRUE(PumpUntil([] { return !Ctrl::GetCtrlUnderMouse(); })) << "the leave was not noticed";
}

// Passing over a control for less than the delay and leaving the window: the pending tip
// never opens, wherever the pointer went.
TEST_F(ToolTipGuiTest, LeavingTheWindowBeforeTheDelayCancelsTheTip)
{
    Open(Point(40, 40));
    MovePointer(window->GetWindow(), Point(30, 20));
    PumpFor(300);
    ASSERT_EQ(GetToolTipOwner(), &panel.first);
    LeaveTheWindow(window->GetWindow());
    PumpFor(GetTipHoverDelay() + 500);
    EXPECT_FALSE(TipOpen()) << "the tip opened after the pointer had left";
}

// After a tip was shown and the pointer left the window, hovering the same control again is a
// fresh hover: the tip shows again after the full delay.
TEST_F(ToolTipGuiTest, HoveringAgainAfterLeavingTheWindowShowsTheTipAgain)
{
    Open(Point(40, 40));
    ASSERT_GE(HoverUntilTip(Point(30, 20)), 0);
    LeaveTheWindow(window->GetWindow());
    ASSERT_TRUE(PumpUntil([] { return !TipOpen(); }));
    PumpFor(1300); // past the time in which later tips show at once
    ASSERT_FALSE(IsQuickTips());
    int took = HoverUntilTip(Point(30, 20));
    ASSERT_GE(took, 0) << "no tip on hovering again";
    EXPECT_GE(took, GetTipHoverDelay() - 50);
    EXPECT_EQ(GetToolTipWindow().GetText(), "Search the list");
}

// Near the bottom of the work area the tip opens above the pointer, its top 22 pixels above
// it, and moves left into the work area at its right edge.
TEST_F(ToolTipGuiTest, NearTheBottomRightItOpensAboveThePointer)
{
    Rect work = GetWorkAreaAtCall(Point(0, 0));
    Open(Point(work.right - 250, work.bottom - 50));
    ASSERT_GE(HoverUntilTip(Point(240 - 50, 30)), 0) << "onto the second patch";
    ToolTip& tip = GetToolTipWindow();
    Point m = GetPointerPosition();
    Rect r = tip.GetRectOnScreen();
    EXPECT_EQ(r.top, m.y - 22);
    EXPECT_LE(r.right, work.right);
    EXPECT_EQ(r.right, std::min(work.right, m.x + r.Width()));
}

// A tip taller than the space between its top and the pointer still ends above the pointer,
// where it cannot take the pointer's clicks.
TEST_F(ToolTipGuiTest, TallTipAboveThePointerLeavesItFree)
{
    Rect work = GetWorkAreaAtCall(Point(0, 0));
    panel.first.SetTipText("First line\nSecond line\nThird line");
    Open(Point(100, work.bottom - 50));
    ASSERT_GE(HoverUntilTip(Point(30, 30)), 0);
    Point m = GetPointerPosition();
    Rect r = GetToolTipWindow().GetRectOnScreen();
    ASSERT_GT(r.Height(), 22);
    EXPECT_EQ(r.bottom, m.y);
    EXPECT_FALSE(r.Contains(m));
}

// Ends the loop of `loop` once nothing is under the pointer any more, noting when the last
// leave came.
struct LeaveWatch {
    Ctrl* loop = nullptr;
    uint32 left_at = 0;

    ~LeaveWatch() { CancelTimers(this); }
    void Left()
    {
        left_at = MonotonicMs();
        // Checked once the leave is through: the control under the pointer is emptied last.
        ScheduleTimer(0, Lambda([this] {
                          if(!Ctrl::GetCtrlUnderMouse())
                              loop->EndLoop();
                      }),
                      this);
    }
};

template <class Base>
struct Watched : Base {
    LeaveWatch* watch = nullptr;
    void PointerLeft() override
    {
        Base::PointerLeft();
        watch->Left();
    }
};

struct ButtonPanel : Watched<Ctrl> {
    Watched<Button> search;

    ButtonPanel()
    {
        search.SetLabel("Search");
        search.SetTipText("Open Spreadsheet");
        search.SetRect(20, 20, 90, 26);
        AppendChild(search);
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), SysColorFace()); }
};

// The program's own loop runs while the pointer rests on a button for 2 s, its tip showing,
// and then leaves the window in one jump or in a hand's several motions. The pointer is moved
// on a connection of the test's own, as a user's is, and nothing is scheduled in the loop that
// could find the leave by itself: the tip must close and the hot look go within 0.5 s.
TEST_F(ToolTipGuiTest, APointerLeavingTheWindowFromRestClosesTheTipAndTheHotLookGoes)
{
    ::Display* hand = XOpenDisplay(DisplayString(display));
    ASSERT_TRUE(hand);
    auto move = [&](Point p) {
        XTestFakeMotionEvent(hand, DefaultScreen(hand), p.x, p.y, 0);
        XSync(hand, false);
    };
    for(PointerMove how : { PointerMove::JUMP, PointerMove::HAND }) {
        SCOPED_TRACE(PointerMoveName(how));
        ButtonPanel panel;
        LeaveWatch watch;
        watch.loop = &panel;
        panel.watch = panel.search.watch = &watch;
        OpenInput window(panel, Rect(Point(40, 40), Size(200, 80)));
        ASSERT_TRUE(window.IsOpen());
        Button& search = panel.search;
        Point rest = search.GetRectOnScreen().CenterPoint();
        move(Point(400, 300));
        PumpFor(100);
        Pixels normal = GrabPixels(window.GetWindow(), search.GetRectInParent());
        move(rest);
        ASSERT_TRUE(PumpUntil([&] { return search.IsUnderMouse(); }));

        bool tip_shown = false;
        Pixels hot;
        uint32 left_window_at = 0;
        char rested, limit;
        ScheduleTimer(2000, Lambda([&] {
                          tip_shown = TipOpen();
                          hot = GrabPixels(window.GetWindow(), search.GetRectInParent());
                          for(Point p : PointerPath(rest, Point(400, 10), how))
                              move(p);
                          left_window_at = MonotonicMs();
                          ScheduleTimer(3000, Lambda([&] { panel.EndLoop(); }), &limit);
                      }),
                      &rested);
        EventLoopCall(&panel);
        CancelTimers(&rested);
        CancelTimers(&limit);

        ASSERT_TRUE(tip_shown) << "the tip did not show while the pointer rested";
        EXPECT_NE(hot.colors, normal.colors) << "the button did not look hot";
        ASSERT_EQ(Ctrl::GetCtrlUnderMouse(), nullptr) << "the leave was not noticed within 3 s";
        EXPECT_LE(int(watch.left_at - left_window_at), 500);
        EXPECT_FALSE(TipOpen());
        EXPECT_EQ(GrabPixels(window.GetWindow(), search.GetRectInParent()).colors, normal.colors)
            << "the hot look stayed";
        ResetTips();
    }
    XCloseDisplay(hand);
}

// A control in a window without the focus shows no tip.
TEST_F(ToolTipGuiTest, InactiveWindowShowsNothing)
{
    Open(Point(40, 40));
    Patch other;
    OpenInput second(other, Rect(Point(400, 300), Size(100, 50)));
    ASSERT_TRUE(second.IsOpen());
    ASSERT_TRUE(PumpUntil([&] { return !panel.IsInActiveWindow(); }));
    MovePointer(window->GetWindow(), Point(30, 20));
    PumpFor(GetTipHoverDelay() + 400);
    EXPECT_FALSE(TipOpen());
}

} // namespace
