// The keyboard after a modal run: "ab" typed into a window's field, Ctrl+N opens a modal dialog,
// "cd" into it, the window behind activated meanwhile (a taskbar's activation under a window
// manager, another program's XSetInputFocus without one), "ef", the dialog activated again and
// closed by Return; then "mn" goes on in the window's field, "abmn". Without a window manager and
// under openbox, icewm, fluxbox and xfwm4 on a private server.
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/widgets/gui/going_back.h"
#include "tests/widgets/gui/prompt_script.h"

#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/host/window_host.h"
#include "widgets/button/button.h"
#include "widgets/edit/edit_field.h"

#include <X11/keysym.h>

#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

std::string Text(const EditField& f) { return String(f.GetText()).Begin(); }

struct KeyDialog : TopWindow {
    EditField field;
    Button ok;

    KeyDialog()
    {
        SetTitle("Dialog");
        field.StretchHorizontal(8, 8).PlaceTop(8, 24);
        AppendChild(field);
        ok.SetLabel("OK");
        ok.MakeOk().PlaceRight(8, 80).PlaceBottom(8, 28);
        SetValidateBreakAction(ok, IDOK);
        AppendChild(ok);
        SetRect(0, 0, 300, 120);
    }
};

struct FieldWindow : TopWindow {
    EditField field;
    std::string in_dialog; // what the last dialog's field held as it closed

    FieldWindow()
    {
        SetTitle("Main");
        field.StretchHorizontal(8, 8).PlaceTop(8, 24);
        AppendChild(field);
    }
    bool ProcessKey(dword key, int count) override
    {
        if(key == (K_CTRL | K_N)) {
            KeyDialog d;
            d.RunThenClose();
            in_dialog = Text(d.field);
            return true;
        }
        return TopWindow::ProcessKey(key, count);
    }
};

// What the user does to bring a window forward: a taskbar asks the window manager; without one
// another program gives the window the keyboard, as a window manager would.
void Activate(const char* manager, Window w)
{
    if(std::string(manager) != "none") {
        GoBackToTheProgram(Return::TASKBAR, w);
        return;
    }
    ::Display* other = XOpenDisplay(DisplayString(display));
    ASSERT_TRUE(other);
    XSetInputFocus(other, w, RevertToParent, X_CURRENT_TIME);
    XSync(other, false);
    XCloseDisplay(other);
}

void CheckKeysAfterTheRun(const char* manager)
{
    FieldWindow main;
    main.SetRect(Rect(100, 100, 500, 300));
    main.OpenWithOwner(nullptr);
    ASSERT_TRUE(main.IsOpen());
    Window mw = GetHostWindow(main);
    // The keyboard given as a window manager gives it; the pointer away from every window, so
    // that without one the focus does not follow it.
    XSetInputFocus(display, mw, RevertToParent, X_CURRENT_TIME);
    MovePointer(root, Point(1000, 740));
    ASSERT_TRUE(PumpUntil([&] { return XInputFocus() == mw && main.field.HasFocus(); }, 5000))
        << "the window's field has the keyboard";
    TypeText("ab");
    ASSERT_TRUE(PumpUntil([&] { return Text(main.field) == "ab"; })) << Text(main.field);

    LoopTimeLimit limit(40000);
    DialogScript<KeyDialog> script([&](KeyDialog& d) {
        Window dw = GetHostWindow(d);
        ASSERT_TRUE(PumpUntil([&] { return XInputFocus() == dw && d.field.HasFocus(); }, 5000))
            << "the dialog has the keyboard";
        TypeText("cd");
        ASSERT_TRUE(PumpUntil([&] { return Text(d.field) == "cd"; })) << Text(d.field);
        Activate(manager, mw);
        PumpFor(500);
        TypeText("ef");
        EXPECT_TRUE(PumpUntil([&] { return Text(d.field) == "cdef"; })) << Text(d.field);
        Activate(manager, dw);
        PumpFor(500);
        TypeKey(XK_Return);
    });
    TypeKey(XK_n, { XK_Control_L });
    EXPECT_TRUE(PumpUntil([&] { return script.Ran() && !main.in_dialog.empty(); }, 30000)) << "the dialog ran";
    EXPECT_FALSE(limit.Fired()) << "the dialog did not take its Return";
    EXPECT_EQ(main.in_dialog, "cdef");
    EXPECT_TRUE(PumpUntil([&] { return XInputFocus() == mw; }, 5000)) << "the window has the keyboard again";
    TypeText("mn");
    EXPECT_TRUE(PumpUntil([&] { return Text(main.field) == "abmn"; }))
        << "the field holds \"" << Text(main.field) << "\"";
    main.Close();
}

// The parent only starts the server; the child needs the display.
class ModalRunKeyboard : public ::testing::TestWithParam<const char*> {};

TEST_P(ModalRunKeyboard, KeysAfterTheRunGoOnInTheFieldThatHadThemWhereverTheWindowWasActivated)
{
    if(RunUnderWindowManager(GetParam(), 1024, 768, 90000))
        return;
    ASSERT_TRUE(RequireDisplay());
    CheckKeysAfterTheRun(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Managers, ModalRunKeyboard, ::testing::Values("none", "openbox", "icewm", "fluxbox", "xfwm4"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

} // namespace
