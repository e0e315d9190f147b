// An edit field keeps what the user typed, its caret and its selection when its window loses the
// keyboard and gets it back: minimised and brought back from the taskbar, Alt+Tab to a GTK 2
// program and back, a workspace switch and back, another window of the program and back, a
// click on the owner behind a modal dialog, the pointer straying out and back under a
// focus-follows-mouse manager. Tab into a field still selects its whole text.
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/widgets/gui/going_back.h"
#include "tests/widgets/gui/other_program.h"
#include "tests/widgets/gui/prompt_script.h"

#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/host/window_host.h"
#include "widgets/edit/edit_field.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

struct Editor : TopWindow {
    EditField field, second;

    Editor(const char* title, Rect r)
    {
        SetTitle(title);
        field.StretchHorizontal(10, 10).PlaceTop(10, 24);
        second.StretchHorizontal(10, 10).PlaceTop(44, 24);
        AppendChild(field);
        AppendChild(second);
        SetRect(r);
    }
};

std::string Text(const EditField& f) { return String(f.GetText()).Begin(); }

void SwitchDesktop(int n)
{
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = root;
    e.xclient.message_type = XInternAtom(display, "_NET_CURRENT_DESKTOP", false);
    e.xclient.format = 32;
    e.xclient.data.l[0] = n;
    e.xclient.data.l[1] = X_CURRENT_TIME;
    XSendEvent(display, root, false, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(display, false);
}

// What a case works with: the window whose field the user types into (the main window, or a
// modal dialog over it), the main window, another window of the program and the other program.
struct Scene {
    TopWindow& window;
    EditField& field;
    Editor& main;
    Editor& second;
    OtherProgram& other;
};

// A way of leaving the window and coming back to it; away ends once the window lost the
// keyboard.
struct Way {
    const char* name;
    std::function<void(Scene&)> away;
    std::function<void(Scene&)> back;
};

// Clicks on a window where no control takes the click (below the fields).
void ClickBackground(TopWindow& w) { Click(GetHostWindow(w), Point(30, 90)); }

const Way MINIMISE_TASKBAR{ "minimise, taskbar",
                            [](Scene& s) { XIconifyWindow(display, GetHostWindow(s.window), DefaultScreen(display)); },
                            [](Scene& s) { GoBackToTheProgram(Return::TASKBAR, GetHostWindow(s.window)); } };
const Way ALT_TAB{ "Alt+Tab", [](Scene& s) { GoBackToTheProgram(Return::ALT_TAB, GetHostWindow(s.window)); },
                   [](Scene& s) { GoBackToTheProgram(Return::ALT_TAB, GetHostWindow(s.window)); } };
const Way WORKSPACE{ "workspace", [](Scene&) { SwitchDesktop(1); }, [](Scene&) { SwitchDesktop(0); } };
const Way OTHER_WINDOW{ "another window of the program", [](Scene& s) { ClickBackground(s.second); },
                        [](Scene& s) { ClickBackground(s.main); } };
const Way OWNER_CLICK{ "a click on the modal dialog's owner", [](Scene& s) { Click(s.other.window, Point(50, 20)); },
                       [](Scene& s) { ClickBackground(s.main); } };
const Way POINTER{ "the pointer out and back", [](Scene& s) { MovePointer(s.other.window, Point(50, 20)); },
                   [](Scene& s) { MovePointer(GetHostWindow(s.window), Point(30, 90)); } };

// "abcd" typed, then Left and Shift+Left select "c"; the window loses the keyboard and gets it
// back; "z" replaces the "c": the text, the caret and the selection were kept.
void CheckKeepsTheField(Scene& s, const Way& way)
{
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(PumpUntil([&] { return XInputFocus() == GetHostWindow(s.window) && s.field.HasFocus(); }, 5000))
        << "the field has the keyboard";
    s.field.SetText(WString());
    TypeText("abcd");
    TypeKey(XK_Left);
    TypeKey(XK_Left, { XK_Shift_L });
    int l = -1, h = -1;
    ASSERT_TRUE(PumpUntil([&] { return Text(s.field) == "abcd" && s.field.GetSelection(l, h) && l == 2 && h == 3; }))
        << Text(s.field);
    way.away(s);
    ASSERT_TRUE(PumpUntil([&] { return XInputFocus() != GetHostWindow(s.window) && !s.field.HasFocus(); }, 5000))
        << "the window lost the keyboard";
    PumpFor(200);
    way.back(s);
    // The owner behind a modal dialog passes the keyboard on to the dialog as a key comes.
    ASSERT_TRUE(PumpUntil([&] { return GetWindowMap().Get(XInputFocus()); }, 5000))
        << "the program got the keyboard back";
    PumpFor(300);
    EXPECT_TRUE(s.field.GetSelection(l, h) && l == 2 && h == 3) << "the selection is kept: " << l << ", " << h;
    TypeText("z");
    EXPECT_TRUE(PumpUntil([&] { return Text(s.field) == "abzd"; })) << Text(s.field);
    EXPECT_TRUE(s.field.HasFocus() && XInputFocus() == GetHostWindow(s.window));
}

// Tab moves into the second field: its whole text is selected, as a move into a field selects.
void CheckTabSelects(Editor& w)
{
    w.second.SetText(WString("xyz"));
    TypeKey(XK_Tab);
    int l = -1, h = -1;
    EXPECT_TRUE(PumpUntil([&] { return w.second.HasFocus() && w.second.GetSelection(l, h) && l == 0 && h == 3; }))
        << "Tab selects the text of the field it moves into: " << l << ", " << h;
}

struct FieldDialog : TopWindow {
    EditField field;

    FieldDialog()
    {
        SetTitle("Dialog");
        field.StretchHorizontal(10, 10).PlaceTop(10, 24);
        AppendChild(field);
        SetRect(Rect(0, 0, 300, 120));
    }
};

// A manager with the ways it is tried with; modal: also the click on a modal dialog's owner.
struct Manager {
    const char* name;
    std::vector<Way> ways;
    bool modal;
};

void PrintTo(const Manager& m, std::ostream* os) { *os << m.name; }

class FieldKeepsText : public ::testing::TestWithParam<Manager> {};

TEST_P(FieldKeepsText, WhenItsWindowGetsTheKeyboardBack)
{
    if(RunUnderWindowManager(GetParam().name, 1024, 768, 180000))
        return;
    ASSERT_TRUE(RequireDisplay());
    OtherProgram other;
    ASSERT_TRUE(other.ReadUntil([&] { return other.window; })) << "the other program is shown";
    Editor second("Second", Rect(560, 420, 900, 540));
    second.OpenWithOwner(nullptr);
    Editor main("Main", Rect(100, 400, 500, 520));
    main.OpenWithOwner(nullptr);
    ASSERT_TRUE(main.IsOpen() && second.IsOpen());
    ASSERT_TRUE(PumpUntil(
        [&] {
            WindowMapEntry* e = GetWindowMapEntry(main);
            return e && e->exposed;
        },
        5000));
    ClickBackground(main);
    main.field.SetFocus();
    Scene s{ main, main.field, main, second, other };
    for(const Way& way : GetParam().ways) {
        CheckKeepsTheField(s, way);
        if(HasFailure())
            return; // the rest would only repeat the fault
    }
    CheckTabSelects(main);
    if(!GetParam().modal)
        return;
    // The dialog's field: "abcd", away into the other program, back by a click on its owner.
    FieldDialog dialog;
    DialogScript<FieldDialog> script([&](FieldDialog& d) {
        Scene in{ d, d.field, main, second, other };
        CheckKeepsTheField(in, OWNER_CLICK);
        d.Break(IDOK);
    });
    LoopTimeLimit limit(60000);
    main.field.SetFocus();
    dialog.RunThenClose();
    EXPECT_TRUE(script.Ran());
}

INSTANTIATE_TEST_SUITE_P(
    Managers, FieldKeepsText,
    ::testing::Values(Manager{ "openbox", { MINIMISE_TASKBAR, ALT_TAB, WORKSPACE, OTHER_WINDOW }, true },
                      Manager{ "xfwm4", { MINIMISE_TASKBAR, ALT_TAB, WORKSPACE, OTHER_WINDOW }, true },
                      Manager{ FOLLOW_MOUSE, { POINTER }, false }),
    [](const ::testing::TestParamInfo<Manager>& info) {
        std::string name = info.param.name;
        for(char& c : name)
            if(c == '-')
                c = '_';
        return name;
    });

} // namespace
