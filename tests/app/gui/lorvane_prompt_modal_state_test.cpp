// Lorvane's prompt "Enter search criteria" is modal to the window manager (_NET_WM_STATE_MODAL)
// from the moment it maps, as a manager reads it then (a python3-xlib client watching the maps, or
// being the screen's bare manager): without a window manager, as that bare manager, and beside
// openbox and icewm; and a manager started while the prompt is up learns it.
#include "tests/app/gui/lorvane_driving.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x11/map_watch.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/support/x11/xtest_input.h"

#include "ctrl/x11/display/x11_atoms.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// The windows of one client share the high bits of their ids.
bool SameClient(Window a, Window b) { return a && b && (a & ~0x1FFFFFul) == (b & ~0x1FFFFFul); }

bool HasNetWmState(Window w, const char* state)
{
    Vector<int> atoms = ReadWindowPropertyInts(w, AtomOf("_NET_WM_STATE"), XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), int(AtomOf(state))) != atoms.end();
}

// Starts Lorvane, asks for the prompt (Tab to Search, Space with the word field empty) and runs
// check on the prompt's window; then answers it and closes the program.
void WithThePrompt(const std::function<void(Window)>& check)
{
    TempFolder home("lorvane_prompt_modal_state_home");
    ProgramRun program(home.Path());
    Window main = program.WaitForWindow();
    ASSERT_TRUE(main);
    WindowWatch windows;
    ASSERT_TRUE(windows.IsOpen());
    ASSERT_TRUE(WaitFor([&] { return SameClient(XInputFocus(), main); }, 10000)) << "Lorvane has the keyboard";
    windows.TakeCreated(main);
    TypeKey(XK_Tab);
    TypeKey(XK_space);
    Window prompt = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            std::vector<Window> created = windows.TakeCreatedWindows(main);
            if(!prompt && !created.empty())
                prompt = created[0];
            return prompt && XInputFocus() == prompt;
        },
        10000))
        << "the prompt came with the keyboard";
    check(prompt);
    TypeKey(XK_Return);
    EXPECT_TRUE(WaitFor([&] { return !windows.Exists(prompt); })) << "the prompt took its Return";
    // Asked directly: a manager may run or not.
    RequestClose(display, main, false);
    int status = -1;
    EXPECT_TRUE(program.WaitForExit(status)) << "Lorvane did not end on the close request";
}

// "none" and "bare" run without a window manager, "bare" with the watch as the screen's bare
// manager, which reads each window before it maps it.
class LorvanePromptModalState : public ::testing::TestWithParam<const char*> {};

TEST_P(LorvanePromptModalState, ThePromptIsModalAsItMaps)
{
    std::string setup = GetParam();
    if(RunUnderWindowManager(setup == "bare" ? "none" : setup.c_str(), 1024, 768, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    MapWatch watch(setup == "bare" ? "redirect" : "watch");
    WithThePrompt([&](Window prompt) {
        std::vector<std::string> states;
        ASSERT_TRUE(watch.StatesAtMap(prompt, states)) << "no map of the prompt seen";
        EXPECT_TRUE(HasState(states, "_NET_WM_STATE_MODAL")) << "the prompt was not modal as it mapped";
        EXPECT_TRUE(HasNetWmState(prompt, "_NET_WM_STATE_MODAL")) << "the prompt is not modal";
    });
}

INSTANTIATE_TEST_SUITE_P(Managers, LorvanePromptModalState, ::testing::Values("none", "bare", "openbox", "icewm"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

class LorvanePromptModalForALateManager : public ::testing::TestWithParam<const char*> {};

TEST_P(LorvanePromptModalForALateManager, AManagerStartedDuringThePromptLearnsItIsModal)
{
    if(RunUnderWindowManager("none", 1024, 768, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    WithThePrompt([&](Window prompt) {
        auto manager = std::make_unique<WindowManagerRun>(display, GetParam());
        ASSERT_TRUE(manager->ready) << GetParam() << " did not start";
        EXPECT_TRUE(WaitFor([&] { return !ReadProperty(prompt, "WM_STATE").IsEmpty(); }, 10000))
            << "the manager took the prompt in";
        SleepMs(500);
        EXPECT_TRUE(HasNetWmState(prompt, "_NET_WM_STATE_MODAL")) << "the manager does not know the prompt is modal";
    });
}

INSTANTIATE_TEST_SUITE_P(Managers, LorvanePromptModalForALateManager, ::testing::Values("openbox", "icewm"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

} // namespace
