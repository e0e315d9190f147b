// Where top-level windows open: dialogs from owners at every edge and corner of each of two
// monitors, with and without a window manager, their own frames inside the monitor under
// several managers, new main windows on the pointer's monitor, and the monitors read again
// after they changed.
#include "tests/x11/topwindow/top_window_fixture.h"

#include "tests/support/x11/private_server_run.h"
#include "tests/support/x11/screen_setup.h"

#include "ctrl/x11/display/x11_display_internal.h"

#include <cstdlib>

namespace {

using namespace Qor;
using namespace QorTest;

// The monitor's part of the desktop's work area, as a window manager publishes it; the whole
// monitor where that area misses it (xfwm4 publishes only the first monitor's).
Rect WorkAreaOf(const Rect& monitor)
{
    std::vector<long> v = PropertyItems(root, "_NET_WORKAREA");
    if(v.size() < 4)
        return monitor;
    Rect area = monitor & Rect(int(v[0]), int(v[1]), int(v[0] + v[2]), int(v[1] + v[3]));
    return area.IsEmpty() ? monitor : area;
}

// Opens a dialog of the size from an owner at `at` and answers where it is shown once the
// window manager (if any) placed it inside `monitor`, or after 3 s where it stays outside.
Rect OpenDialogFrom(const Rect& at, Size size, const Rect& monitor)
{
    TopWindow owner;
    owner.SetRect(at);
    owner.SetTitle("Owner");
    owner.OpenWithOwner(nullptr);
    EXPECT_TRUE(Pump([&] { return IsShown(GetHostWindow(owner)); }));
    TopWindow dialog;
    dialog.SetRect(Rect(Point(0, 0), size));
    dialog.SetTitle("Dialog");
    dialog.OpenWithOwner(&owner);
    Window win = GetHostWindow(dialog);
    Rect shown;
    Rect area = WorkAreaOf(monitor);
    Pump([&] { return IsShown(win) && area.Contains(shown = ShownRect(win)); }, 3000);
    dialog.Close();
    owner.Close();
    return shown;
}

struct OwnerCase {
    const char* where;
    int monitor; // 0 left, 1 right
    int x, y;    // the owner's top-left relative to its monitor, -1 for the far edge
};

const OwnerCase owner_cases[] = {
    { "top left", 0, 0, 0 },        { "top", 0, 350, 0 },          { "top right", 0, -1, 0 },
    { "right", 0, -1, 362 },        { "bottom right", 0, -1, -1 }, { "bottom", 0, 350, -1 },
    { "bottom left", 0, 0, -1 },    { "left", 0, 0, 362 },         { "top left", 1, 0, 0 },
    { "top right", 1, -1, 0 },      { "bottom right", 1, -1, -1 }, { "bottom left", 1, 0, -1 },
    { "right middle", 1, -1, 234 },
};

void CheckDialogsInsideTheOwnersMonitor()
{
    const Size owner_size(580, 300);
    // The file selector's size at 192 dpi, and one larger than either monitor.
    const Size sizes[] = { Size(954, 600), Size(1500, 1100) };
    for(const OwnerCase& c : owner_cases) {
        Rect m = c.monitor ? RIGHT_MONITOR : LEFT_MONITOR;
        int x = c.x < 0 ? m.right - owner_size.cx : m.left + c.x;
        int y = c.y < 0 ? m.bottom - owner_size.cy : m.top + c.y;
        Rect owner(Point(x, y), owner_size);
        for(Size sz : sizes) {
            SCOPED_TRACE(testing::Message() << "owner at the " << c.where << " of monitor " << c.monitor << ", dialog "
                                            << sz.cx << "x" << sz.cy);
            Rect shown = OpenDialogFrom(owner, sz, m);
            Rect area = WorkAreaOf(m);
            EXPECT_TRUE(area.Contains(shown)) << "shown at " << ShowRect(shown);
        }
    }
}

using TwoMonitors = TopWindowTest;

TEST_F(TwoMonitors, DialogsOpenInsideTheMonitorOfTheirOwner)
{
    if(RunOnTwoMonitors(false, 240000))
        return;
    CheckDialogsInsideTheOwnersMonitor();
}

TEST_F(TwoMonitors, DialogsOpenInsideTheMonitorOfTheirOwnerUnderOpenbox)
{
    if(RunOnTwoMonitors(true, 240000))
        return;
    CheckDialogsInsideTheOwnersMonitor();
}

// A window manager gives each window a frame of its own: openbox gives a fixed-size window a
// 1 px foot and a resizable one 5 px (it tells a window's frame before the map), fluxbox 1 and
// 4 px (it tells it only once the window is mapped), icewm 2 and 5 px on all sides but the top.
// A resizable dialog pushed up or in from an edge by its fixed-size owner leaves room for its
// own frame, the first dialog of a program too, when its frame was never seen. (xfwm4 gives
// every window the same frame, and sees one monitor only, the screen's output.)
class FramedDialogs : public TopWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FramedDialogs, TheFrameOfAResizableDialogLiesInsideTheMonitorOfItsOwner)
{
    if(RunOnTwoMonitorsUnder(GetParam(), 240000))
        return;
    const OwnerCase cases[] = {
        { "bottom right", 0, -1, -1 }, { "bottom", 0, 350, -1 },      { "bottom left", 0, 0, -1 },
        { "right", 0, -1, 362 },       { "bottom right", 1, -1, -1 }, { "bottom left", 1, 0, -1 },
    };
    const Size owner_size(580, 300);
    for(const OwnerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner at the " << c.where << " of monitor " << c.monitor);
        // As in a program whose first dialog this is: no frame seen yet but the owner's.
        GetFrameExtents() = FrameExtents();
        Rect m = c.monitor ? RIGHT_MONITOR : LEFT_MONITOR;
        int x = c.x < 0 ? m.right - owner_size.cx : m.left + c.x;
        int y = c.y < 0 ? m.bottom - owner_size.cy : m.top + c.y;
        TopWindow owner;
        owner.SetRect(Rect(Point(x, y), owner_size));
        owner.SetTitle("Owner");
        owner.OpenWithOwner(nullptr);
        ASSERT_TRUE(Pump([&] { return IsShown(GetHostWindow(owner)); }));
        TopWindow dialog;
        dialog.AllowResize();
        dialog.SetRect(Rect(0, 0, 954, 600));
        dialog.SetTitle("Dialog");
        dialog.OpenWithOwner(&owner);
        Window win = GetHostWindow(dialog);
        Rect area = WorkAreaOf(m);
        Rect frame;
        EXPECT_TRUE(Pump([&] { return IsShown(win) && area.Contains(frame = DrawnFrameRect(win)); }, 3000))
            << "drawn at " << ShowRect(frame) << ", the work area " << ShowRect(area);
        dialog.Close();
        owner.Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, FramedDialogs, ::testing::Values("openbox", "fluxbox", "icewm"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

void WarpPointer(Point p)
{
    XWarpPointer(display, X_NONE, root, 0, 0, 0, 0, p.x, p.y);
    XSync(display, false);
}

// A main window with no place of its own, or one sized as the lookup window and placed at
// (0, 0), opens wholly on the pointer's monitor, not across both.
TEST_F(TwoMonitors, MainWindowOpensInsideThePointersMonitor)
{
    if(RunOnTwoMonitors(true, 120000))
        return;
    struct Case {
        Point pointer;
        Rect monitor;
        Rect rect; // the window's rectangle before it opens
    } cases[] = {
        { Point(600, 500), LEFT_MONITOR, Rect() },
        { Point(1800, 300), RIGHT_MONITOR, Rect() },
        { Point(1800, 300), RIGHT_MONITOR, Rect(0, 0, 1100, 900) },
        { Point(600, 500), LEFT_MONITOR, Rect(0, 0, 1100, 900) },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.pointer.x << "," << c.pointer.y << ", window "
                                        << c.rect.Width() << "x" << c.rect.Height());
        WarpPointer(c.pointer);
        TopWindow w;
        w.SetRect(c.rect);
        w.SetTitle("Main");
        w.OpenWithOwner(nullptr);
        Window win = GetHostWindow(w);
        Rect area = WorkAreaOf(c.monitor);
        Rect shown;
        EXPECT_TRUE(Pump([&] { return IsShown(win) && area.Contains(shown = ShownRect(win)); }, 3000))
            << "shown at " << ShowRect(shown);
        w.Close();
    }
}

// Monitors taken away and set again are seen by the next placement, without a restart.
TEST_F(TwoMonitors, MonitorsAreReadAgainWhenTheyChange)
{
    if(RunOnTwoMonitors(false, 60000))
        return;
    const char* name = std::getenv("DISPLAY");
    ASSERT_TRUE(name);
    EXPECT_EQ(GetMonitorRects(), Vector<Rect>({ LEFT_MONITOR, RIGHT_MONITOR }));
    EXPECT_EQ(GetWorkAreaAt(Point(1500, 100)), RIGHT_MONITOR);
    ASSERT_TRUE(RunXrandr(name, { "--delmonitor", "R" }));
    EXPECT_EQ(GetMonitorRects(), Vector<Rect>({ LEFT_MONITOR }));
    // Right of the only monitor: the nearest one.
    EXPECT_EQ(GetWorkAreaAt(Point(1500, 100)), LEFT_MONITOR);
    ASSERT_TRUE(RunXrandr(name, { "--setmonitor", "R", "1024/270x768/203+1280+0", "none" }));
    EXPECT_EQ(GetMonitorRects(), Vector<Rect>({ LEFT_MONITOR, RIGHT_MONITOR }));
    // A window manager's work area is cut to each monitor.
    long values[] = { 0, 24, TWO_MONITOR_SCREEN_CX, TWO_MONITOR_SCREEN_CY - 24 };
    XChangeProperty(display, root, AtomOf("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values), 4);
    XSync(display, false);
    ForgetWorkArea();
    EXPECT_EQ(GetWorkAreaAt(Point(1500, 100)), Rect(1280, 24, 2304, 768));
    EXPECT_EQ(GetWorkAreaAt(Point(100, 100)), Rect(0, 24, 1280, 1024));
}

TEST(MonitorChoice, MostOfTheRectElseTheNearestMonitor)
{
    Vector<Rect> two({ LEFT_MONITOR, RIGHT_MONITOR });
    struct Case {
        Rect r;
        int monitor;
    } cases[] = {
        { Rect(100, 100, 200, 200), 0 },     { Rect(1500, 100, 1600, 200), 1 },
        { Rect(1200, 100, 1400, 200), 1 },   // more of it on the right
        { Rect(1100, 100, 1300, 200), 0 },   // more of it on the left
        { Rect(1395, 775, 1405, 785), 1 },   // in the strip no monitor shows, nearer the right one
        { Rect(1290, 1000, 1291, 1001), 0 }, // in the strip, nearer the left one
        { Rect(-500, -500, -400, -400), 0 }, // off the screen
        { Rect(3000, 100, 3000, 100), 1 },   // an empty rectangle right of the screen
    };
    for(const Case& c : cases)
        EXPECT_EQ(FindMonitor(two, c.r), c.monitor) << c.r.left << "," << c.r.top;
    EXPECT_EQ(FindMonitor(Vector<Rect>(), Rect(0, 0, 10, 10)), -1);
    EXPECT_EQ(MonitorWorkArea(RIGHT_MONITOR, Rect(0, 30, 2304, 1000)), Rect(1280, 30, 2304, 768));
    EXPECT_EQ(MonitorWorkArea(RIGHT_MONITOR, Rect(0, 0, 1280, 1024)), RIGHT_MONITOR); // they do not meet
}

TEST(WindowFit, MovedInsideAndCutAtTheFarEdgesWhenLarger)
{
    const Rect limits(8, 32, 1272, 1016);
    struct Case {
        Rect r;
        Rect fitted;
    } cases[] = {
        { Rect(100, 100, 500, 400), Rect(100, 100, 500, 400) },
        { Rect(1000, 100, 1400, 400), Rect(872, 100, 1272, 400) },  // past the right edge
        { Rect(-300, 100, 100, 400), Rect(8, 100, 408, 400) },      // past the left edge
        { Rect(100, 900, 500, 1200), Rect(100, 716, 500, 1016) },   // past the bottom
        { Rect(100, -50, 500, 250), Rect(100, 32, 500, 332) },      // above the top
        { Rect(513, 570, 1467, 1170), Rect(318, 416, 1272, 1016) }, // past a corner
        { Rect(-200, -200, 1800, 1300), Rect(8, 32, 1272, 1016) },  // larger both ways
        { Rect(900, 500, 2400, 900), Rect(8, 500, 1272, 900) },     // wider only
    };
    for(const Case& c : cases)
        EXPECT_EQ(FitWindowRect(c.r, limits), c.fitted) << c.r.left << "," << c.r.top;
}

} // namespace
