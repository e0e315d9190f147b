// Lorvane as its user runs it beside another program (the GTK 2 peer): a prompt that keys typed
// while the program was busy open late, after the user moved to the other program, and the user
// going back to Lorvane a moment after it closed, by a taskbar or by Alt+Tab, under several
// window managers. The program keeps the keyboard it was given.
#include "tests/app/gui/lorvane_driving.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/support/x11/xtest_input.h"
#include "tests/widgets/gui/going_back.h"
#include "tests/widgets/gui/other_program.h"

#include <X11/keysym.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// The windows of one client share the high bits of their ids.
bool SameClient(Window a, Window b) { return a && b && (a & ~0x1FFFFFul) == (b & ~0x1FFFFFul); }

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where w lies on the screen.
Rect ScreenRect(Window w)
{
    XWindowAttributes a;
    if(!XGetWindowAttributes(display, w, &a))
        return Rect(0, 0, 0, 0);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, w, root, 0, 0, &x, &y, &child);
    return Rect(x, y, x + a.width, y + a.height);
}

// Lorvane holds the X focus in its window.
bool LorvaneHasXFocus(Window main) { return SameClient(XInputFocus(), main); }

// Lorvane stopped (busy), the user types Tab, Space (the Search button, whose empty criterion
// asks "Enter search criteria") and Return, then moves to the other program and types "cd".
// Lorvane goes on: its prompt opens and closes late. delay_ms after, the user goes back to
// Lorvane: it gets the keyboard and keeps it, and the keys typed next ("gh").
void CheckGoingBackAfterLorvanesLatePrompt(const GoingBack& g)
{
    OtherProgram other;
    ASSERT_TRUE(other.ReadUntil([&] { return other.window; })) << "the other program is shown";
    // Its focus as it shows is reported before Lorvane's window takes the keyboard, so that a
    // late report cannot pass for the user's move to it. A manager under load may not focus it
    // as it shows (xfwm4): the user clicks into it.
    if(!other.ReadUntil([&] { return other.focused; }, 3000))
        Click(other.window, Point(50, 20));
    ASSERT_TRUE(other.ReadUntilFocus(true)) << "the other program has the focus";
    TempFolder home("lorvane_going_back_home");
    std::ofstream(home.Path() + "/q.ini") << "user_log=1\n";
    ProgramRun program(home.Path());
    Window main = program.WaitForWindow();
    ASSERT_TRUE(main);
    WindowWatch windows;
    ASSERT_TRUE(windows.IsOpen());
    // Lorvane's window, sized by the desktop's font, covers the other program where the
    // manager placed it: the user drags it to the right of the other program, so that both
    // show.
    const Rect beside = ScreenRect(other.window);
    XMoveWindow(display, main, beside.right + 20, 40);
    XSync(display, false);
    ASSERT_TRUE(WaitFor([&] { return ScreenRect(main).left > beside.right; }))
        << "Lorvane's window moved beside the other program";
    // The user gives Lorvane the keyboard: a click on its window's foot, below the list, which
    // leaves the focus in the word field.
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display, main, &a));
    ASSERT_TRUE(WaitFor(
        [&] {
            if(!LorvaneHasXFocus(main))
                Click(main, Point(a.width / 2, a.height - 6));
            return WaitFor([&] { return LorvaneHasXFocus(main); }, 500);
        },
        10000))
        << "Lorvane has the keyboard";
    ASSERT_TRUE(other.ReadUntilFocus(false)) << "the other program lost the focus";
    windows.TakeCreated(main);
    // Busy: nothing is read meanwhile.
    ASSERT_EQ(kill(program.Pid(), SIGSTOP), 0);
    TypeKey(XK_Tab);
    TypeKey(XK_space);
    TypeKey(XK_Return);
    // The user takes a moment to reach the other program.
    SleepMs(50);
    Click(other.window, Point(50, 20));
    bool moved = other.ReadUntilFocus(true);
    if(moved)
        TypeText("cd");
    bool typed = moved && other.ReadUntil([&] { return other.text == "cd"; });
    kill(program.Pid(), SIGCONT);
    ASSERT_TRUE(moved) << "the other program has the focus";
    ASSERT_TRUE(typed) << other.text;
    Window prompt = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            std::vector<Window> created = windows.TakeCreatedWindows(main);
            prompt = created.empty() ? 0 : created[0];
            return prompt != 0;
        },
        15000))
        << "the late prompt came";
    ASSERT_TRUE(WaitFor([&] { return !windows.Exists(prompt); }, 15000)) << "the late prompt went";
    const uint32 closed = MonotonicMs();
    ASSERT_TRUE(StayInTheOtherProgram(
        WaitFor, [&] { return LorvaneHasXFocus(main); }, other.window))
        << "the user is in the other program";
    if(int left = g.delay_ms - int(MonotonicMs() - closed); left > 0)
        SleepMs(left);
    GoBackToTheProgram(g.how, main);
    EXPECT_TRUE(WaitFor([&] { return XInputFocus() == main; })) << "Lorvane has the keyboard";
    // Past the moment in which the program could still move the keyboard on its own.
    SleepMs(1200);
    EXPECT_EQ(XInputFocus(), main) << "Lorvane keeps the keyboard";
    TypeText("gh");
    EXPECT_TRUE(other.ReadUntil([&] { return !other.focused; }, 2000));
    SleepMs(300);
    other.ReadUntil([] { return false; }, 200);
    EXPECT_EQ(other.text, "cd") << "the keys typed after going back stay out of the other program";
    RequestClose(display, main, true);
    int status = -1;
    ASSERT_TRUE(program.WaitForExit(status)) << "Lorvane did not end on the close request";
    std::string log = ReadText(home.Path() + "/.qor/lorvane/lorvane.log");
    EXPECT_NE(log.find("CHAR 'g' (103)"), std::string::npos) << "the keys reach Lorvane:\n" << log;
    EXPECT_NE(log.find("CHAR 'h' (104)"), std::string::npos) << "the keys reach Lorvane:\n" << log;
}

// The parent only starts the server; the child needs the display.
class LorvaneGoingBack : public ::testing::TestWithParam<GoingBackCases> {};

TEST_P(LorvaneGoingBack, TheUserGoingBackAfterTheLatePromptClosedKeepsTheKeyboard)
{
    if(RunUnderWindowManager(std::get<0>(GetParam()), 1920, 1080, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    CheckEachGoingBack(std::get<1>(GetParam()), CheckGoingBackAfterLorvanesLatePrompt);
}

INSTANTIATE_TEST_SUITE_P(Managers, LorvaneGoingBack, ::testing::ValuesIn(SuiteGoingBackTable()), GoingBackCaseName);

INSTANTIATE_TEST_SUITE_P(Table, LorvaneGoingBack, ::testing::ValuesIn(WholeGoingBackTable()), GoingBackCaseName);

} // namespace
