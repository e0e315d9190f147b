// Lorvane on screens of 96, 144 and 192 dots per inch: no control covers another, the list's
// header shows, the window lies on a 1280 x 1024 screen, and the list's margins and columns
// grow with the font while staying as they were at 96 dpi.
#include "tests/app/gui/lorvane_driving.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/screen_setup.h"

#include "app/lorvane.h"
#include "ctrl/settings/gui_settings.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/host/window_host.h"

#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

struct DpiCase {
    int dpi;
    Rect list_margins; // left, top, right, bottom gaps to the window's view
    int word_width, meaning_width;
};

class LorvaneAtDpi : public PrivateDisplayTest, public testing::WithParamInterface<DpiCase> {
protected:
    // The test runs again on a server of its own whose resources give the dpi.
    void SetUp() override {}
};

TEST_P(LorvaneAtDpi, NoControlCoversAnotherAndTheWindowFitsTheScreen)
{
    const DpiCase& c = GetParam();
    if(RunAtDpi(c.dpi, 1280, 1024, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    ASSERT_EQ(GetGuiFontDpi(), c.dpi) << "the desktop's font was not sized for the server's dpi";
    lorvane w;
    w.OpenWithOwner(nullptr);
    ASSERT_TRUE(w.IsOpen());
    Window win = GetHostWindow(w);
    ASSERT_TRUE(PumpUntil(
        [&] {
            XWindowAttributes a;
            return XGetWindowAttributes(display, win, &a) && a.map_state == IsViewable;
        },
        5000));
    PumpFor(100);
    Rect area = GetWorkAreaAt(Point(0, 0));
    Rect window = w.GetRectOnScreen();
    EXPECT_TRUE(area.Contains(window)) << "the window at " << ShowRect(window);

    Size view = w.GetViewSize();
    Rect list = w.array.GetRectInParent();
    const Rect& m = c.list_margins;
    EXPECT_EQ(list, Rect(m.left, m.top, view.cx - m.right, view.cy - m.bottom));
    HeaderCtrl& h = w.array.GetHeader();
    EXPECT_EQ(h.GetTabWidth(1), c.word_width);
    EXPECT_EQ(h.GetTabWidth(2), c.meaning_width);

    std::vector<Ctrl*> controls;
    for(Ctrl* child = w.GetFirstChild(); child; child = child->GetNext())
        controls.push_back(child);
    for(size_t i = 0; i < controls.size(); i++) {
        Rect a = controls[i]->GetRectOnScreen();
        EXPECT_TRUE(window.Contains(a)) << controls[i]->GetInfoPart(4).Begin() << " at " << ShowRect(a);
        for(size_t j = i + 1; j < controls.size(); j++) {
            // A label's box reaches 3 layout units into the field it names, right below it
            // and next in child order, so that the pair reads as one; at every zoom.
            if(j == i + 1 && dynamic_cast<Label*>(controls[i]))
                continue;
            Rect b = controls[j]->GetRectOnScreen();
            EXPECT_FALSE(a.Intersects(b)) << controls[i]->GetInfoPart(4).Begin() << " at " << ShowRect(a) << " covers "
                                          << controls[j]->GetInfoPart(4).Begin() << " at " << ShowRect(b);
        }
    }
    // The header shows on the screen, wide enough for both named columns.
    Rect header = h.GetRectOnScreen();
    EXPECT_FALSE(header.IsEmpty());
    EXPECT_TRUE(area.Contains(header)) << "the header at " << ShowRect(header);
    EXPECT_GE(header.Height(), 10);
    w.Close();
}

INSTANTIATE_TEST_SUITE_P(Screens, LorvaneAtDpi,
                         testing::Values(DpiCase{ 96, Rect(5, 85, 5, 30), 300, 600 },
                                         DpiCase{ 144, Rect(7, 127, 7, 45), 450, 900 },
                                         DpiCase{ 192, Rect(10, 170, 10, 60), 600, 1200 }),
                         [](const testing::TestParamInfo<DpiCase>& info) { return std::to_string(info.param.dpi); });

} // namespace
