// Where the file selector opens: from an owner at every edge and corner of the screen it lies
// wholly on the screen's work area, its buttons in sight, with and without a window manager.
#include "tests/filesel/gui/selector_fixture.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/screen_setup.h"

#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/host/window_host.h"

#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

class SelectorPlacement : public SelectorTest {
protected:
    // The display is brought up by each test: its own private one, or the server of a window
    // manager the test runs again on.
    void SetUp() override {}
};

struct OwnerAt {
    std::string where;
    Rect owner;
    Rect area; // the work area the selector must lie in
};

// An owner of 580 x 300 at each corner and edge of a monitor; the bottom edge first, where the
// first selector of a program, whose frame the window manager has not shown yet, is pushed up.
std::vector<OwnerAt> AroundMonitor(const char* name, const Rect& monitor, const Rect& area)
{
    const Size sz(580, 300);
    const struct {
        const char* where;
        int x, y; // -1: at the far edge
    } places[] = {
        { "bottom", 200, -1 },  { "bottom right", -1, -1 }, { "bottom left", 0, -1 }, { "top left", 0, 0 },
        { "top right", -1, 0 }, { "left", 0, 200 },         { "right", -1, 200 },     { "top", 200, 0 },
    };
    std::vector<OwnerAt> out;
    for(const auto& p : places) {
        int x = p.x < 0 ? monitor.right - sz.cx : monitor.left + p.x;
        int y = p.y < 0 ? monitor.bottom - sz.cy : monitor.top + p.y;
        out.push_back({ std::string(p.where) + " of " + name, Rect(Point(x, y), sz), area });
    }
    return out;
}

// Opens the selector from each owner and checks that it lies inside the work area, with its
// OK and Cancel buttons there too.
void CheckSelectorInside(const String& folder, const std::vector<OwnerAt>& owners)
{
    for(const OwnerAt& o : owners) {
        SCOPED_TRACE(o.where);
        TopWindow owner;
        owner.SetRect(o.owner);
        owner.SetTitle("Owner");
        owner.OpenWithOwner(nullptr);
        ASSERT_TRUE(PumpUntil([&] { return IsShown(GetHostWindow(owner)); }, 5000));
        FileSel fs;
        fs.SetFolder(folder);
        fs.OpenWithOwner(&owner);
        Window win = GetHostWindow(fs);
        Rect shown;
        EXPECT_TRUE(PumpUntil([&] { return IsShown(win) && o.area.Contains(shown = DrawnFrameRect(win)); }, 10000))
            << "the selector drawn at " << ShowRect(shown) << ", the work area " << ShowRect(o.area);
        EXPECT_TRUE(o.area.Contains(fs.ok.GetRectOnScreen())) << "OK at " << ShowRect(fs.ok.GetRectOnScreen());
        EXPECT_TRUE(o.area.Contains(fs.cancel.GetRectOnScreen()));
        fs.Close();
        owner.Close();
    }
}

void CheckSelectorOnScreen(const String& folder)
{
    CheckSelectorInside(folder, AroundMonitor("the screen", GetScreenRect(), GetWorkAreaAt(Point(0, 0))));
}

TEST_F(SelectorPlacement, OpensOnTheScreenFromAnOwnerAtEachEdge)
{
    ASSERT_TRUE(RequirePrivateDisplay());
    CheckSelectorOnScreen(Folder());
}

TEST_F(SelectorPlacement, OpensOnTheScreenFromAnOwnerAtEachEdgeUnderOpenbox)
{
    if(RunUnderOpenbox(1280, 1024, 180000))
        return;
    ASSERT_TRUE(RequireDisplay());
    CheckSelectorOnScreen(Folder());
}

void CheckSelectorOnTwoMonitors(const String& folder)
{
    std::vector<OwnerAt> owners = AroundMonitor("the left monitor", LEFT_MONITOR, GetWorkAreaAt(Point(0, 0)));
    for(const OwnerAt& o : AroundMonitor("the right monitor", RIGHT_MONITOR, GetWorkAreaAt(Point(1500, 0))))
        owners.push_back(o);
    CheckSelectorInside(folder, owners);
}

TEST_F(SelectorPlacement, OpensOnTheMonitorOfItsOwner)
{
    if(RunOnTwoMonitors(false, 180000))
        return;
    ASSERT_TRUE(RequireDisplay());
    CheckSelectorOnTwoMonitors(Folder());
}

// The window manager's frame lies inside the monitor too: pushed up from a bottom edge, the
// resizable selector leaves room for the foot of its own frame (openbox gives it 5 px, its
// fixed-size owner 1 px), the first selector of the program too.
TEST_F(SelectorPlacement, OpensOnTheMonitorOfItsOwnerUnderOpenbox)
{
    if(RunOnTwoMonitors(true, 240000))
        return;
    ASSERT_TRUE(RequireDisplay());
    CheckSelectorOnTwoMonitors(Folder());
}

} // namespace
