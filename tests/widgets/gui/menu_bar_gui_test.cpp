// A window's menu bar on a real X server, driven through XTest: Alt pressed alone and F10
// move the focus into the bar and back, pull-downs open with Alt and a letter and switch
// with the arrows, and a shortcut of a closed pull-down runs its entry.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/compose_keys.h"
#include "tests/support/x11/input_window.h"
#include "tests/widgets/gui/menu_and_field.h"

#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"
#include "ctrl/focus/focus_routing.h"
#include "ctrl/input/key_codes.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "widgets/menu/menu_bar.h"

#include <X11/keysym.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

struct MenuWindow : MenuAndField<Ctrl> {
    std::string ran;

    MenuWindow()
    {
        bar.AddSubMenu(Lambda<Bar&>([this](Bar& b) {
               b.AddItem(Mark("new")).Text("&New").Key(0x1FFC2);
               b.AddItem(Mark("open")).Text("&Open");
           }))
            .Text("&File");
        bar.AddSubMenu(Lambda<Bar&>([this](Bar& b) { b.AddItem(Mark("copy")).Text("&Copy"); })).Text("&Edit");
        bar.AddSubMenu(Lambda<Bar&>([this](Bar& b) { b.AddItem(Mark("about")).Text("&About"); })).Text("&Help");
    }
    Callback Mark(const char* what)
    {
        return Lambda([this, what] { ran += what; });
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetViewSize()), SysColorFace()); }
    Ctrl& TopItem(int i) { return bar.GetItem(i); }
    MenuBar& PullDown(int i) { return dynamic_cast<SubMenuBase&>(bar.GetItem(i)).GetSubMenu(); }
};

class MenuBarGuiTest : public PrivateDisplayTest {
protected:
    MenuWindow w;

    void SetUp() override
    {
        PrivateDisplayTest::SetUp();
        window = std::make_unique<OpenInput>(w, Rect(Point(50, 50), Size(400, 200)));
        ASSERT_TRUE(window->IsOpen());
        w.field.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    }
    void TearDown() override
    {
        w.bar.CloseMenu();
        window.reset();
        PrivateDisplayTest::TearDown();
    }
    // Types a key and pumps until done holds.
    bool Press(KeySym key, std::initializer_list<KeySym> mods, const std::function<bool()>& done)
    {
        TypeKey(key, mods);
        return PumpUntil(done);
    }

    std::unique_ptr<OpenInput> window;
};

TEST_F(MenuBarGuiTest, BarLaysOutItsItemsInOneRowAtTheTop)
{
    Rect r0 = w.TopItem(0).GetRectOnScreen();
    Rect r1 = w.TopItem(1).GetRectOnScreen();
    Rect bar = w.bar.GetRectOnScreen();
    EXPECT_EQ(bar.top, 50);
    EXPECT_EQ(bar.Width(), 400);
    EXPECT_EQ(r0.top, r1.top);
    EXPECT_EQ(r1.left, r0.right);
    EXPECT_GT(w.field.GetRectOnScreen().top, bar.bottom) << "the view starts below the bar";
}

TEST_F(MenuBarGuiTest, AltAloneAndF10MoveTheFocusIntoTheBarAndBack)
{
    ASSERT_TRUE(Press(XK_Alt_L, {}, [&] { return w.TopItem(0).HasFocus(); })) << "Alt alone focuses the first item";
    ASSERT_TRUE(Press(XK_Alt_L, {}, [&] { return w.field.HasFocus(); })) << "and gives the focus back";
    ASSERT_TRUE(Press(XK_F10, {}, [&] { return w.TopItem(0).HasFocus(); }));
    ASSERT_TRUE(Press(XK_F10, {}, [&] { return w.field.HasFocus(); }));
    // Alt with another key between its press and release is not a lone Alt.
    TypeKey(XK_z, { XK_Alt_L });
    PumpFor(200);
    EXPECT_TRUE(w.field.HasFocus());
    EXPECT_FALSE(w.bar.GetOpenSubMenu());
    EXPECT_EQ(w.ran, "");
}

TEST_F(MenuBarGuiTest, AltLetterPullsDownAndArrowsSwitchPullDowns)
{
    ASSERT_TRUE(Press(XK_e, { XK_Alt_L }, [&] { return w.PullDown(1).IsOpen(); }));
    Rect item = w.TopItem(1).GetRectOnScreen();
    Rect pull = w.PullDown(1).GetRectInParent();
    EXPECT_EQ(pull.left, item.left);
    EXPECT_NEAR(pull.top, item.bottom, 1) << "hangs from the item, moved by the style's pull shift";
    ASSERT_TRUE(Press(XK_Right, {}, [&] { return w.PullDown(2).IsOpen() && !w.PullDown(1).IsOpen(); }));
    ASSERT_TRUE(Press(XK_Right, {}, [&] { return w.PullDown(0).IsOpen() && !w.PullDown(2).IsOpen(); }))
        << "wraps after the last";
    ASSERT_TRUE(Press(XK_Left, {}, [&] { return w.PullDown(2).IsOpen(); }));
    ASSERT_TRUE(Press(XK_Escape, {}, [&] { return !w.PullDown(2).IsOpen() && w.TopItem(2).HasFocus(); }))
        << "Escape closes the pull-down and leaves the focus on its item";
    ASSERT_TRUE(Press(XK_Escape, {}, [&] { return w.field.HasFocus(); })) << "a second Escape leaves the bar";
    EXPECT_EQ(GetHostState().popup_grab_count, 0);
    EXPECT_EQ(w.ran, "");
}

TEST_F(MenuBarGuiTest, ChoosingFromAPullDownRunsTheEntryAndReturnsTheFocus)
{
    ASSERT_TRUE(Press(XK_f, { XK_Alt_L }, [&] { return w.PullDown(0).IsOpen(); }));
    ASSERT_TRUE(Press(XK_o, {}, [&] { return w.ran == "open"; }));
    EXPECT_FALSE(w.PullDown(0).IsOpen());
    EXPECT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }, 1000));
    EXPECT_EQ(GetHostState().popup_grab_count, 0);
}

TEST_F(MenuBarGuiTest, ShortcutOfAClosedPullDownRunsItsEntry)
{
    ASSERT_TRUE(Press(XK_F5, {}, [&] { return w.ran == "new"; }));
    EXPECT_FALSE(w.PullDown(0).IsOpen()) << "found by scanning, nothing shown";
    EXPECT_TRUE(w.field.HasFocus());
}

TEST_F(MenuBarGuiTest, ClickOnABarItemPullsDownAndPointerMovesSwitchThem)
{
    Window root = DefaultRootWindow(display);
    Click(root, w.TopItem(0).GetRectOnScreen().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w.PullDown(0).IsOpen(); }));
    MovePointer(root, w.TopItem(1).GetRectOnScreen().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w.PullDown(1).IsOpen() && !w.PullDown(0).IsOpen(); }));
    Click(root, w.PullDown(1).GetItem(0).GetRectOnScreen().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w.ran == "copy"; }));
    EXPECT_FALSE(w.PullDown(1).IsOpen());
}

// Entries that cannot be chosen are never lit: Down and Up pass over them, round the ends.
TEST_F(MenuBarGuiTest, DownAndUpPassOverDisabledEntries)
{
    MenuAndField<Ctrl> d;
    d.bar
        .AddSubMenu(Lambda<Bar&>([](Bar& b) {
            b.AddItem(Callback()).Text("Cut").Enable(false);
            b.AddItem(Callback()).Text("Copy");
            b.AddItem(Callback()).Text("Paste").Enable(false);
            b.AddItem(Callback()).Text("Delete").Enable(false);
            b.AddItem(Callback()).Text("Select all");
            b.AddItem(Callback()).Text("Undo").Enable(false);
        }))
        .Text("&Edit");
    OpenInput open(d, Rect(Point(60, 260), Size(300, 120)));
    ASSERT_TRUE(open.IsOpen());
    d.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return d.field.HasFocus(); }));
    MenuBar& pull = dynamic_cast<SubMenuBase&>(d.bar.GetItem(0)).GetSubMenu();
    MovePointer(DefaultRootWindow(display), Point(5, 5)); // no entry lit by the pointer
    ASSERT_TRUE(Press(XK_e, { XK_Alt_L }, [&] { return pull.IsOpen(); }));
    auto lit = [&]() -> std::string {
        for(int i = 0; i < pull.GetItemCount(); i++)
            if(pull.GetItem(i).HasFocus())
                return pull.GetItem(i).GetText().Begin();
        return "";
    };
    struct Step {
        KeySym key;
        const char* lit;
    } steps[] = {
        { XK_Down, "Copy" },     { XK_Down, "Select all" }, { XK_Down, "Copy" }, // round the end
        { XK_Up, "Select all" }, { XK_Up, "Copy" },         { XK_Up, "Select all" },
    };
    for(const Step& step : steps) {
        SCOPED_TRACE(step.lit);
        TypeKey(step.key);
        EXPECT_TRUE(PumpUntil([&] { return lit() == step.lit; })) << "lit: " << lit();
    }
    pull.CloseMenu();
}

// A window whose menu binds an entry to each key of a list; entry i adds marks[i] to ran.
struct BoundKeysWindow : MenuAndField<Ctrl> {
    std::string ran;

    BoundKeysWindow(const std::vector<dword>& keys, const std::string& marks)
    {
        bar.AddSubMenu(Lambda<Bar&>([this, keys, marks](Bar& b) {
               for(size_t i = 0; i < keys.size(); i++)
                   b.AddItem(Lambda([this, mark = marks[i]] { ran += mark; })).Text("Entry").Key(keys[i]);
           }))
            .Text("&View");
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetViewSize()), SysColorFace()); }
};

// Runs type on a BoundKeysWindow with the focus in its field, without and with an input
// method, in a UTF-8 locale.
void WithAndWithoutInputMethod(const std::vector<dword>& keys, const std::string& marks,
                               const std::function<void(BoundKeysWindow&, const char* how)>& type)
{
    LocaleScope locale("en_US.UTF-8");
    ASSERT_TRUE(locale.ok);
    for(bool method : { false, true }) {
        CloseInputMethod();
        if(method) {
            ASSERT_TRUE(OpenInputMethod());
        }
        BoundKeysWindow d(keys, marks);
        OpenInput open(d, Rect(Point(60, 60), Size(300, 120)));
        ASSERT_TRUE(open.IsOpen());
        WindowMapEntry* e = GetWindowMapEntry(d);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->xic != nullptr, method);
        d.field.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return d.field.HasFocus(); }));
        type(d, method ? " with an input method" : " without one");
        d.bar.CloseMenu();
    }
    CloseInputMethod();
}

// Types a key and reports which entries it ran.
std::string EntriesRun(BoundKeysWindow& d, const std::function<void()>& type)
{
    d.ran.clear();
    type();
    PumpUntil([&] { return !d.ran.empty(); }, 1000);
    PumpFor(20);
    return d.ran;
}

// Entries bound to Ctrl with each digit: Ctrl+n runs entry n and no other, with and without an
// input method, and the entry shows "Ctrl+n"; Ctrl+[, whose control character Ctrl+3 shares,
// runs none of them.
TEST_F(MenuBarGuiTest, CtrlWithADigitRunsTheEntryBoundToIt)
{
    for(int n = 0; n < 10; n++)
        EXPECT_EQ(FormatKeyName(K_CTRL | DigitKey(n)), String("Ctrl+") + char('0' + n));
    EXPECT_EQ(FormatKeyName(K_CTRL | NamedKey('[')), "Ctrl+[[]"); // punctuation keys are named in brackets
    std::vector<dword> keys;
    for(int n = 0; n < 10; n++)
        keys.push_back(K_CTRL | DigitKey(n));
    WithAndWithoutInputMethod(keys, "0123456789", [](BoundKeysWindow& d, const char* how) {
        for(int n = 0; n < 10; n++)
            EXPECT_EQ(EntriesRun(d, [&] { TypeKey(XK_0 + n, { XK_Control_L }); }), std::string(1, char('0' + n)))
                << "Ctrl+" << n << how;
        d.ran.clear();
        for(KeySym k : { XK_bracketleft, XK_backslash, XK_bracketright })
            TypeKey(k, { XK_Control_L });
        PumpFor(100);
        EXPECT_EQ(d.ran, "") << how;
    });
}

// Entries bound to Ctrl with each sign of ASCII, in the form K_CTRL | NamedKey(sign): Ctrl with
// the sign runs its entry and no other, Shift held where the map needs it (Ctrl+^ is
// Ctrl+Shift+6 on a US map), with and without an input method.
TEST_F(MenuBarGuiTest, CtrlWithASignRunsTheEntryBoundToIt)
{
    const std::string signs = "!@#$%^&*()_+{}|:\"<>?~-=[]\\;',./`";
    std::vector<dword> keys;
    for(char sign : signs)
        keys.push_back(K_CTRL | NamedKey(sign));
    WithAndWithoutInputMethod(keys, signs, [&](BoundKeysWindow& d, const char* how) {
        int shifted = 0;
        for(char sign : signs)
            EXPECT_EQ(EntriesRun(d, [&] { shifted += TypeKeysym(KeySym(sign), { XK_Control_L }); }),
                      std::string(1, sign))
                << "Ctrl+" << sign << how;
        EXPECT_EQ(shifted, 21) << "the signs of a US keyboard's Shift level" << how;
    });
}

} // namespace
