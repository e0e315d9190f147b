// Alt+Tab from a second window the program opens with an owner (Open: the window last active)
// goes back to that owner, as from a GTK 2 program's transient window, with a GTK 2 program
// beside: the keys typed next reach the owner's field. Under xfwm4, openbox, icewm and fluxbox
// on a private server.
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/widgets/gui/going_back.h"
#include "tests/widgets/gui/other_program.h"

#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/host/window_host.h"

#include <X11/Xutil.h>

#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

struct FieldWindow : TopWindow {
    InputRecorder field;

    FieldWindow(const char* title, Rect r)
    {
        SetTitle(title);
        field.SetWantsFocus();
        field.PlaceLeft(10, 100).PlaceTop(10, 20);
        AppendChild(field);
        SetRect(r);
    }
    std::string Typed() const
    {
        std::string s;
        for(const KeyRecord& k : field.keys)
            if(k.key < 128)
                s += char(k.key);
        return s;
    }
    bool HasKeyboard() { return XInputFocus() == GetHostWindow(*this) && field.HasFocus(); }
};

Window TransientFor(Window w)
{
    Window owner = 0;
    XGetTransientForHint(display, w, &owner);
    return owner;
}

// The user clicks into the window and it has the keyboard.
void GiveKeyboard(FieldWindow& w)
{
    Click(GetHostWindow(w), Point(50, 60));
    ASSERT_TRUE(PumpUntil([&] { return w.HasKeyboard(); }, 5000)) << "the window clicked has the keyboard";
}

// The other program is shown first, then the main window; the second window, opened with Open,
// is owned by the main window. The user types "ab" into it, presses Alt+Tab and types "cd":
// they reach the main window, none the other program.
void CheckAltTabFromTheOwnedWindow()
{
    OtherProgram other;
    ASSERT_TRUE(other.ReadUntil([&] { return other.window; })) << "the other program is shown";
    // A manager under load may not focus it as it shows: the user clicks into it.
    if(!other.ReadUntil([&] { return other.focused; }, 3000))
        Click(other.window, Point(50, 20));
    ASSERT_TRUE(other.ReadUntilFocus(true)) << "the other program has the focus";
    FieldWindow main("Main", Rect(100, 100, 500, 300));
    main.OpenWithOwner(nullptr);
    ASSERT_TRUE(main.IsOpen());
    GiveKeyboard(main);
    if(::testing::Test::HasFatalFailure())
        return;
    FieldWindow second("Second", Rect(150, 400, 450, 560));
    second.Open();
    ASSERT_TRUE(second.IsOpen());
    EXPECT_EQ(TransientFor(GetHostWindow(second)), GetHostWindow(main)) << "owned by the window last active";
    if(!PumpUntil([&] { return second.HasKeyboard(); }, 2000))
        GiveKeyboard(second);
    TypeText("ab");
    ASSERT_TRUE(PumpUntil([&] { return second.Typed() == "ab"; })) << second.Typed();
    GoBackToTheProgram(Return::ALT_TAB, GetHostWindow(main));
    EXPECT_TRUE(PumpUntil([&] { return main.HasKeyboard(); }, 5000)) << "Alt+Tab went to the owner";
    PumpFor(300);
    TypeText("cd");
    EXPECT_TRUE(PumpUntil([&] { return main.Typed() == "cd"; }, 3000)) << "main: " << main.Typed();
    PumpFor(200);
    EXPECT_EQ(second.Typed(), "ab");
    other.ReadUntil([] { return false; }, 300); // its reports so far
    EXPECT_EQ(other.text, "");
    second.Close();
    main.Close();
}

// The parent only starts the server; the child needs the display.
class OwnedWindowAltTab : public ::testing::TestWithParam<const char*> {};

TEST_P(OwnedWindowAltTab, AltTabFromAWindowOpenedWithAnOwnerGoesBackToTheOwner)
{
    if(RunUnderWindowManager(GetParam(), 1024, 768, 60000))
        return;
    ASSERT_TRUE(RequireDisplay());
    CheckAltTabFromTheOwnedWindow();
}

INSTANTIATE_TEST_SUITE_P(Managers, OwnedWindowAltTab, ::testing::Values("xfwm4", "openbox", "icewm", "fluxbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

} // namespace
