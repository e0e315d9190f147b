// Where the file selector opens: from an owner at every edge and corner of the screen it lies
// wholly on the screen's work area, its buttons in sight, with and without a window manager.
#include "tests/filesel/gui/selector_fixture.h"
#include "tests/support/x11/openbox_run.h"

#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/host/window_host.h"

#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

bool IsMapped(Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable;
}

// Where w lies as the window manager shows it: the client grown by the frame it reports.
Rect ShownRect(Window w)
{
    Window child;
    int x = 0, y = 0;
    XWindowAttributes a;
    if(!XGetWindowAttributes(display, w, &a) || !XTranslateCoordinates(display, w, root, 0, 0, &x, &y, &child))
        return Rect();
    Rect r(x, y, x + a.width, y + a.height);
    Vector<int> f = ReadWindowPropertyInts(w, AtomOf("_NET_FRAME_EXTENTS"), AnyPropertyType);
    if(f.GetCount() >= 4)
        r = Rect(r.left - f[0], r.top - f[2], r.right + f[1], r.bottom + f[3]);
    return r;
}

std::string Show(const Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class SelectorPlacement : public SelectorTest {
protected:
    // The display is brought up by each test: its own private one, or the server of a window
    // manager the test runs again on.
    void SetUp() override {}
};

// Opens the selector from owners at the screen's corners and edges, and checks each time that
// it lies inside the work area with its OK button there too.
void CheckSelectorOnScreen(const String& folder)
{
    Rect area = GetWorkAreaAt(Point(0, 0));
    Rect screen = GetScreenRect();
    const Size owner_size(580, 300);
    const struct {
        const char* where;
        int x, y; // -1: at the far edge
    } places[] = {
        { "top left", 0, 0 }, { "top right", -1, 0 }, { "bottom right", -1, -1 }, { "bottom left", 0, -1 },
        { "left", 0, 200 },   { "right", -1, 200 },   { "top", 200, 0 },          { "bottom", 200, -1 },
    };
    for(const auto& p : places) {
        SCOPED_TRACE(p.where);
        int x = p.x < 0 ? screen.right - owner_size.cx : p.x;
        int y = p.y < 0 ? screen.bottom - owner_size.cy : p.y;
        TopWindow owner;
        owner.SetRect(Rect(Point(x, y), owner_size));
        owner.SetTitle("Owner");
        owner.OpenWithOwner(nullptr);
        ASSERT_TRUE(PumpUntil([&] { return IsMapped(GetHostWindow(owner)); }, 5000));
        FileSel fs;
        fs.SetFolder(folder);
        fs.OpenWithOwner(&owner);
        Window win = GetHostWindow(fs);
        Rect shown;
        EXPECT_TRUE(PumpUntil([&] { return IsMapped(win) && area.Contains(shown = ShownRect(win)); }, 3000))
            << "the selector at " << Show(shown) << ", the work area " << Show(area);
        EXPECT_TRUE(area.Contains(fs.ok.GetRectOnScreen())) << "OK at " << Show(fs.ok.GetRectOnScreen());
        EXPECT_TRUE(area.Contains(fs.cancel.GetRectOnScreen()));
        fs.Close();
        owner.Close();
    }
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

} // namespace
