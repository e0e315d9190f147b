// A drop-down list on a screen of two monitors (1280 x 1024 on the left, 1024 x 768 on the
// right, the strip below the right one shown by neither): its list opens wholly on the
// monitor of the drop-down, above it where there is no room below, and moved left when it is
// wider than the drop-down at the monitor's right edge.
#include "lists/droplist/drop_list.h"

#include "tests/support/x11/input_window.h"
#include "tests/support/x11/screen_setup.h"

#include "ctrl/settings/gui_settings.h"
#include "draw/look/sys_colors.h"

#include <X11/keysym.h>

#include <algorithm>
#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

class DropPanel : public InputRecorder {
public:
    DropList drop;

    DropPanel()
    {
        take_keys = false;
        for(int i = 0; i < 12; i++)
            drop.Add(i, String(("Entry " + std::to_string(i)).c_str()));
        drop.SetValue(0);
        drop.SetRect(20, 10, 160, 22);
        AppendChild(drop);
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), SysColorFace()); }
};

// The test runs again on a private server with two monitors; there the shared display is
// that server's.
class TwoMonitorDropList : public PrivateDisplayTest {
protected:
    void SetUp() override {}
};

TEST_F(TwoMonitorDropList, TheListOpensOnTheMonitorOfTheDropDown)
{
    if(RunOnTwoMonitors(false, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    ASSERT_TRUE(HasXTest());
    SetPopupAnimation(0);
    struct Case {
        Point at;       // the window's top-left
        Rect monitor;   // the monitor holding it
        int drop_width; // of the list; 0 for the drop-down's
    } cases[] = {
        { Point(1500, 500), RIGHT_MONITOR, 0 }, // room below on the screen, not on the monitor
        { Point(1290, 700), RIGHT_MONITOR, 0 }, // at the monitor's foot, by the strip of none
        { Point(300, 900), LEFT_MONITOR, 0 },
        // Wider than the drop-down at a right edge: by the next monitor, and by the screen's.
        { Point(1280 - 190, 300), LEFT_MONITOR, 250 },
        { Point(2304 - 190, 300), RIGHT_MONITOR, 250 },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window at " << c.at.x << "," << c.at.y << ", list " << c.drop_width);
        DropPanel panel;
        panel.drop.SetDropWidth(c.drop_width);
        OpenInput window(panel, Rect(c.at, Size(190, 60)));
        ASSERT_TRUE(window.IsOpen());
        PumpFor(50);
        Click(DefaultRootWindow(display), panel.drop.GetRectOnScreen().CenterPoint());
        PopUpTable& list = panel.drop.GetList();
        ASSERT_TRUE(PumpUntil([&] { return list.IsPoppedUp() && list.GetPopup()->IsVisible(); }, 5000));
        PumpFor(50);
        Rect d = panel.drop.GetRectOnScreen();
        Rect popup = list.GetPopup()->GetRectOnScreen();
        EXPECT_TRUE(c.monitor.Contains(popup)) << "list at " << ShowRect(popup);
        EXPECT_TRUE(popup.top == d.bottom || popup.bottom == d.top) << "the list leaves the drop-down free";
        EXPECT_EQ(popup.Width(), c.drop_width ? c.drop_width : d.Width());
        EXPECT_EQ(popup.right, std::min(c.monitor.right, d.left + popup.Width())) << "moved only as far as needed";
        TypeKey(XK_Escape);
        EXPECT_TRUE(PumpUntil([&] { return !list.IsPoppedUp(); }, 5000));
    }
}

} // namespace
