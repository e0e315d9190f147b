// Focus moves and their notices in order, the window system's focus reports, deferred focus
// after a destroyed focus control, key routing and the access-key underlines.
#include "tests/ctrl/input/input_fixture.h"
#include "tests/support/ini_home.h"

#include "foundation/log.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

// Two windows: w1 with p1 holding a, w2 with b.
class FocusRoutingTest : public ::testing::Test {
protected:
    FocusRoutingTest()
    {
        w1.SetRect(0, 0, 100, 100);
        w2.SetRect(200, 0, 100, 100);
        w1.AppendChild(p1);
        p1.AppendChild(a);
        w2.AppendChild(b);
        w1.AppendChild(a2);
        for(Recorder* c : { &p1, &a, &b, &a2 })
            c->SetRect(0, 0, 10, 10);
        journal.clear();
    }

    InputScope scope;
    Journal journal;
    Recorder w1{ "w1", journal }, p1{ "p1", journal }, a{ "a", journal }, a2{ "a2", journal };
    Recorder w2{ "w2", journal }, b{ "b", journal };
    OpenWindow o1{ w1 }, o2{ w2 };
};

TEST_F(FocusRoutingTest, MoveBetweenWindowsSendsTheNoticesInOrder)
{
    ASSERT_TRUE(a.SetFocus());
    journal.clear();
    ASSERT_TRUE(b.SetFocus());
    // State changes reach a subtree children first.
    EXPECT_EQ(journal,
              (Journal{ "a:State10", "a:FocusLost", "p1:ChildFocusLost", "w1:ChildFocusLost", "w1:WindowDeactivated",
                        "a:State12", "p1:State12", "a2:State12", "w1:State12", "b:State11", "w2:State11",
                        "w2:WindowActivated", "b:FocusGained", "b:State10", "w2:ChildFocusGained" }));
    EXPECT_TRUE(b.HasFocus());
    EXPECT_EQ(GetCtrlGlobalRefs().active_window.Get(), &w2);
}

TEST_F(FocusRoutingTest, MoveWithinAWindowSendsNoActivation)
{
    ASSERT_TRUE(a.SetFocus());
    journal.clear();
    ASSERT_TRUE(a2.SetFocus());
    EXPECT_EQ(journal, (Journal{ "a:State10", "a:FocusLost", "p1:ChildFocusLost", "w1:ChildFocusLost", "a2:FocusGained",
                                 "a2:State10", "w1:ChildFocusGained" }));
    journal.clear();
    EXPECT_TRUE(a2.SetFocus());
    EXPECT_EQ(journal, Journal{});
}

TEST_F(FocusRoutingTest, TheUserLogHasALineForEachRealMoveOnly)
{
    IniHome home("user_log=1\n");
    ASSERT_TRUE(a.SetFocus());
    a2.Disable();
    // The log may live in a file an earlier test's home held, so its growth is what is read.
    auto logged = [](const std::function<void()>& move) {
        int64 before = CurrentLog().GetSize();
        move();
        return CurrentLog().GetSize() - before;
    };
    std::string line = "      SETFOCUS " + std::string(DescribeCtrl(&b).Begin()) + "\n";
    EXPECT_EQ(logged([&] { b.SetFocus(); }), (int64)line.size()) << "a move";
    EXPECT_EQ(logged([&] { b.SetFocus(); }), 0) << "the focus it already has";
    EXPECT_EQ(logged([&] { a2.SetFocus(); }), 0) << "a refused move";
    EXPECT_TRUE(b.HasFocus());
}

TEST_F(FocusRoutingTest, ControlsThatCannotTakeTheFocus)
{
    a.Disable();
    EXPECT_FALSE(a.SetFocus());
    p1.Hide();
    EXPECT_FALSE(a2.HasFocus());
    EXPECT_FALSE(a.SetFocus());
    Recorder loose("loose", journal);
    EXPECT_FALSE(loose.SetFocus());
    EXPECT_EQ(GetCtrlGlobalRefs().focus_ctrl.Get(), nullptr);
}

TEST_F(FocusRoutingTest, WindowSystemFocusReports)
{
    ASSERT_TRUE(a.SetFocus());
    journal.clear();
    SyncFocusWindow(&w1); // already the active window: nothing
    EXPECT_EQ(journal, Journal{});
    DropWindowFocus(&w1);
    EXPECT_EQ(journal, (Journal{ "w1:WindowDeactivated", "a:State12", "p1:State12", "a2:State12", "w1:State12",
                                 "a:State10", "a:FocusLost", "p1:ChildFocusLost", "w1:ChildFocusLost" }));
    EXPECT_EQ(GetCtrlGlobalRefs().focus_ctrl.Get(), nullptr);
    journal.clear();
    SyncFocusWindow(&w2);
    EXPECT_TRUE(w2.HasFocus());
    EXPECT_EQ(journal, (Journal{ "b:State11", "w2:State11", "w2:WindowActivated", "w2:FocusGained", "b:State10",
                                 "w2:State10" }));
}

// The window system hears of every control the focus leaves (an input method ends what it
// composed there), before the control's own notice, while it still is as it was.
TEST_F(FocusRoutingTest, TheWindowSystemHearsWhichControlTheFocusLeavesFirst)
{
    ASSERT_TRUE(a.SetFocus());
    Input().focus_leaving = [](Ctrl& c) { static_cast<Recorder&>(c).Note("Leaving"); };
    const struct {
        const char* what;
        std::function<void()> move;
        const char* left;
    } moves[] = { { "within a window", [&] { a2.SetFocus(); }, "a2" },
                  { "to another window", [&] { b.SetFocus(); }, "b" },
                  { "the window system took the window's focus", [&] { DropWindowFocus(&w2); }, nullptr } };
    const char* from = "a";
    for(const auto& m : moves) {
        journal.clear();
        m.move();
        auto leaving = std::find(journal.begin(), journal.end(), std::string(from) + ":Leaving");
        auto lost = std::find(journal.begin(), journal.end(), std::string(from) + ":FocusLost");
        EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(from) + ":Leaving"), 1) << m.what;
        EXPECT_LT(leaving, lost) << m.what;
        EXPECT_NE(lost, journal.end()) << m.what;
        if(m.left)
            from = m.left;
    }
}

TEST_F(FocusRoutingTest, ClickIntoTheActiveWindowBringsTheFocusBack)
{
    ASSERT_TRUE(a.SetFocus());
    // A pop-up took the focus without becoming the active window.
    FocusTopControl(&w2);
    GetCtrlGlobalRefs().active_window = &w1;
    RefocusWindow(&w1);
    EXPECT_TRUE(w1.HasFocus());
}

TEST_F(FocusRoutingTest, DestroyedFocusGoesToTheParentAfterTheEvent)
{
    Recorder* doomed = new Recorder("doomed", journal);
    p1.AppendChild(*doomed);
    doomed->SetRect(0, 0, 5, 5);
    ASSERT_TRUE(doomed->SetFocus());
    journal.clear();
    delete doomed;
    EXPECT_EQ(GetCtrlGlobalRefs().focus_ctrl.Get(), nullptr);
    ProcessDeferredFocus();
    EXPECT_TRUE(p1.HasFocus());
    // The old focus is gone, so the window is activated afresh.
    EXPECT_EQ(journal, (Journal{ "p1:ChildRemoving(?)", "p1:ChildFocusLost", "w1:ChildFocusLost", "a:State11",
                                 "p1:State11", "a2:State11", "w1:State11", "w1:WindowActivated", "p1:FocusGained",
                                 "a:State10", "p1:State10", "w1:ChildFocusGained" }));
}

bool hook_takes = false;
bool KeyHook(Ctrl*, dword key, int) { return hook_takes && key == 'h'; }

TEST_F(FocusRoutingTest, KeysClimbFromTheFocusToTheAccessKeys)
{
    AddKeyHook(KeyHook);
    EXPECT_FALSE(DispatchKey('x', 1)); // no focus: dropped
    ASSERT_TRUE(a.SetFocus());
    journal.clear();
    p1.take_keys = true;
    a.take_count = p1.take_count = true;
    EXPECT_TRUE(DispatchKey(0x1FF50, 2));
    EXPECT_EQ(journal, (Journal{ "a:Key 1ff50*2", "p1:Key 1ff50*2" }));
    a.take_count = p1.take_count = false;
    // A disabled control in the chain is skipped.
    a.Disable();
    ASSERT_TRUE(p1.IsEnabled());
    GetCtrlGlobalRefs().focus_ctrl = &a;
    journal.clear();
    EXPECT_TRUE(DispatchKey('q', 1));
    EXPECT_EQ(journal, (Journal{ "p1:Key 71*1" }));
    // Nobody takes it: the root's access keys decide.
    journal.clear();
    p1.take_keys = false;
    a2.take_access_key = true;
    EXPECT_TRUE(DispatchKey(0x90053, 1));
    EXPECT_EQ(journal, (Journal{ "p1:Key 90053*1", "w1:Key 90053*1", "a2:AccessKey" }));
    hook_takes = true;
    journal.clear();
    EXPECT_TRUE(DispatchKey('h', 1));
    hook_takes = false;
    EXPECT_EQ(journal, Journal{});
}

// A held key's repeats: a control that takes the count gets them at once; for any other taker
// the key comes once per repeat, each from the focus of its moment, when the loop goes on.
TEST_F(FocusRoutingTest, RepeatsComeOneByOneToATakerWithoutACount)
{
    ASSERT_TRUE(a.SetFocus());
    journal.clear();
    p1.take_keys = true;
    a.take_count = true; // a passes the key on, so p1's own answer decides
    EXPECT_TRUE(DispatchKey(0x1FF54, 3));
    EXPECT_TRUE(DispatchKeyRepeats());
    EXPECT_EQ(journal, (Journal{ "a:Key 1ff54*3", "p1:Key 1ff54*1", "a:Key 1ff54*1", "p1:Key 1ff54*1", "a:Key 1ff54*1",
                                 "p1:Key 1ff54*1" }));
    // The first repeat moves the focus: the others go where it went.
    a.take_count = false;
    p1.on_key = [&] { a2.SetFocus(); };
    a2.take_keys = true;
    journal.clear();
    EXPECT_TRUE(DispatchKey(K_TAB, 3));
    EXPECT_TRUE(DispatchKeyRepeats());
    EXPECT_EQ(journal,
              (Journal{ "a:Key 9*1", "p1:Key 9*1", "a:State10", "a:FocusLost", "p1:ChildFocusLost", "w1:ChildFocusLost",
                        "a2:FocusGained", "a2:State10", "w1:ChildFocusGained", "a2:Key 9*1", "a2:Key 9*1" }));
    p1.on_key = nullptr;
}

// A held key that ends the loop it came in (Return answering a prompt) leaves its other
// repeats to the loop that goes on, as keys typed ahead: they reach the focus of that moment.
TEST_F(FocusRoutingTest, RepeatsOfAKeyThatEndsItsLoopWaitForTheLoopThatGoesOn)
{
    struct LoopScope {
        Ctrl* previous = LoopCtrl();
        ~LoopScope() { LoopCtrl() = previous; }
    } loop_scope;
    LoopCtrl() = &w1;
    w1.SetInLoop(true);
    ASSERT_TRUE(a.SetFocus());
    a.take_keys = a2.take_keys = true;
    a.on_key = [&] { w1.SetInLoop(false); };
    journal.clear();
    EXPECT_TRUE(DispatchKey(K_ENTER, 3));
    EXPECT_EQ(journal, Journal{ "a:Key d*1" });
    EXPECT_TRUE(HasKeyRepeats());
    EXPECT_FALSE(DispatchKeyRepeats()); // still the ended loop's turn
    // The outer loop goes on, with the focus moved meanwhile.
    LoopCtrl() = nullptr;
    a.on_key = nullptr;
    ASSERT_TRUE(a2.SetFocus());
    journal.clear();
    EXPECT_TRUE(DispatchKeyRepeats());
    EXPECT_FALSE(HasKeyRepeats());
    EXPECT_EQ(journal, (Journal{ "a2:Key d*1", "a2:Key d*1" }));
}

class MarkedLabel : public Recorder {
public:
    using Recorder::Recorder;
    dword OwnAccessKeys() const override { return AccessKeyMask('S'); }
};

TEST_F(FocusRoutingTest, AltShowsAndHidesTheUnderlinesOfTheFocusedWindow)
{
    MarkedLabel label("label", journal);
    w1.AppendChild(label);
    label.SetRect(0, 20, 30, 10);
    ASSERT_TRUE(a.SetFocus());
    FakeWindowSystem::Marks().clear();
    // As after a paint: nothing is waiting for a refresh.
    label.SetFullRefreshPending(false);
    w1.SetFullRefreshPending(false);
    Input().alt = true;
    DispatchKey(0x1FFE7, 1);
    EXPECT_TRUE(w1.IsAccessKeyMarksShown());
    EXPECT_EQ(FakeWindowSystem::Marks().size(), 1u);
    label.SetFullRefreshPending(false);
    w1.SetFullRefreshPending(false);
    Input().alt = false;
    DispatchKey(0x1FFE7 | K_KEYUP, 1);
    EXPECT_FALSE(w1.IsAccessKeyMarksShown());
    EXPECT_EQ(FakeWindowSystem::Marks().size(), 2u);
}

TEST(KeyNames, FormatKeyNameInEnglish)
{
    struct Case {
        dword key;
        const char* text;
    } cases[] = {
        { 0, "" },
        { K_CTRL | K_SHIFT | 0x1FFC2, "Ctrl+Shift+F5" },
        { K_ALT | K_CTRL | 0x10041, "Ctrl+Alt+A" },
        { 0x1FFB7, "Num 7" },
        { 0x1FFFF, "Delete" },
        { 0x100B3, "3" },
        { 0x1FFC9, "F12" },
        { 'x', "x" },
        { 0x09, "Tab" },
        { 0x1FF55, "Page Up" },
        { 0x1FFAA, "Num[*]" },
        { 0x1FFE3, "Ctrl" },
        { 0x1FE03, "1fe03" },
        // A character is shown as itself, in UTF-8, with its flags; a unit that shows nothing
        // by itself by its code.
        { 0xE9, "\xC3\xA9" },
        { 0x4E00, "\xE4\xB8\x80" },
        { K_CTRL | 0x4E00, "Ctrl+\xE4\xB8\x80" },
        { K_ALT | 0x20AC, "Alt+\xE2\x82\xAC" },
        { 0xFF21, "\xEF\xBC\xA1" },
        { 0xD83D, "U+D83D" }, // half of a character beyond U+FFFF, which comes as two keys
        { K_CTRL | 0xDE00, "Ctrl+U+DE00" },
        { 0x85, "U+0085" },
        { 0x7F, "U+007F" },
        { 0xFFFF, "U+FFFF" },
        // The escape range stands for lone bytes, which are no text.
        { 0xEE00, "U+EE00" },
        { 0xEE41, "U+EE41" },
        { 0xEE80, "U+EE80" },
        { K_CTRL | 0xEEFF, "Ctrl+U+EEFF" },
        { 0xEDFF, "\xEE\xB7\xBF" },
        { 0xEF00, "\xEE\xBC\x80" },
        // The named form of a sign is the sign in brackets.
        { K_CTRL | NamedKey('^'), "Ctrl+[^]" },
        { K_CTRL | NamedKey('+'), "Ctrl+[+]" },
        { K_CTRL | NamedKey('['), "Ctrl+[[]" },
        { K_ALT | K_SHIFT | NamedKey('~'), "Alt+Shift+[~]" },
        { '^', "^" },
    };
    for(const Case& c : cases)
        EXPECT_EQ(std::string(FormatKeyName(c.key).Begin()), c.text) << std::hex << c.key;
    for(char sign : std::string("!@#$%^&*()_+{}|:\"<>?~-=[]\\;',./`"))
        EXPECT_EQ(std::string(FormatKeyName(K_CTRL | NamedKey(sign)).Begin()), std::string("Ctrl+[") + sign + "]")
            << sign;
}

namespace {

// Strict UTF-8: shortest forms, no surrogates, nothing past U+10FFFF.
bool IsStrictUtf8(const String& text)
{
    const byte* s = (const byte*)text.Begin();
    const byte* e = s + text.GetLength();
    while(s < e) {
        int n = *s < 0x80                 ? 1
                : *s >= 0xC2 && *s < 0xE0 ? 2
                : *s >= 0xE0 && *s < 0xF0 ? 3
                : *s >= 0xF0 && *s < 0xF5 ? 4
                                          : 0;
        if(n == 0 || e - s < n)
            return false;
        int v = n == 1 ? *s : *s & (0x7F >> n);
        for(int i = 1; i < n; i++) {
            if((s[i] & 0xC0) != 0x80)
                return false;
            v = v << 6 | (s[i] & 0x3F);
        }
        static const int least[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if(v < least[n] || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF)
            return false;
        s += n;
    }
    return true;
}

} // namespace

TEST(KeyNames, EveryBindableCodeShowsAsText)
{
    // Each character code and each named key, alone and with every modifier, as a menu shows it.
    const dword flags[] = { 0, K_CTRL, K_ALT, K_SHIFT, K_CTRL | K_ALT | K_SHIFT };
    int bad = 0;
    for(dword code = 1; code <= 0x1FFFF; code++)
        for(dword f : flags) {
            String text = FormatKeyName(f | code);
            if((text.IsEmpty() || !IsStrictUtf8(text)) && ++bad <= 10)
                ADD_FAILURE() << std::hex << (f | code) << " shows as no text: " << text.Begin();
        }
    EXPECT_EQ(bad, 0);
}

TEST(KeyNames, LogLinesOfCharactersAndKeys)
{
    EXPECT_EQ(std::string(FormatKeyLogLine(0xE9).Begin()), "  CHAR '\xC3\xA9' (233)");
    EXPECT_EQ(std::string(FormatKeyLogLine(0x1FF50).Begin()), "KEY Home");
    EXPECT_EQ(std::string(FormatKeyLogLine(0x1FF50 | K_KEYUP).Begin()), "  KEYUP Home");
}

} // namespace
