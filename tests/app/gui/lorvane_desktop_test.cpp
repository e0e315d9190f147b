// Lorvane as `./run` starts it: the host look linked, so the window takes the GTK theme's
// colours and font, on a private X server under openbox with a theme and font pinned for the
// test. The program body runs its window's loop while a script of XTest input, run from the
// loop's own timers, types, presses access keys, searches, goes through the list with keys,
// reads the row numbers back from the screen and moves the pointer in single jumps.
#include "tests/app/gui/lorvane_driving.h"
#include "tests/hostlook/gui/theme_pin.h"
#include "tests/support/x11/queued_input.h"
#include "tests/support/x11/xtest_input.h"

#include "ctrl/settings/gui_settings.h"
#include "foundation/process.h"
#include "hostlook/gtk/gtk_probe.h"
#include "widgets/tooltip/tool_tip.h"

// Links the host look, as the program does.
#include "hostlook/registrations.h"

#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// The rest of the test runs in a child process on a server of its own, managed by openbox,
// under the theme Raleigh in the font `font_name`.
#define ON_THE_DESKTOP(font_name)                                                                                      \
    if(!IsPrivateServerChild()) {                                                                                      \
        PinnedTheme theme;                                                                                             \
        theme.font = font_name;                                                                                        \
        XvfbServer server(1024, 768, 24);                                                                              \
        ThemeEnvironment environment(theme);                                                                           \
        OpenboxRun wm(server);                                                                                         \
        ASSERT_TRUE(wm.ready) << "openbox did not start (is it installed? tools/install-deps.sh)";                     \
        RunTestOnPrivateServer(server, 150000);                                                                        \
        return;                                                                                                        \
    }                                                                                                                  \
    ASSERT_TRUE(RunUnderTheme(PinnedTheme())); /* the child: the environment stored as at start-up */                  \
    ASSERT_TRUE(RequireDisplay())

// Runs the script beside the program body; the script must end, and close the window.
void RunBesideTheProgram(MenuScript& s, lorvane*& w, int limit_ms)
{
    s.on_timeout = [&] {
        std::string focus = "nothing";
        for(Ctrl* c = w ? w->GetFirstChild() : nullptr; c; c = c->GetNext())
            if(c->HasFocusInTree())
                focus = c->GetInfoPart(4).Begin();
        ADD_FAILURE() << "the script stopped at step " << s.StepReached() << ", focus on " << focus;
        BreakEveryLoop(w);
    };
    s.Start(limit_ms);
    LookupMain();
    EXPECT_TRUE(s.Finished()) << "step " << s.StepReached();
}

// The first steps: the window open, its focus in it, and a moment for the window manager.
void WaitForTheWindow(MenuScript& s, lorvane*& w)
{
    s.Then([&] {
        w = FindLookupWindow();
        return w && w->IsInOpenWindow() && w->HasFocusInTree();
    });
    s.Wait(300);
}

// Waits until the condition holds, or `limit_ms` passed; the next step checks which.
void WaitUntil(MenuScript& s, std::function<bool()> done, int limit_ms)
{
    auto start = std::make_shared<std::optional<uint32>>();
    s.Then([=] {
        if(!*start)
            *start = MonotonicMs();
        return done() || MonotonicMs() - **start >= uint32(limit_ms);
    });
}

struct DesktopFont {
    const char* name;
    const char* font;
};

class LorvaneRowNumbers : public ::testing::TestWithParam<DesktopFont> {};

// "*" lists all 2000 entries; at the end of the list, reached with End, and around row 1000,
// reached with Page Up, every row number shows whole: the screen shows each number's own
// ink in the list's font, not a number cut short.
TEST_P(LorvaneRowNumbers, ShowWholeToTheEndOfTheList)
{
    ON_THE_DESKTOP(GetParam().font);
    MenuScript s;
    lorvane* w = nullptr;
    auto click = [&](auto member) {
        ClickAt(s, PointerMove::JUMP, [&, member] { return CentreOnScreen((*w).*member); });
    };
    // The list as the screen shows it, once it is painted.
    auto compare_rows = [&](int must_have) {
        s.Then([&] {
            WindowMapEntry* e = GetWindowMapEntry(*w);
            return e && e->exposed && e->invalid.IsEmpty();
        });
        s.Do([&, must_have] {
            Rect r = w->GetRectOnScreen();
            Pixels shot = GrabPixels(root, r);
            std::vector<int> rows = CompareRowNumbers(*w, shot, r.TopLeft());
            EXPECT_GT(rows.size(), 10u);
            EXPECT_NE(std::find(rows.begin(), rows.end(), must_have), rows.end()) << "row " << must_have + 1;
        });
    };

    WaitForTheWindow(s, w);
    s.Do([] { EXPECT_EQ(GetGtkSettingString("gtk-font-name"), String(GetParam().font)) << "the desktop's font"; });
    click(&lorvane::criteria);
    s.Then([&] { return w->criteria.HasFocus(); });
    s.Do([] { TypeText("*"); });
    s.Then([&] { return w->criteria.GetText() == WString("*"); });
    click(&lorvane::searchbutton);
    s.Then([&] { return w->array.GetCount() == 2000 && Dialogs().empty(); });
    // Away from the button, whose tool tip would cover the list.
    click(&lorvane::criteria);
    s.Then([&] { return w->criteria.HasFocus(); });
    s.Do([] { TypeKey(XK_Tab, { XK_Shift_L }); });
    s.Then([&] { return w->array.HasFocus(); });
    s.Do([] { TypeKey(XK_End); });
    s.Then([&] { return w->array.GetCursor() == 1999; });
    compare_rows(1999);
    s.Then([&] {
        if(w->array.GetCursor() <= 999)
            return true;
        TypeKey(XK_Page_Up);
        return false;
    });
    // Pages of another height end on another row: on down to row 1000, into sight at the foot.
    s.Then([&] {
        if(w->array.GetCursor() >= 999)
            return true;
        TypeKey(XK_Down);
        return false;
    });
    compare_rows(999);
    s.Do([&] { RequestClose(display, GetHostWindow(*w), true); });
    RunBesideTheProgram(s, w, 120000);
}

INSTANTIATE_TEST_SUITE_P(Fonts, LorvaneRowNumbers,
                         ::testing::Values(DesktopFont{ "Sans10", "Sans 10" }, DesktopFont{ "Sans12", "Sans 12" }),
                         [](const ::testing::TestParamInfo<DesktopFont>& info) { return info.param.name; });

using LorvaneKeys = ::testing::Test;

// The window opens with the focus in the word field: typing at once fills it. Each label's
// access key focuses the control it names, also when the key and Alt's release waited in the
// queue while the program was busy, and Tab still goes list, field, button, match type.
TEST_F(LorvaneKeys, TypingAtOnceAndLabelKeysReachTheirControls)
{
    ON_THE_DESKTOP("Sans 10");
    MenuScript s;
    lorvane* w = nullptr;
    auto click = [&](auto member) {
        ClickAt(s, PointerMove::JUMP, [&, member] { return CentreOnScreen((*w).*member); });
    };

    WaitForTheWindow(s, w);
    s.Do([] { TypeText("rob"); });
    WaitUntil(
        s, [&] { return w->criteria.GetText() == WString("rob"); }, 2000);
    s.Do([&] { EXPECT_EQ(w->criteria.GetText(), WString("rob")) << "typed right after the window opened"; });

    // Alt+W from the list: the word field, and typing fills it.
    click(&lorvane::array);
    s.Then([&] { return w->array.HasFocus(); });
    s.Do([&] {
        w->criteria.SetText(WString());
        TypeKey(XK_w, { XK_Alt_L });
    });
    WaitUntil(
        s, [&] { return w->criteria.HasFocus(); }, 2000);
    s.Do([&] {
        EXPECT_TRUE(w->criteria.HasFocus()) << "Alt+W";
        TypeText("word");
    });
    WaitUntil(
        s, [&] { return w->criteria.GetText() == WString("word"); }, 2000);
    s.Do([&] { EXPECT_EQ(w->criteria.GetText(), WString("word")) << "typed after Alt+W"; });

    // Alt+M from the list: the match type, and Down picks the next one.
    click(&lorvane::array);
    s.Then([&] { return w->array.HasFocus(); });
    s.Do([] { TypeKey(XK_m, { XK_Alt_L }); });
    WaitUntil(
        s, [&] { return w->match.HasFocus(); }, 2000);
    s.Do([&] {
        EXPECT_TRUE(w->match.HasFocus()) << "Alt+M";
        EXPECT_EQ(w->match.GetValue(), Value(0));
        TypeKey(XK_Down);
    });
    WaitUntil(
        s, [&] { return w->match.GetValue() == Value(1); }, 2000);
    s.Do([&] { EXPECT_EQ(w->match.GetValue(), Value(1)) << "Down after Alt+M"; });

    // From the match type, Alt held a moment, then W, W's release and Alt's release reach
    // the busy program together: still Alt+W, the word field, and no "w" for the match type.
    s.Do([] { QueueBurst({ KeyDown(XK_Alt_L) }, 0); });
    s.Wait(100);
    s.Do([] { QueueBurst({ KeyDown(XK_w), KeyUp(XK_w), KeyUp(XK_Alt_L) }, 300); });
    WaitUntil(
        s, [&] { return w->criteria.HasFocus(); }, 2000);
    s.Do([&] {
        EXPECT_TRUE(w->criteria.HasFocus()) << "Alt+W that waited in the queue";
        EXPECT_EQ(w->match.GetValue(), Value(1));
        EXPECT_EQ(w->criteria.GetText(), WString("word"));
    });

    // Tab from the word field: the button, the match type, the list, the word field again.
    click(&lorvane::criteria);
    s.Then([&] { return w->criteria.HasFocus(); });
    using Pick = Ctrl& (*)(lorvane&);
    const Pick tab_order[] = { [](lorvane& l) -> Ctrl& { return l.searchbutton; },
                               [](lorvane& l) -> Ctrl& { return l.match; }, [](lorvane& l) -> Ctrl& { return l.array; },
                               [](lorvane& l) -> Ctrl& { return l.criteria; } };
    for(Pick next : tab_order) {
        s.Do([] { TypeKey(XK_Tab); });
        s.Then([&, next] { return next(*w).HasFocus(); });
    }
    s.Do([&] { RequestClose(display, GetHostWindow(*w), true); });
    RunBesideTheProgram(s, w, 60000);
}

using LorvaneToolTip = ::testing::Test;

// Passing over "Search" for less than the tip's delay and leaving the window in one jump
// shows no tip, neither then nor later; after a tip was shown and the pointer left the window,
// coming back to "Search" shows it again after the delay.
TEST_F(LorvaneToolTip, LeavingTheWindowCancelsThePendingTipAndAFreshHoverShowsItAgain)
{
    ON_THE_DESKTOP("Sans 10");
    MenuScript s;
    lorvane* w = nullptr;
    auto tip_open = [] { return GetToolTipWindow().IsInOpenWindow(); };
    auto jump_to = [&](std::function<Point()> target) { Reach(s, PointerMove::JUMP, std::move(target)); };
    auto search = [&] { return CentreOnScreen(w->searchbutton); };
    auto outside = [&] {
        Rect r = w->GetRectOnScreen();
        return Point(r.right + 150, r.top + 40);
    };
    const int delay = GetTipHoverDelay();

    WaitForTheWindow(s, w);
    jump_to([&] { return CentreOnScreen(w->array); });
    s.Wait(delay + 500);
    jump_to(search);
    s.Wait(300);
    jump_to(outside);
    s.Wait(delay + 700);
    s.Do([&] { EXPECT_FALSE(tip_open()) << "the tip opened after the pointer had left the window"; });

    // A tip shown, the window left, and after a pause "Search" again.
    jump_to(search);
    WaitUntil(s, tip_open, delay + 2000);
    s.Do([&] { ASSERT_TRUE(tip_open()) << "no tip on the first hover"; });
    jump_to(outside);
    s.Then([&] { return !tip_open(); });
    s.Wait(1500); // past the time in which later tips show at once
    auto back = std::make_shared<uint32>(0);
    s.Do([back] { *back = MonotonicMs(); });
    jump_to(search);
    WaitUntil(s, tip_open, delay + 2000);
    s.Do([&, back] {
        EXPECT_TRUE(tip_open()) << "no tip on hovering again";
        EXPECT_GE(int(MonotonicMs() - *back), delay - 50) << "the tip came before the delay";
        EXPECT_EQ(GetToolTipWindow().GetText(), String("Open Spreadsheet"));
    });
    s.Do([&] { RequestClose(display, GetHostWindow(*w), true); });
    RunBesideTheProgram(s, w, 60000);
}

} // namespace
