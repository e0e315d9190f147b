// Alt+Tab from a modal dialog reaches another program (a GTK 2 program beside), as it does from
// a GTK 2 program's modal dialog, and Alt+Tab back lands in the dialog; a taskbar's activation
// of the window the dialog keeps disabled lands in the dialog too, and no key reaches that
// window. The dialog is modal to the window manager (_NET_WM_STATE_MODAL) while it runs. Under
// openbox and fluxbox on a private server.
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/widgets/gui/going_back.h"
#include "tests/widgets/gui/other_program.h"
#include "tests/widgets/gui/prompt_script.h"

#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/x11_display.h"
#include "ctrl/x11/host/window_host.h"

#include <X11/Xatom.h>

#include <algorithm>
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

struct ModalDialog : FieldWindow {
    ModalDialog() : FieldWindow("Dialog", Rect(0, 0, 300, 160)) {}
};

// The states the window manager keeps on w, as it and pagers read them.
bool HasNetWmState(Window w, const char* state)
{
    Vector<int> atoms = ReadWindowPropertyInts(w, AtomOf("_NET_WM_STATE"), XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), int(AtomOf(state))) != atoms.end();
}

// The other program has the keyboard, and keeps it for a moment while the program runs: a
// program that hands the keyboard back to its dialog does so within it.
bool OtherProgramKeepsTheKeyboard(OtherProgram& other)
{
    if(!PumpUntil([&] { return other.ReadUntilFocus(true, 20); }, 5000))
        return false;
    PumpFor(600);
    return other.ReadUntilFocus(true, 200);
}

// From the dialog: Alt+Tab reaches the other program, which gets what is typed next (its entry
// then holds text); the dialog keeps what it had and the main window gets nothing.
void LeaveForTheOtherProgram(OtherProgram& other, FieldWindow& main, ModalDialog& dialog, const char* typed,
                             const std::string& text)
{
    std::string in_dialog = dialog.Typed();
    GoBackToTheProgram(Return::ALT_TAB, 0);
    ASSERT_TRUE(OtherProgramKeepsTheKeyboard(other)) << "Alt+Tab from the dialog reached the other program";
    TypeText(typed);
    EXPECT_TRUE(PumpUntil([&] { return other.ReadUntil([&] { return other.text == text; }, 20); }, 3000))
        << "the other program has \"" << other.text << "\"";
    EXPECT_EQ(dialog.Typed(), in_dialog);
    EXPECT_EQ(main.Typed(), "");
}

void Steps(OtherProgram& other, FieldWindow& main, ModalDialog& dialog)
{
    if(!PumpUntil([&] { return dialog.HasKeyboard(); }, 3000))
        Click(GetHostWindow(dialog), Point(50, 60));
    ASSERT_TRUE(PumpUntil([&] { return dialog.HasKeyboard(); }, 5000)) << "the dialog has the keyboard";
    Window dw = GetHostWindow(dialog);
    EXPECT_TRUE(PumpUntil([&] { return HasNetWmState(dw, "_NET_WM_STATE_MODAL"); })) << "the dialog is modal";
    EXPECT_FALSE(HasNetWmState(GetHostWindow(main), "_NET_WM_STATE_MODAL"));
    TypeText("ab");
    ASSERT_TRUE(PumpUntil([&] { return dialog.Typed() == "ab"; })) << dialog.Typed();

    LeaveForTheOtherProgram(other, main, dialog, "x", "x");
    if(::testing::Test::HasFailure())
        return;
    GoBackToTheProgram(Return::ALT_TAB, 0);
    EXPECT_TRUE(PumpUntil([&] { return dialog.HasKeyboard(); }, 5000)) << "Alt+Tab back landed in the dialog";
    PumpFor(300);
    TypeText("cd");
    EXPECT_TRUE(PumpUntil([&] { return dialog.Typed() == "abcd"; }, 3000)) << "dialog: " << dialog.Typed();

    // A taskbar activates the main window: the dialog that keeps it disabled comes instead.
    LeaveForTheOtherProgram(other, main, dialog, "y", "xy");
    if(::testing::Test::HasFailure())
        return;
    GoBackToTheProgram(Return::TASKBAR, GetHostWindow(main));
    EXPECT_TRUE(PumpUntil([&] { return dialog.HasKeyboard(); }, 5000))
        << "the taskbar's activation landed in the dialog";
    PumpFor(300);
    TypeText("ef");
    EXPECT_TRUE(PumpUntil([&] { return dialog.Typed() == "abcdef"; }, 3000)) << "dialog: " << dialog.Typed();
    PumpFor(200);
    EXPECT_EQ(main.Typed(), "");
    other.ReadUntil([] { return false; }, 300); // its reports so far
    EXPECT_EQ(other.text, "xy");
}

// The other program is shown first, then the main window, which has the keyboard; the dialog
// runs modal over it.
void CheckAltTabFromTheModalDialog()
{
    OtherProgram other;
    ASSERT_TRUE(other.ReadUntil([&] { return other.window; })) << "the other program is shown";
    if(!other.ReadUntil([&] { return other.focused; }, 3000))
        Click(other.window, Point(50, 20));
    ASSERT_TRUE(other.ReadUntilFocus(true)) << "the other program has the focus";
    FieldWindow main("Main", Rect(100, 100, 500, 300));
    main.OpenWithOwner(nullptr);
    ASSERT_TRUE(main.IsOpen());
    Click(GetHostWindow(main), Point(50, 60));
    ASSERT_TRUE(PumpUntil([&] { return main.HasKeyboard(); }, 5000)) << "the main window has the keyboard";

    ModalDialog dialog;
    LoopTimeLimit limit(60000);
    DialogScript<ModalDialog> script([&](ModalDialog& d) {
        Steps(other, main, d);
        d.Break(IDOK);
    });
    EXPECT_EQ(dialog.RunLoop(), IDOK);
    EXPECT_TRUE(script.Ran());
    EXPECT_FALSE(limit.Fired());
    Window dw = GetHostWindow(dialog);
    EXPECT_TRUE(PumpUntil([&] { return !HasNetWmState(dw, "_NET_WM_STATE_MODAL"); })) << "modal only while it runs";
    dialog.Close();
    main.Close();
}

// The parent only starts the server; the child needs the display.
class ModalDialogAltTab : public ::testing::TestWithParam<const char*> {};

TEST_P(ModalDialogAltTab, AltTabFromAModalDialogReachesTheOtherProgramAndComesBackToTheDialog)
{
    if(RunUnderWindowManager(GetParam(), 1024, 768, 90000))
        return;
    ASSERT_TRUE(RequireDisplay());
    CheckAltTabFromTheModalDialog();
}

INSTANTIATE_TEST_SUITE_P(Managers, ModalDialogAltTab, ::testing::Values("openbox", "fluxbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

} // namespace
