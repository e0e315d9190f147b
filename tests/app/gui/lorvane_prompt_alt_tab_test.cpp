// Lorvane's prompt "Enter search criteria" is modal to the window manager while it is up, and
// the user can leave it for another program (the GTK 2 peer) by Alt+Tab and come back to it by
// Alt+Tab, which lands in the prompt: its Return closes it. Under openbox and fluxbox.
#include "tests/app/gui/lorvane_driving.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/support/x11/xtest_input.h"
#include "tests/widgets/gui/going_back.h"
#include "tests/widgets/gui/other_program.h"

#include "ctrl/x11/display/x11_atoms.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <fstream>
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

void CheckAltTabFromThePrompt()
{
    OtherProgram other;
    ASSERT_TRUE(other.ReadUntil([&] { return other.window; })) << "the other program is shown";
    TempFolder home("lorvane_prompt_alt_tab_home");
    std::ofstream(home.Path() + "/q.ini") << "user_log=1\n";
    ProgramRun program(home.Path());
    Window main = program.WaitForWindow();
    ASSERT_TRUE(main);
    WindowWatch windows;
    ASSERT_TRUE(windows.IsOpen());
    ASSERT_TRUE(WaitFor([&] { return SameClient(XInputFocus(), main); }, 10000)) << "Lorvane has the keyboard";
    windows.TakeCreated(main);
    // Tab to Search and Space on it with the word field empty: the prompt.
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
    EXPECT_TRUE(WaitFor([&] { return HasNetWmState(prompt, "_NET_WM_STATE_MODAL"); })) << "the prompt is modal";

    GoBackToTheProgram(Return::ALT_TAB, main);
    ASSERT_TRUE(other.ReadUntilFocus(true, 5000)) << "Alt+Tab from the prompt reached the other program";
    SleepMs(600);
    ASSERT_TRUE(other.ReadUntilFocus(true, 200)) << "and the other program kept the keyboard";
    TypeText("x");
    EXPECT_TRUE(other.ReadUntil([&] { return other.text == "x"; })) << other.text;

    GoBackToTheProgram(Return::ALT_TAB, main);
    EXPECT_TRUE(WaitFor([&] { return XInputFocus() == prompt; })) << "Alt+Tab back landed in the prompt";
    SleepMs(300);
    TypeKey(XK_Return);
    EXPECT_TRUE(WaitFor([&] { return !windows.Exists(prompt); })) << "the prompt took its Return";
    EXPECT_TRUE(WaitFor([&] { return XInputFocus() == main; })) << "Lorvane has the keyboard again";
    RequestClose(display, main, true);
    int status = -1;
    ASSERT_TRUE(program.WaitForExit(status)) << "Lorvane did not end on the close request";
    other.ReadUntil([] { return false; }, 200);
    EXPECT_EQ(other.text, "x");
}

// The parent only starts the server; the child needs the display.
class LorvanePromptAltTab : public ::testing::TestWithParam<const char*> {};

TEST_P(LorvanePromptAltTab, AltTabFromThePromptReachesTheOtherProgramAndComesBackToThePrompt)
{
    if(RunUnderWindowManager(GetParam(), 1920, 1080, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    CheckAltTabFromThePrompt();
}

INSTANTIATE_TEST_SUITE_P(Managers, LorvanePromptAltTab, ::testing::Values("openbox", "fluxbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

} // namespace
