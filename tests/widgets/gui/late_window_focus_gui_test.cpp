// A window opened late, by keys typed while the program was busy, never takes the keyboard
// from another program the user moved to meanwhile: that program keeps the X focus and the
// keys typed after. Without a window manager and under openbox on a private server.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/widgets/gui/menu_and_field.h"

#include "ctrl/topwindow/top_window.h"
#include "foundation/process.h"
#include "widgets/prompt/prompt.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <string>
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

// Another program on a connection of its own: a window that takes the X focus when clicked,
// with the click's time, as a program does, and keeps the text typed into it.
class OtherProgram {
public:
    ::Display* d = XOpenDisplay(DisplayString(display));
    Window window = 0;
    std::string typed;

    OtherProgram()
    {
        if(!d)
            return;
        window = XCreateSimpleWindow(d, DefaultRootWindow(d), 650, 100, 200, 150, 0, 0, 0xFFFFFF);
        XSelectInput(d, window, KeyPressMask | ButtonPressMask | StructureNotifyMask);
        XMapWindow(d, window);
        XSync(d, false);
    }
    ~OtherProgram()
    {
        if(d)
            XCloseDisplay(d);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Reads its events until done answers true; false at the limit.
    bool ReadUntil(const std::function<bool()>& done, int limit_ms = 5000)
    {
        return WaitFor(
            [&] {
                while(XPending(d)) {
                    XEvent e;
                    XNextEvent(d, &e);
                    Take(e);
                }
                return done();
            },
            limit_ms);
    }
    bool mapped = false;
    bool clicked = false;

private:
    void Take(XEvent& e)
    {
        if(e.type == MapNotify)
            mapped = true;
        if(e.type == ButtonPress) {
            clicked = true;
            XSetInputFocus(d, window, RevertToParent, e.xbutton.time);
        }
        if(e.type == KeyPress) {
            char text[8];
            KeySym key;
            int n = XLookupString(&e.xkey, text, sizeof(text), &key, nullptr);
            typed.append(text, size_t(std::max(n, 0)));
        }
    }
};

// Ctrl+L (opens a prompt), Return (answers it) and "ab" typed while the program is busy, then a
// click into the other program and "cd" there: when the program catches up, the prompt opens
// and closes, "ab" reaches its window, and the other program keeps the focus and "ef" typed
// after.
// The other program's window is shown before the program's (a window manager focuses a new
// window).
void CheckLateWindowLeavesTheFocus(AskingWindow& w, OtherProgram& other)
{
    // Busy: nothing is read meanwhile.
    TypeKey(XK_l, { XK_Control_L });
    TypeKey(XK_Return);
    TypeText("ab");
    // The user takes a moment to reach the other program: the click's time is later than the
    // keys' (the server refuses only a change older than the last).
    SleepMs(50);
    Click(other.window, Point(50, 50));
    ASSERT_TRUE(other.ReadUntil([&] { return other.clicked; })) << "the other program is clicked";
    XSync(other.d, false);
    TypeText("cd");
    ASSERT_TRUE(other.ReadUntil([&] { return other.typed == "cd"; })) << other.typed;
    // The program catches up.
    EXPECT_TRUE(PumpUntil([&] { return w.answers.size() == 1 && w.HasKey('a') && w.HasKey('b'); }, 10000));
    PumpFor(300);
    EXPECT_EQ(XInputFocus(), other.window) << "the other program keeps the focus";
    TypeText("ef");
    EXPECT_TRUE(other.ReadUntil([&] { return other.typed == "cdef"; })) << other.typed;
    PumpFor(200);
    EXPECT_FALSE(w.HasKey('e') || w.HasKey('f')) << "the keys typed into the other program stay there";
}

class LateWindowFocusGuiTest : public PrivateDisplayTest {};

TEST_F(LateWindowFocusGuiTest, AWindowOpenedLateLeavesTheKeyboardWithTheProgramTheUserMovedTo)
{
    OtherProgram other;
    ASSERT_TRUE(other.d && other.ReadUntil([&] { return other.mapped; })) << "the other program's window is shown";
    AskingWindow w;
    OpenInput open(w, Rect(100, 100, 500, 300));
    ASSERT_TRUE(open.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    CheckLateWindowLeavesTheFocus(w, other);
}

// The parent only starts the server; the child needs the display.
using LateWindowFocusUnderOpenbox = ::testing::Test;

TEST_F(LateWindowFocusUnderOpenbox, AWindowOpenedLateLeavesTheKeyboardWithTheProgramTheUserMovedTo)
{
    if(RunUnderOpenbox(1024, 768, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    OtherProgram other;
    ASSERT_TRUE(other.d && other.ReadUntil([&] { return other.mapped; })) << "the other program's window is shown";
    AskingWindow w;
    w.SetRect(Rect(100, 100, 500, 300));
    w.OpenWithOwner(nullptr);
    ASSERT_TRUE(w.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(WaitFor([&] {
        ProcessPendingEvents();
        return w.field.HasFocus() && XInputFocus() == GetHostWindow(w);
    }));
    CheckLateWindowLeavesTheFocus(w, other);
    w.Close();
}

} // namespace
