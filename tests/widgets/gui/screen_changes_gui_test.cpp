// The screen grown and a panel added while the program runs, as `xrandr --fb` and a window
// manager's `_NET_WORKAREA` change them: tool tips, prompts and dialogs opened afterwards are
// placed for the screen and the work area as they are now, with and without a window manager.
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/screen_setup.h"
#include "tests/widgets/gui/prompt_script.h"

#include "ctrl/input/input_host.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "draw/look/sys_colors.h"
#include "widgets/prompt/prompt.h"
#include "widgets/tooltip/tool_tip.h"

#include <X11/Xatom.h>

#include <cstdlib>

namespace {

using namespace Qor;
using namespace QorTest;

const Rect SHRUNK_SCREEN(0, 0, 2304, 1024);
const Rect LARGE_SCREEN(0, 0, LARGE_SCREEN_CX, LARGE_SCREEN_CY);

class ScreenChanges : public PrivateDisplayTest {
protected:
    void SetUp() override {}
};

struct TipPatch : Ctrl {
    void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), SysColorFace()); }
};

// The tip of a control near the grown screen's right edge opens at the pointer, not pushed
// back inside the screen's old size.
void CheckToolTipAtTheRight()
{
    SCOPED_TRACE("a tool tip");
    CloseToolTip();
    SetTipOwner(nullptr);
    ResetQuickTips();
    TipPatch patch;
    patch.SetTipText("Start over");
    Rect at(Point(2700, 300), Size(200, 48));
    OpenInput window(patch, at);
    ASSERT_TRUE(window.IsOpen());
    MovePointer(window.GetWindow(), Point(1, 1));
    PumpFor(50);
    MovePointer(window.GetWindow(), Point(at.Width() - 4, at.Height() - 4));
    ASSERT_TRUE(PumpUntil([] { return GetToolTipWindow().IsInOpenWindow(); }, 5000)) << "no tip opened";
    Rect r = GetToolTipWindow().GetRectOnScreen();
    Point m = GetPointerPosition();
    EXPECT_TRUE(LARGE_SCREEN.Contains(r)) << "tip at " << ShowRect(r);
    EXPECT_EQ(r.left, m.x) << "tip at " << ShowRect(r) << ", the pointer at " << m.x;
    CloseToolTip();
}

// A prompt opens centred on its window at the grown screen's right, wholly on the screen.
void CheckPromptAtTheRight()
{
    SCOPED_TRACE("a prompt");
    TopWindow owner;
    Rect at(Point(2560, 500), Size(400, 60));
    owner.SetRect(at);
    owner.SetTitle("Owner");
    owner.OpenWithOwner(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return IsShown(GetHostWindow(owner)) && owner.HasFocusInTree(); }, 5000));
    Rect o = ShownRect(GetHostWindow(owner));
    Rect shown = ShownInformationRect("Enter search criteria");
    EXPECT_TRUE(LARGE_SCREEN.Contains(shown)) << "the prompt at " << ShowRect(shown);
    int off_centre = (shown.left + shown.right) / 2 - (o.left + o.right) / 2;
    EXPECT_LE(std::abs(off_centre), 4) << "the prompt at " << ShowRect(shown) << ", its window at " << ShowRect(o);
    owner.Close();
}

// A dialog from a window at the foot of the screen, as a window manager places it there once it
// settled; empty when it did not show within 3 s.
Rect OpenDialogFromTheFoot()
{
    TopWindow owner;
    owner.SetRect(Rect(Point(1000, LARGE_SCREEN_CY - 100), Size(400, 100)));
    owner.SetTitle("Owner");
    owner.OpenWithOwner(nullptr);
    EXPECT_TRUE(PumpUntil([&] { return IsShown(GetHostWindow(owner)); }, 5000));
    TopWindow dialog;
    dialog.SetRect(Rect(0, 0, 300, 200));
    dialog.SetTitle("Dialog");
    dialog.OpenWithOwner(&owner);
    Window win = GetHostWindow(dialog);
    Rect shown;
    PumpUntil([&] { return IsShown(win) && !(shown = ShownRect(win)).IsEmpty(); }, 3000);
    PumpFor(100);
    shown = ShownRect(win);
    dialog.Close();
    owner.Close();
    return shown;
}

void CheckScreenGrowsWhileRunning()
{
    const char* name = std::getenv("DISPLAY");
    ASSERT_TRUE(name);
    ASSERT_TRUE(RequireDisplay());
    ASSERT_TRUE(HasXTest());
    ASSERT_EQ(GetScreenRect(), SHRUNK_SCREEN) << "the program starts on the shrunk screen";
    ASSERT_TRUE(RunXrandr(name, { "--fb", std::to_string(LARGE_SCREEN_CX) + "x" + std::to_string(LARGE_SCREEN_CY) }));
    EXPECT_TRUE(PumpUntil([] { return GetScreenRect() == LARGE_SCREEN; }, 5000)) << ShowRect(GetScreenRect());
    CheckToolTipAtTheRight();
    CheckPromptAtTheRight();
}

TEST_F(ScreenChanges, AScreenGrownWhileRunningIsUsedWhole)
{
    if(RunOnShrunkScreen(SHRUNK_SCREEN.Width(), SHRUNK_SCREEN.Height(), false, 120000))
        return;
    CheckScreenGrowsWhileRunning();
}

TEST_F(ScreenChanges, AScreenGrownWhileRunningIsUsedWholeUnderOpenbox)
{
    if(RunOnShrunkScreen(SHRUNK_SCREEN.Width(), SHRUNK_SCREEN.Height(), true, 180000))
        return;
    CheckScreenGrowsWhileRunning();
}

// A panel added at the foot of the screen while the program runs: the window manager's new
// work area keeps a dialog opened afterwards off it, though the old one was read already.
TEST_F(ScreenChanges, APanelAddedWhileRunningIsNotCoveredByANewDialog)
{
    if(RunOnShrunkScreen(LARGE_SCREEN_CX, LARGE_SCREEN_CY, false, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    Rect before = OpenDialogFromTheFoot();
    EXPECT_GT(before.bottom, LARGE_SCREEN_CY - 40) << "the dialog at " << ShowRect(before) << " uses the foot";
    long values[] = { 0, 0, LARGE_SCREEN_CX, LARGE_SCREEN_CY - 40 };
    XChangeProperty(display, root, AtomOf("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values), 4);
    XSync(display, false);
    PumpFor(100);
    Rect after = OpenDialogFromTheFoot();
    EXPECT_FALSE(after.IsEmpty());
    EXPECT_LE(after.bottom, LARGE_SCREEN_CY - 40) << "the dialog at " << ShowRect(after) << " covers the panel";
}

} // namespace
