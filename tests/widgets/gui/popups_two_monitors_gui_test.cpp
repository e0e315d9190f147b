// Pop-ups on a screen of two monitors (1280 x 1024 on the left, 1024 x 768 on the right, the
// strip below the right one shown by neither): menus, context menus and tool tips opened from
// a window on the right monitor stay wholly on it, flipping at its edges; prompts open on
// the monitor of the window they belong to.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/screen_setup.h"
#include "tests/widgets/gui/menu_and_field.h"
#include "tests/widgets/gui/menu_script.h"
#include "tests/widgets/gui/prompt_script.h"

#include "ctrl/input/input_host.h"
#include "draw/look/sys_colors.h"
#include "widgets/menu/menu_bar.h"
#include "widgets/prompt/prompt.h"
#include "widgets/tooltip/tool_tip.h"

#include <X11/keysym.h>

#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

// Long menus: taller than the room below a point low on the right monitor.
void AddLongMenu(Bar& b)
{
    for(int i = 0; i < 16; i++)
        b.AddItem(Callback()).Text(("Entry " + std::to_string(i)).c_str());
}

struct MenuWindow : MenuAndField<Ctrl> {
    WeakPointer<MenuBar> opened;
    MenuWindow()
    {
        bar.AddSubMenu(Lambda<Bar&>([this](Bar& b) {
               opened = dynamic_cast<MenuBar*>(&b);
               AddLongMenu(b);
           }))
            .Text("&File");
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetViewSize()), SysColorFace()); }
    // A right click opens a long context menu at the pointer.
    void RightButtonDown(Point, dword) override
    {
        MenuBar::RunContextMenu(this, Lambda<Bar&>([this](Bar& b) {
                                    opened = dynamic_cast<MenuBar*>(&b);
                                    AddLongMenu(b);
                                }),
                                GetPointerPosition());
    }
};

// The test runs again on a private server with two monitors; there the shared display is
// that server's.
class TwoMonitorPopups : public PrivateDisplayTest {
protected:
    void SetUp() override {}
};

// Opens the menu with a click at `at` in the window (the button given), reads where it shows
// and closes it with Escape.
Rect OpenMenuAt(MenuWindow& w, Window win, Point at, unsigned button)
{
    Rect r;
    MenuScript script;
    script.on_timeout = [&] {
        if(w.opened)
            w.opened->CloseMenu();
    };
    script.Then([&] { return w.opened && w.opened->IsOpen(); })
        .Do([&] { r = w.opened->GetRectOnScreen(); })
        .Do([] { TypeKey(XK_Escape); })
        .Then([&] { return !w.opened || !w.opened->IsOpen(); });
    script.Start(15000);
    Click(win, at, button);
    EXPECT_TRUE(PumpUntil([&] { return script.Finished() || script.TimedOut(); }, 20000));
    EXPECT_FALSE(script.TimedOut()) << "stopped at step " << script.StepReached();
    w.bar.CloseMenu();
    return r;
}

TEST_F(TwoMonitorPopups, MenusStayOnTheMonitorOfTheirWindow)
{
    if(RunOnTwoMonitors(false, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    ASSERT_TRUE(HasXTest());
    MenuWindow w;
    // Low on the right monitor: the strip below it is on no monitor.
    OpenInput window(w, Rect(Point(1500, 500), Size(700, 240)));
    ASSERT_TRUE(window.IsOpen());
    Point item = w.bar.GetItem(0).GetRectOnScreen().CenterPoint();
    Point origin = w.GetRectOnScreen().TopLeft();
    Point bar_item(item.x - origin.x, item.y - origin.y);
    Rect pull_down = OpenMenuAt(w, window.GetWindow(), bar_item, 1);
    ASSERT_FALSE(pull_down.IsEmpty());
    EXPECT_TRUE(RIGHT_MONITOR.Contains(pull_down)) << "File menu at " << ShowRect(pull_down);
    // Context menus near each corner of the window's part of the monitor.
    const Point points[] = { Point(20, 230), Point(690, 230), Point(690, 40), Point(3, 120) };
    for(Point p : points) {
        SCOPED_TRACE(testing::Message() << "right click at " << p.x << "," << p.y << " in the window");
        Rect r = OpenMenuAt(w, window.GetWindow(), p, 3);
        ASSERT_FALSE(r.IsEmpty());
        EXPECT_TRUE(RIGHT_MONITOR.Contains(r)) << "menu at " << ShowRect(r);
    }
}

struct TipPatch : Ctrl {
    void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), SysColorFace()); }
};

TEST_F(TwoMonitorPopups, ToolTipsStayOnThePointersMonitor)
{
    if(RunOnTwoMonitors(false, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    ASSERT_TRUE(HasXTest());
    // Along the bottom of the right monitor, and at its left edge next to the left monitor.
    const Rect places[] = { Rect(Point(2200, 720), Size(104, 48)), Rect(Point(1280, 720), Size(104, 48)) };
    for(const Rect& at : places) {
        SCOPED_TRACE(testing::Message() << "patch at " << at.left << "," << at.top);
        CloseToolTip();
        SetTipOwner(nullptr);
        ResetQuickTips();
        TipPatch patch;
        patch.SetTipText("A tip long enough to pass the edge of the monitor");
        OpenInput window(patch, at);
        ASSERT_TRUE(window.IsOpen());
        MovePointer(window.GetWindow(), Point(1, 1));
        PumpFor(50);
        MovePointer(window.GetWindow(), Point(at.Width() - 4, at.Height() - 4));
        ASSERT_TRUE(PumpUntil([] { return GetToolTipWindow().IsInOpenWindow(); }, 5000)) << "no tip opened";
        Rect r = GetToolTipWindow().GetRectOnScreen();
        EXPECT_TRUE(RIGHT_MONITOR.Contains(r)) << "tip at " << ShowRect(r);
        EXPECT_FALSE(r.Contains(GetPointerPosition())) << "the tip covers the pointer";
        CloseToolTip();
    }
}

// A prompt opens centred on the window it belongs to, moved into that window's monitor: at
// the foot of the right monitor, by the strip of none, and in the left monitor's corner.
TEST_F(TwoMonitorPopups, PromptsOpenOnTheMonitorOfTheirWindow)
{
    if(RunOnTwoMonitors(false, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    struct Case {
        Rect owner;
        Rect monitor;
    } cases[] = {
        { Rect(Point(1290, 700), Size(400, 60)), RIGHT_MONITOR },
        { Rect(Point(1904, 700), Size(400, 60)), RIGHT_MONITOR },
        { Rect(Point(880, 960), Size(400, 60)), LEFT_MONITOR },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window at " << ShowRect(c.owner));
        TopWindow owner;
        owner.SetRect(c.owner);
        owner.SetTitle("Owner");
        owner.OpenWithOwner(nullptr);
        ASSERT_TRUE(PumpUntil([&] { return IsShown(GetHostWindow(owner)) && owner.HasFocusInTree(); }, 5000));
        Rect shown = ShownInformationRect("Enter search criteria");
        EXPECT_FALSE(shown.IsEmpty());
        EXPECT_TRUE(c.monitor.Contains(shown)) << "the prompt at " << ShowRect(shown);
        owner.Close();
    }
}

} // namespace
