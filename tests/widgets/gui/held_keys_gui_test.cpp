// A key held while the program is busy acts as often as it repeated, whatever takes it: Tab
// moving the focus through a window, a menu shortcut (one that opens a dialog leaves the other
// repeats to the dialog), and a key bound to a text of several characters, which types the
// whole text once for each repeat.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/private_server_run.h"
#include "tests/support/x11/queued_input.h"
#include "tests/widgets/gui/field_form.h"
#include "tests/widgets/gui/menu_and_field.h"

#include "ctrl/input/key_codes.h"
#include "ctrl/timer/timer.h"
#include "ctrl/topwindow/top_window.h"
#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"
#include "foundation/charset.h"
#include "widgets/menu/menu_bar.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

// Fast auto-repeat for the length of a test: held 400 ms, a key repeats about 17 times.
class HeldKeysTest : public PrivateDisplayTest {
protected:
    void SetUp() override
    {
        PrivateDisplayTest::SetUp();
        XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 50, 20);
    }
    void TearDown() override
    {
        XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 660, 40);
        PrivateDisplayTest::TearDown();
    }
};

// Holds key (with the modifiers, held around it) while the program is busy, then lets go.
bool Hold(Ctrl& loop, KeySym key, std::initializer_list<KeySym> modifiers, std::function<bool()> done)
{
    Burst down, up;
    for(KeySym m : modifiers)
        down.push_back(KeyDown(m));
    down.push_back(KeyDown(key));
    up.push_back(KeyUp(key));
    for(KeySym m : modifiers)
        up.push_back(KeyUp(m));
    return RunQueuedInput(loop, { down, up }, done, 5000, 400);
}

// The presses of key a recorder saw, repeats counted.
int Presses(const InputRecorder& r, dword key)
{
    int n = 0;
    for(const KeyRecord& k : r.keys)
        if(k.key == key)
            n += k.count;
    return n;
}

// Twenty fields that pass their keys on to the window, which moves the focus on Tab.
struct TabWindow : TopWindow {
    InputRecorder fields[20];
    int moves = 0;

    TabWindow()
    {
        for(int i = 0; i < 20; i++) {
            InputRecorder& f = fields[i];
            f.take_keys = false;
            f.take_count = false; // a plain control: each repeat is a key of its own
            f.SetWantsFocus();
            f.SetRect(10 + i % 5 * 60, 10 + i / 5 * 30, 50, 20);
            AppendChild(f);
        }
    }
    void ChildFocusGained() override
    {
        moves++;
        TopWindow::ChildFocusGained();
    }
    int Tabs() const
    {
        int n = 0;
        for(const InputRecorder& f : fields)
            n += Presses(f, K_TAB);
        return n;
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), SysColorFace()); }
};

void CheckHeldTab()
{
    TabWindow w;
    OpenInput window(w, Rect(Point(30, 30), Size(320, 140)));
    ASSERT_TRUE(window.IsOpen());
    w.fields[0].SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.fields[0].HasFocus(); }));
    w.moves = 0;
    Hold(w, XK_Tab, {}, [&] { return w.Tabs() > 0 && w.moves == w.Tabs(); });
    EXPECT_GE(w.Tabs(), 8) << "about 17 repeats in 400 ms";
    EXPECT_EQ(w.moves, w.Tabs()) << "a focus move for every Tab";
    // Twenty fields in a ring: the focus stands where that many moves take it.
    EXPECT_TRUE(w.fields[w.Tabs() % 20].HasFocus());
}

// A field that passes its keys on, beside a menu bar whose closed pull-down has a shortcut.
struct ShortcutWindow : MenuAndField<Ctrl> {
    int ran = 0;

    ShortcutWindow()
    {
        field.take_count = false;
        bar.AddSubMenu(
               Lambda<Bar&>([this](Bar& b) { b.AddItem(Lambda([this] { ran++; })).Text("&Kick").Key(K_CTRL | K_K); }))
            .Text("&File");
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetViewSize()), SysColorFace()); }
};

void CheckHeldShortcut()
{
    ShortcutWindow w;
    OpenInput window(w, Rect(Point(30, 30), Size(300, 120)));
    ASSERT_TRUE(window.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    int presses = 0;
    Hold(w, XK_k, { XK_Control_L }, [&] {
        presses = Presses(w.field, K_CTRL | K_K);
        return presses > 0 && w.ran == presses;
    });
    EXPECT_GE(presses, 8) << "about 17 repeats in 400 ms";
    EXPECT_EQ(w.ran, presses) << "the entry runs for every repeat";
    w.bar.CloseMenu();
}

// A dialog whose field takes every key and ends the run when Ctrl+K is let go.
struct KeyDialog : TopWindow {
    struct Field : InputRecorder {
        KeyDialog* dialog = nullptr;
        bool ProcessKey(dword key, int count) override
        {
            bool taken = InputRecorder::ProcessKey(key, count);
            if(key == (K_CTRL | K_K | K_KEYUP))
                dialog->Break(IDOK);
            return taken;
        }
    } field;

    KeyDialog()
    {
        field.dialog = this;
        field.take_count = false;
        field.SetWantsFocus();
        field.SetRect(10, 10, 100, 20);
        AppendChild(field);
        SetRect(Rect(Point(80, 80), Size(200, 60)));
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), SysColorFace()); }
};

// A held shortcut whose entry opens a dialog runs once: the other repeats, which waited
// behind the first, go to the dialog's loop, not to the window after it closes.
void CheckHeldShortcutOpeningADialog()
{
    struct : MenuAndField<Ctrl> {
        void Paint(Draw& w) override { w.DrawRect(Rect(GetViewSize()), SysColorFace()); }
    } w;
    w.field.take_count = false;
    KeyDialog dialog;
    int ran = 0;
    bool closed = false;
    w.bar
        .AddSubMenu(Lambda<Bar&>([&](Bar& b) {
            b.AddItem(Lambda([&] {
                 ran++;
                 // A dialog that never saw the release must not hold the test.
                 ScheduleTimer(4000, Lambda([&] { dialog.Break(IDCANCEL); }), &dialog);
                 dialog.RunThenClose();
                 CancelTimers(&dialog);
                 closed = true;
             }))
                .Text("&Ask")
                .Key(K_CTRL | K_K);
        }))
        .Text("&File");
    OpenInput window(w, Rect(Point(30, 30), Size(300, 120)));
    ASSERT_TRUE(window.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    Hold(w, XK_k, { XK_Control_L }, [&] { return closed; });
    int presses = Presses(w.field, K_CTRL | K_K);
    int in_dialog = Presses(dialog.field, K_CTRL | K_K);
    EXPECT_EQ(ran, 1) << presses << " presses in the window";
    EXPECT_GE(presses + in_dialog, 8) << "about 17 repeats in 400 ms";
    EXPECT_GE(in_dialog, presses) << "the dialog takes the repeats that waited";
    w.bar.CloseMenu();
}

TEST_F(HeldKeysTest, AHeldTabMovesTheFocusOncePerRepeat) { CheckHeldTab(); }
TEST_F(HeldKeysTest, AHeldShortcutRunsItsEntryOncePerRepeat) { CheckHeldShortcut(); }
TEST_F(HeldKeysTest, AHeldShortcutThatOpensADialogLeavesItsRepeatsToTheDialog) { CheckHeldShortcutOpeningADialog(); }

TEST_F(HeldKeysTest, UnderAWindowManagerTooTabAndShortcutsActOncePerRepeat)
{
    if(RunUnderOpenbox(640, 480, 60000))
        return;
    CheckHeldTab();
    CheckHeldShortcut();
}

// A key bound to the text "ab" (XRebindKeysym) types "ab" for each repeat, in that order.
TEST_F(HeldKeysTest, AHeldKeyBoundToATextTypesItWholeOncePerRepeat)
{
    unsigned char ab[] = "ab";
    unsigned char q[] = "q";
    XRebindKeysym(display, XK_q, nullptr, 0, ab, 2);
    {
        FieldForm form;
        OpenInput window(form, Rect(Point(30, 30), Size(300, 100)));
        ASSERT_TRUE(window.IsOpen());
        form.field.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return form.field.HasFocus(); }));
        std::string typed;
        Hold(form, XK_q, {}, [&] {
            typed = EncodeUtf8(form.field.GetText()).Begin();
            return typed.size() >= 2 && typed.back() == 'b';
        });
        PumpFor(50);
        typed = EncodeUtf8(form.field.GetText()).Begin();
        EXPECT_GE(typed.size(), 16u) << typed;
        std::string want;
        while(want.size() < typed.size())
            want += "ab";
        EXPECT_EQ(typed, want);
    }
    XRebindKeysym(display, XK_q, nullptr, 0, q, 1);
}

} // namespace
