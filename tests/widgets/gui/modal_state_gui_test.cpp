// Every window of a modal run is modal to the window manager (_NET_WM_STATE_MODAL) from its first
// look at it, the map, with or without a manager, and is no longer once the run ended: a prompt
// asked from a window (AskOkCancel), a prompt asked from a modal dialog, a dialog that its run
// opens and one opened before its run, each left open after it. Read at the map by a python3-xlib
// client, as a manager reads it: without a window manager, as the screen's bare manager itself,
// and beside openbox and icewm; and a manager that starts while a prompt is up learns it.
#include "tests/support/x11/map_watch.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/widgets/gui/prompt_script.h"

#include "ctrl/loop/event_loop.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/host/window_host.h"
#include "widgets/prompt/prompt.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

bool HasNetWmState(Window w, const char* state)
{
    Vector<int> atoms = ReadWindowPropertyInts(w, AtomOf("_NET_WM_STATE"), XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), int(AtomOf(state))) != atoms.end();
}

struct Dialog : TopWindow {
    Dialog() { SetRect(0, 0, 300, 160); }
};

// The states w carried as it mapped hold the modal one.
void ExpectModalAtMap(MapWatch& watch, Window w, const char* what)
{
    std::vector<std::string> states;
    ASSERT_TRUE(watch.StatesAtMap(w, states, 10000, [] { ProcessPendingEvents(); })) << what << ": no map seen";
    EXPECT_TRUE(HasState(states, "_NET_WM_STATE_MODAL")) << what << " was not modal as it mapped";
}

// While it runs the window stays modal; it is answered with code.
void ExpectModalWhileRunning(TopWindow& w, int code, const char* what)
{
    Window win = GetHostWindow(w);
    EXPECT_TRUE(PumpUntil([&] { return HasNetWmState(win, "_NET_WM_STATE_MODAL"); }, 3000)) << what;
    w.Break(code);
}

void ExpectNoLongerModal(TopWindow& w, const char* what)
{
    Window win = GetHostWindow(w);
    EXPECT_TRUE(PumpUntil([&] { return !HasNetWmState(win, "_NET_WM_STATE_MODAL"); }, 3000))
        << what << " is still modal after its run";
}

void CheckModalRuns(MapWatch& watch)
{
    TopWindow main;
    main.SetTitle("Main");
    main.SetRect(Rect(100, 100, 600, 450));
    main.OpenWithOwner(nullptr);
    ASSERT_TRUE(main.IsOpen());
    XSetInputFocus(display, GetHostWindow(main), RevertToParent, X_CURRENT_TIME);
    ASSERT_TRUE(PumpUntil([&] { return XInputFocus() == GetHostWindow(main); }, 5000));
    LoopTimeLimit limit(60000);
    {
        SCOPED_TRACE("a prompt asked from the window");
        DialogScript<PromptDlgWnd__> script([&](PromptDlgWnd__& p) {
            ExpectModalAtMap(watch, GetHostWindow(p), "the prompt");
            ExpectModalWhileRunning(p, 1, "the prompt is modal");
        });
        EXPECT_EQ(AskOkCancel("Go on?"), 1);
        EXPECT_TRUE(script.Ran());
    }
    {
        SCOPED_TRACE("a dialog its run opens, and a prompt asked from it");
        Dialog dialog;
        DialogScript<Dialog> script([&](Dialog& d) {
            ExpectModalAtMap(watch, GetHostWindow(d), "the dialog");
            DialogScript<PromptDlgWnd__> prompt([&](PromptDlgWnd__& p) {
                ExpectModalAtMap(watch, GetHostWindow(p), "the prompt from the dialog");
                ExpectModalWhileRunning(p, 1, "the prompt from the dialog is modal");
            });
            ShowInformation("Done.");
            EXPECT_TRUE(prompt.Ran());
            ExpectModalWhileRunning(d, IDOK, "the dialog is modal");
        });
        EXPECT_EQ(dialog.RunLoop(), IDOK);
        EXPECT_TRUE(script.Ran());
        ExpectNoLongerModal(dialog, "the dialog its run opened");
        dialog.Close();
    }
    {
        SCOPED_TRACE("a dialog opened before its run");
        Dialog dialog;
        dialog.OpenWithOwner(&main);
        ASSERT_TRUE(dialog.IsOpen());
        EXPECT_FALSE(HasNetWmState(GetHostWindow(dialog), "_NET_WM_STATE_MODAL")) << "modal before its run";
        DialogScript<Dialog> script([&](Dialog& d) { ExpectModalWhileRunning(d, IDOK, "the dialog is modal"); });
        EXPECT_EQ(dialog.RunLoop(), IDOK);
        EXPECT_TRUE(script.Ran());
        ExpectNoLongerModal(dialog, "the dialog opened before its run");
        dialog.Close();
    }
    EXPECT_FALSE(limit.Fired());
    main.Close();
}

// "none" and "bare" run without a window manager, "bare" with the watch as the screen's bare
// manager, which reads each window before it maps it.
class ModalRunState : public ::testing::TestWithParam<const char*> {};

TEST_P(ModalRunState, EveryWindowOfAModalRunIsModalAsItMapsAndNotAfterTheRun)
{
    std::string setup = GetParam();
    if(RunUnderWindowManager(setup == "bare" ? "none" : setup.c_str(), 1024, 768, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    MapWatch watch(setup == "bare" ? "redirect" : "watch");
    CheckModalRuns(watch);
}

INSTANTIATE_TEST_SUITE_P(Managers, ModalRunState, ::testing::Values("none", "bare", "openbox", "icewm"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

// A window manager started while a prompt is up reads its state as it takes the window in, and
// keeps it modal.
class ModalStateForALateManager : public ::testing::TestWithParam<const char*> {};

TEST_P(ModalStateForALateManager, AManagerStartedDuringThePromptLearnsItIsModal)
{
    if(RunUnderWindowManager("none", 1024, 768, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    TopWindow main;
    main.SetTitle("Main");
    main.SetRect(Rect(100, 100, 600, 450));
    main.OpenWithOwner(nullptr);
    ASSERT_TRUE(main.IsOpen());
    LoopTimeLimit limit(90000);
    DialogScript<PromptDlgWnd__> script([&](PromptDlgWnd__& p) {
        Window w = GetHostWindow(p);
        std::unique_ptr<WindowManagerRun> manager = std::make_unique<WindowManagerRun>(display, GetParam());
        ASSERT_TRUE(manager->ready) << GetParam() << " did not start";
        EXPECT_TRUE(PumpUntil([&] { return !ReadProperty(w, "WM_STATE").IsEmpty(); }, 10000))
            << "the manager took the prompt in";
        PumpFor(500);
        EXPECT_TRUE(HasNetWmState(w, "_NET_WM_STATE_MODAL")) << "the manager does not know the prompt is modal";
        p.Break(1);
        manager.reset();
    });
    EXPECT_EQ(AskOkCancel("Go on?"), 1);
    EXPECT_TRUE(script.Ran());
    EXPECT_FALSE(limit.Fired());
    main.Close();
}

INSTANTIATE_TEST_SUITE_P(Managers, ModalStateForALateManager, ::testing::Values("openbox", "icewm"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

} // namespace
