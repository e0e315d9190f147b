// A window opened late, by keys typed while the program was busy, or by a timer while the user
// types into another program (a GTK 2 program), never takes the keyboard from that program: it
// keeps the X focus and every key typed. Without a window manager, and under openbox, icewm and
// fluxbox on a private server.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/widgets/gui/menu_and_field.h"
#include "tests/widgets/gui/going_back.h"
#include "tests/widgets/gui/other_program.h"
#include "tests/widgets/gui/prompt_script.h"

#include "ctrl/timer/timer.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "foundation/process.h"
#include "widgets/prompt/prompt.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

struct AskingWindow : MenuAndField<TopWindow> {
    std::vector<int> answers;

    AskingWindow()
    {
        SetTitle("Main");
        bar.AddSubMenu(Lambda<Bar&>([this](Bar& b) {
               b.AddItem(Lambda([this] { answers.push_back(AskOkCancel("Go on ?")); })).Text("&Ask").Key(K_CTRL | K_L);
           }))
            .Text("&File");
    }
};

// How the user moves to the other program: a click into it under a window manager; without
// one, as a window manager would give the focus.
void MoveToTheOtherProgram(OtherProgram& other, bool window_manager)
{
    if(window_manager)
        Click(other.window, Point(50, 20));
    else {
        XSetInputFocus(display, other.window, RevertToParent, X_CURRENT_TIME);
        XSync(display, false);
    }
}

// Whether the program holds the X focus in one of its windows.
bool ProgramHasXFocus() { return GetWindowMap().Get(XInputFocus()); }

// Typed while the program is busy: Ctrl+L (opens a prompt), with answered also Return (answers
// it) and "ab"; then the user moves to the other program and types "cd". When the program
// catches up, the prompt opens (and closes), and the other program keeps the focus and "ef"
// typed after, whether the prompt is still open or not.
struct LateWindow {
    AskingWindow& w;
    OtherProgram& other;
    bool window_manager;
    bool answered;
    bool checked = false;
};

// The user's "ef", once the program has caught up; then no key of the program's.
void CheckTheOtherProgramKeepsTheKeyboard(LateWindow& l)
{
    EXPECT_FALSE(ProgramHasXFocus()) << "the other program keeps the X focus";
    TypeText("ef");
    EXPECT_TRUE(l.other.ReadUntil([&] { return l.other.text == "cdef"; })) << l.other.text;
    EXPECT_TRUE(l.other.focused);
    l.checked = true;
}

void CheckLateWindowLeavesTheFocus(LateWindow& l)
{
    AskingWindow& w = l.w;
    OtherProgram& other = l.other;
    // Busy: nothing is read meanwhile.
    TypeKey(XK_l, { XK_Control_L });
    if(l.answered) {
        TypeKey(XK_Return);
        TypeText("ab");
    }
    // The user takes a moment to reach the other program: its focus is later than the keys (the
    // server refuses only a change older than the last).
    SleepMs(50);
    MoveToTheOtherProgram(other, l.window_manager);
    ASSERT_TRUE(other.ReadUntilFocus(true)) << "the other program has the focus";
    TypeText("cd");
    ASSERT_TRUE(other.ReadUntil([&] { return other.text == "cd"; })) << other.text;
    // The program catches up. With the prompt left open, checked from inside its loop once it
    // is up and has had its time to take the focus; then it is closed.
    std::optional<DialogScript<PromptDlgWnd__>> script;
    if(!l.answered)
        script.emplace([&](PromptDlgWnd__& prompt) {
            PumpFor(300);
            CheckTheOtherProgramKeepsTheKeyboard(l);
            prompt.Break(IDCANCEL);
        });
    EXPECT_TRUE(
        PumpUntil([&] { return w.answers.size() == 1 && (!l.answered || (w.HasKey('a') && w.HasKey('b'))); }, 15000));
    if(l.answered) {
        EXPECT_EQ(w.answers, std::vector<int>{ 1 });
        PumpFor(300);
        CheckTheOtherProgramKeepsTheKeyboard(l);
    }
    EXPECT_TRUE(l.checked);
    PumpFor(200);
    EXPECT_FALSE(w.HasKey('e') || w.HasKey('f')) << "the keys typed into the other program stay there";
}

void OpenWithTheKeyboard(AskingWindow& w, bool window_manager)
{
    w.SetRect(Rect(100, 100, 500, 300));
    w.OpenWithOwner(nullptr);
    ASSERT_TRUE(w.IsOpen());
    // The user gives it the keyboard: a window the program opens on its own while another
    // program has the keyboard does not take it (after the first).
    if(window_manager)
        Click(GetHostWindow(w), Point(300, 150));
    else
        XSetInputFocus(display, GetHostWindow(w), RevertToParent, X_CURRENT_TIME);
    w.field.SetFocus();
    ASSERT_TRUE(WaitFor([&] {
        ProcessPendingEvents();
        return w.field.HasFocus() && XInputFocus() == GetHostWindow(w);
    })) << "the program has the keyboard";
    // Away from every window: without a window manager the keys would otherwise follow the
    // pointer.
    MovePointer(root, Point(1000, 740));
}

// Each case on a window of its own next to a fresh other program, the prompt answered and, with
// left_open, left open.
void CheckLateWindows(bool window_manager, bool left_open = true)
{
    for(bool answered : { true, false }) {
        if(!answered && !left_open)
            return;
        SCOPED_TRACE(answered ? "prompt answered" : "prompt left open");
        OtherProgram other;
        // Shown before the program's window (a window manager focuses a new window).
        ASSERT_TRUE(other.ReadUntil([&] { return other.window && (other.focused || !window_manager); }))
            << "the other program's window is shown";
        AskingWindow w;
        OpenWithTheKeyboard(w, window_manager);
        if(::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(other.ReadUntilFocus(false)) << "the other program lost the focus";
        LateWindow l{ w, other, window_manager, answered };
        CheckLateWindowLeavesTheFocus(l);
        w.Close();
        if(::testing::Test::HasFailure())
            return; // the rest would only repeat the fault
    }
}

using LateWindowFocusGuiTest = PrivateDisplayTest;

TEST_F(LateWindowFocusGuiTest, AWindowOpenedLateLeavesTheKeyboardWithTheProgramTheUserMovedTo)
{
    CheckLateWindows(false);
}

// A window's _NET_WM_USER_TIME as a window manager reads it; -1 when it has none.
long UserTime(Window w)
{
    String data = ReadProperty(w, "_NET_WM_USER_TIME");
    long t = -1;
    if(data.GetLength() == int(sizeof(t)))
        std::memcpy(&t, data.Begin(), sizeof(t));
    return t;
}

// What a window manager weighs before it lets a window take the focus: the time of the user's
// last key or click in it, and in a window a key opened, that key's time.
TEST_F(LateWindowFocusGuiTest, WindowsCarryTheTimeOfTheUsersLastKeyOrClick)
{
    AskingWindow w;
    OpenWithTheKeyboard(w, false);
    ASSERT_FALSE(HasFatalFailure());
    Window main = GetHostWindow(w);
    // Another client watching the window's keys learns their times.
    ::Display* watch = XOpenDisplay(DisplayString(display));
    ASSERT_TRUE(watch);
    XSelectInput(watch, main, KeyPressMask);
    XSync(watch, false);
    auto last_press = [&] {
        XSync(watch, false);
        long t = 0;
        while(XPending(watch)) {
            XEvent e;
            XNextEvent(watch, &e);
            if(e.type == KeyPress)
                t = long(e.xkey.time);
        }
        return t;
    };
    TypeText("a");
    ASSERT_TRUE(PumpUntil([&] { return w.HasKey('a'); }));
    EXPECT_EQ(UserTime(main), last_press());
    long prompt_time = 0;
    DialogScript<PromptDlgWnd__> script([&](PromptDlgWnd__& prompt) {
        prompt_time = UserTime(GetHostWindow(prompt));
        prompt.Break(IDOK);
    });
    TypeKey(XK_l, { XK_Control_L });
    ASSERT_TRUE(PumpUntil([&] { return w.answers.size() == 1; }, 10000));
    long l = last_press();
    EXPECT_EQ(prompt_time, l) << "the prompt carries the time of the key that opened it";
    EXPECT_EQ(UserTime(main), l);
    Click(main, Point(200, 100));
    EXPECT_TRUE(PumpUntil([&] { return UserTime(main) > l; })) << "a click is the user's latest activity";
    XCloseDisplay(watch);
}

class UserTimeThroughInputMethod : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

// A commit of the input method server that no key brought (the engine switched while a syllable
// was composing): Xlib gives its key event no time, and the next window still carries the time
// of the user's last key.
TEST_F(UserTimeThroughInputMethod, ACommitWithoutAKeyLeavesTheTimeOfTheLastKey)
{
    IbusRun ibus(IbusRun::ENGINE_HANGUL);
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    AskingWindow w;
    OpenWithTheKeyboard(w, false);
    ASSERT_FALSE(HasFatalFailure());
    Window main = GetHostWindow(w);
    // d k s: the server composes 안 and lets nothing through.
    TypeText("dks");
    PumpFor(300);
    long typed = UserTime(main);
    ASSERT_GT(typed, 0) << "the last key's time";
    ASSERT_TRUE(ibus.SelectEngine(IbusRun::ENGINE_US));
    const dword syllable = 0xC548; // 안
    ASSERT_TRUE(PumpUntil([&] { return w.HasKey(syllable); }, 5000)) << "the server commits 안 as the engine changes";
    TopWindow late;
    late.SetRect(Rect(200, 200, 300, 260));
    late.OpenWithOwner(nullptr);
    ASSERT_TRUE(late.IsOpen());
    EXPECT_EQ(UserTime(GetHostWindow(late)), typed);
    late.Close();
}

// The parent only starts the server; the child needs the display.
class LateWindowFocusUnderWindowManager : public ::testing::TestWithParam<const char*> {};

TEST_P(LateWindowFocusUnderWindowManager, AWindowOpenedLateLeavesTheKeyboardWithTheProgramTheUserMovedTo)
{
    if(RunUnderWindowManager(GetParam(), 1024, 768, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    CheckLateWindows(true);
}

// The user, back in the other program as the late prompt closes, clicks into the program at
// once: the keyboard handed back to the other program is not taken from the program the user
// chose now, though a window manager's own move is still followed then.
TEST_P(LateWindowFocusUnderWindowManager, AClickIntoTheProgramAsTheLateWindowClosesGivesItTheKeyboard)
{
    if(RunUnderWindowManager(GetParam(), 1024, 768, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    OtherProgram other;
    ASSERT_TRUE(other.ReadUntil([&] { return other.window && other.focused; }));
    AskingWindow w;
    OpenWithTheKeyboard(w, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(other.ReadUntilFocus(false));
    TypeKey(XK_l, { XK_Control_L });
    TypeKey(XK_Return);
    SleepMs(50);
    MoveToTheOtherProgram(other, true);
    ASSERT_TRUE(other.ReadUntilFocus(true));
    ASSERT_TRUE(PumpUntil([&] { return w.answers.size() == 1; }, 15000));
    // Beside the prompt's place: a window manager may take a moment to remove its frame.
    Click(GetHostWindow(w), Point(20, 180));
    EXPECT_TRUE(PumpUntil([&] { return ProgramHasXFocus() && w.field.HasFocus(); }, 5000));
    PumpFor(300);
    TypeText("gh");
    EXPECT_TRUE(PumpUntil([&] { return w.HasKey('g') && w.HasKey('h'); }, 5000)) << "the keys reach the program";
    EXPECT_TRUE(other.ReadUntil([&] { return !other.focused; }, 2000));
    EXPECT_EQ(other.text, "");
    w.Close();
}

INSTANTIATE_TEST_SUITE_P(Managers, LateWindowFocusUnderWindowManager, ::testing::Values("openbox", "icewm", "fluxbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

// Ctrl+L and Return typed while the program is busy, the user then in the other program typing
// "cd"; the program catches up, and its prompt opens and closes. delay_ms later the user goes
// back to the program: it gets the keyboard and keeps it, and the keys typed next ("gh").
void CheckGoingBackAfterALateWindow(const GoingBack& g)
{
    OtherProgram other;
    ASSERT_TRUE(other.ReadUntil([&] { return other.window; })) << "the other program is shown";
    // A manager under load may not focus it as it shows (xfwm4): the user clicks into it.
    if(!other.ReadUntil([&] { return other.focused; }, 3000))
        Click(other.window, Point(50, 20));
    ASSERT_TRUE(other.ReadUntil([&] { return other.focused; })) << "the other program has the focus";
    AskingWindow w;
    OpenWithTheKeyboard(w, true);
    if(::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(other.ReadUntilFocus(false)) << "the other program lost the focus";
    TypeKey(XK_l, { XK_Control_L });
    TypeKey(XK_Return);
    SleepMs(50);
    MoveToTheOtherProgram(other, true);
    ASSERT_TRUE(other.ReadUntilFocus(true)) << "the other program has the focus";
    TypeText("cd");
    ASSERT_TRUE(other.ReadUntil([&] { return other.text == "cd"; })) << other.text;
    ASSERT_TRUE(PumpUntil([&] { return w.answers.size() == 1; }, 15000)) << "the late prompt came and went";
    ASSERT_TRUE(StayInTheOtherProgram(PumpUntil, ProgramHasXFocus, other.window)) << "the user is in the other program";
    PumpFor(g.delay_ms);
    GoBackToTheProgram(g.how, GetHostWindow(w));
    EXPECT_TRUE(PumpUntil([&] { return ProgramHasXFocus() && w.field.HasFocus(); }, 5000))
        << "the program has the keyboard";
    // Past the moment in which the program could still move the keyboard on its own.
    PumpFor(1200);
    EXPECT_EQ(XInputFocus(), GetHostWindow(w)) << "the program keeps the keyboard";
    TypeText("gh");
    EXPECT_TRUE(PumpUntil([&] { return w.HasKey('g') && w.HasKey('h'); }, 5000)) << "the keys reach the program";
    EXPECT_TRUE(other.ReadUntil([&] { return !other.focused; }, 2000));
    EXPECT_EQ(other.text, "cd");
    w.Close();
}

// The parent only starts the server; the child needs the display.
class GoingBackUnderWindowManager : public ::testing::TestWithParam<GoingBackCases> {};

TEST_P(GoingBackUnderWindowManager, TheUserGoingBackToTheProgramAfterALateWindowClosedKeepsTheKeyboard)
{
    if(RunUnderWindowManager(std::get<0>(GetParam()), 1024, 768, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    CheckEachGoingBack(std::get<1>(GetParam()), CheckGoingBackAfterALateWindow);
}

// In the suite, each manager with both ways back at one delay of its own; the whole table of
// delays under every manager by hand (WholeGoingBackTable).
INSTANTIATE_TEST_SUITE_P(Managers, GoingBackUnderWindowManager, ::testing::ValuesIn(SuiteGoingBackTable()),
                         GoingBackCaseName);

INSTANTIATE_TEST_SUITE_P(Table, GoingBackUnderWindowManager, ::testing::ValuesIn(WholeGoingBackTable()),
                         GoingBackCaseName);

// A plain window of the program's own, with a field that takes the focus as it opens.
struct PlainWindow : TopWindow {
    InputRecorder field;

    PlainWindow()
    {
        SetTitle("Plain");
        field.SetWantsFocus();
        field.PlaceLeft(10, 100).PlaceTop(10, 20);
        AppendChild(field);
        SetRect(Rect(150, 420, 450, 560));
    }
};

Burst Letters(const char* text)
{
    Burst keys;
    for(const char* c = text; *c; c++)
        keys.insert(keys.end(), { KeyDown(KeySym(*c)), KeyUp(KeySym(*c)) });
    return keys;
}

// What a timer of the program opens while the user types into the other program: a prompt; a
// plain window; a note, owned by the window last active (Open), that its own timer closes a
// second later.
enum class Unasked { PROMPT, PLAIN, NOTE };

const char* UnaskedName(Unasked what)
{
    return what == Unasked::PROMPT ? "a prompt" : what == Unasked::PLAIN ? "a plain window" : "a note";
}

Window TransientFor(Window w)
{
    Window owner = 0;
    XGetTransientForHint(display, w, &owner);
    return owner;
}

// The user has moved to the other program and types "cd", then "efghijkl" at a typist's pace
// while a timer of the program opens the window; once it is up and has had its time, the other
// program keeps the keyboard and every letter, and keeps them when the window closes ("mn").
void CheckUnaskedWindow(Unasked what)
{
    OtherProgram other;
    ASSERT_TRUE(other.ReadUntil([&] { return other.window && other.focused; })) << "the other program is shown";
    AskingWindow w;
    OpenWithTheKeyboard(w, true);
    if(::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(other.ReadUntilFocus(false)) << "the other program lost the focus";
    Click(other.window, Point(50, 20));
    ASSERT_TRUE(other.ReadUntilFocus(true)) << "the other program has the focus";
    TypeText("cd");
    ASSERT_TRUE(other.ReadUntil([&] { return other.text == "cd"; })) << other.text;
    ASSERT_TRUE(PumpUntil([&] { return !w.field.HasFocus(); })) << "the program knows it lost the keyboard";
    Typist typist(Letters("efghijkl"), 40);
    PlainWindow plain;
    bool checked = false;
    auto check = [&] {
        EXPECT_TRUE(PumpUntil([&] { return typist.Done(); }, 10000)) << "the typist ended";
        PumpFor(300);
        EXPECT_FALSE(ProgramHasXFocus()) << "the other program keeps the X focus";
        EXPECT_TRUE(other.ReadUntil([&] { return other.text == "cdefghijkl"; })) << other.text;
        EXPECT_TRUE(other.focused);
        checked = true;
    };
    std::optional<DialogScript<PromptDlgWnd__>> script;
    if(what == Unasked::PROMPT)
        script.emplace([&](PromptDlgWnd__& prompt) {
            EXPECT_EQ(TransientFor(GetHostWindow(prompt)), GetHostWindow(w)) << "owned by the window last active";
            check();
            prompt.Break(IDCANCEL);
        });
    ScheduleTimer(120, Lambda([&] {
                      if(what == Unasked::PROMPT)
                          w.answers.push_back(AskOkCancel("Go on ?"));
                      else if(what == Unasked::PLAIN)
                          plain.OpenWithOwner(nullptr);
                      else {
                          plain.Open();
                          ScheduleTimer(1000, Lambda([&] { plain.Close(); }), &plain);
                      }
                  }),
                  &plain);
    if(what == Unasked::PROMPT)
        EXPECT_TRUE(PumpUntil([&] { return w.answers.size() == 1; }, 15000));
    else {
        ASSERT_TRUE(PumpUntil([&] { return plain.IsOpen(); }, 5000));
        if(what == Unasked::NOTE) {
            EXPECT_EQ(TransientFor(GetHostWindow(plain)), GetHostWindow(w)) << "owned by the window last active";
        }
        check();
        if(what == Unasked::PLAIN)
            plain.Close();
        EXPECT_TRUE(PumpUntil([&] { return !plain.IsOpen(); }, 5000)) << "the note closed itself";
    }
    CancelTimers(&plain);
    EXPECT_TRUE(checked);
    PumpFor(300);
    TypeText("mn");
    EXPECT_TRUE(other.ReadUntil([&] { return other.text == "cdefghijklmn"; })) << other.text;
    EXPECT_TRUE(other.focused);
    EXPECT_FALSE(ProgramHasXFocus() || plain.field.HasFocus() || w.HasKey('m'));
    w.Close();
}

// A window manager with the windows a timer opens under it, one after the other.
using UnaskedCases = std::tuple<const char*, std::vector<Unasked>>;

// The parent only starts the server; the child needs the display.
class UnaskedWindowUnderWindowManager : public ::testing::TestWithParam<UnaskedCases> {};

TEST_P(UnaskedWindowUnderWindowManager, AWindowATimerOpensLeavesTheKeyboardWithTheProgramTheUserTypesIn)
{
    if(RunUnderWindowManager(std::get<0>(GetParam()), 1024, 768, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    for(Unasked what : std::get<1>(GetParam())) {
        SCOPED_TRACE(UnaskedName(what));
        CheckUnaskedWindow(what);
        if(HasFailure())
            return; // the rest would only repeat the fault
    }
}

INSTANTIATE_TEST_SUITE_P(
    Managers, UnaskedWindowUnderWindowManager,
    ::testing::Values(UnaskedCases{ "openbox", { Unasked::PROMPT, Unasked::PLAIN, Unasked::NOTE } },
                      UnaskedCases{ "icewm", { Unasked::PROMPT, Unasked::PLAIN, Unasked::NOTE } },
                      UnaskedCases{ "fluxbox", { Unasked::PROMPT, Unasked::PLAIN, Unasked::NOTE } }),
    [](const ::testing::TestParamInfo<UnaskedCases>& info) {
        std::string name = std::get<0>(info.param);
        if(std::get<1>(info.param).size() == 1)
            name += UnaskedName(std::get<1>(info.param)[0]) + 2; // "a note" gives "note"
        for(char& c : name)
            if(c == ' ')
                c = '_';
        return name;
    });

} // namespace
