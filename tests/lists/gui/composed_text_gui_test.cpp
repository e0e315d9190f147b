// A Korean syllable still composing at an input method server (ibus with its Hangul engine,
// over XIM) when the focus moves: the server commits it only after the move, and it must
// reach the field it was typed in, never the control that has the focus by then.
#include "lists/array/array_ctrl.h"

#include "tests/support/lambda_callback.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/input_window.h"

#include "ctrl/timer/timer.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "foundation/charset.h"
#include "foundation/process.h"
#include "foundation/values/number_text.h"
#include "widgets/button/button.h"
#include "widgets/edit/edit_field.h"
#include "widgets/prompt/prompt.h"
#include "widgets/prompt/text_input.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

std::string Utf8(const WString& s) { return EncodeUtf8(s.Begin(), s.GetLength()).Begin(); }

const char* const FIRST_SYLLABLE = "\xEC\x95\x88";             // 안, committed as the next one starts
const char* const BOTH_SYLLABLES = "\xEC\x95\x88\xEB\x85\x95"; // 안녕, once the server lets go of 녕

class ComposedTextTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

// Two fields, a list and a button that opens a prompt, each a place the focus can move to.
struct Form : Ctrl {
    EditField first, second;
    ArrayCtrl list;
    Button ask;
    std::function<void()> asking;

    Form()
    {
        for(EditField* f : { &first, &second })
            AppendChild(f->SetEditable());
        first.SetRect(10, 10, 200, 24);
        second.SetRect(10, 50, 200, 24);
        AppendChild(list);
        list.SetRect(230, 10, 150, 200);
        list.AddColumn("Row");
        for(int i = 0; i < 5; i++)
            list.Set(i, 0, IntToText(i));
        AppendChild(ask);
        ask.SetLabel("Ask");
        ask.SetRect(10, 90, 100, 24);
        ask.SetPushAction(Lambda([this] {
            if(asking)
                asking();
        }));
    }
    std::vector<dword> keys_left; // keys no control of the form took
    // Tab goes from the first field to the second, as in a window's order.
    bool ProcessKey(dword key, int) override
    {
        if(key == K_TAB && first.HasFocus() && second.SetFocus())
            return true;
        keys_left.push_back(key);
        return false;
    }
    std::string First() const { return Utf8(first.GetText()); }
    std::string Second() const { return Utf8(second.GetText()); }
};

bool IsPromptOpen()
{
    for(Ctrl* c : GetTopCtrls())
        if(dynamic_cast<PromptDlgWnd__*>(c) && c->HasFocusInTree())
            return true;
    return false;
}

// Runs check once the prompt has the keyboard (at most 5 s after start), then answers the
// prompt with Escape.
void WhenPromptOpen(const std::function<void()>& check, uint32 start = MonotonicMs())
{
    static int tag;
    if(!IsPromptOpen() && MonotonicMs() - start < 5000) {
        ScheduleTimer(20, Lambda([=] { WhenPromptOpen(check, start); }), &tag);
        return;
    }
    check();
    TypeKey(XK_Escape);
}

TEST_F(ComposedTextTest, ASyllableStillComposingStaysInTheFieldItWasTypedIn)
{
    IbusRun ibus(IbusRun::ENGINE_HANGUL);
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    enum Move { CLICK_LIST, CLICK_FIELD, TAB, PROMPT };
    // The server passes a lone modifier back while it still composes: neither one pressed and
    // let go before the move nor one held through the click ends the composition. The prompt
    // comes last: after it the server's Hangul engine types Latin letters in the next window.
    const struct {
        const char* what;
        Move move;
        KeySym tapped = 0; // pressed and let go before the move
        KeySym held = 0;   // held through the click
        KeySym first = 0;  // typed just before the letters, handed back by the server after them
    } cases[] = { { "End just before the letters, a click on another field, then End", CLICK_FIELD, 0, 0, XK_End },
                  { "Shift pressed and let go, a click on the list, then Down", CLICK_LIST, XK_Shift_L },
                  { "a Ctrl+click on another field, then End", CLICK_FIELD, 0, XK_Control_L },
                  { "a Shift+click on the list, then Down", CLICK_LIST, 0, XK_Shift_L },
                  { "a click on the list, then Down", CLICK_LIST },
                  { "a click on another field, then End", CLICK_FIELD },
                  { "Tab, then End", TAB },
                  { "a click on a button that opens a prompt, End in the prompt", PROMPT } };
    // A hand holds the modifier a moment before it clicks.
    auto hold = [](KeySym key, bool down) {
        if(key) {
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down, 0);
            XSync(display, false);
            if(down)
                PumpFor(100);
        }
    };
    for(const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form form;
        OpenInput window(form, Rect(Point(40, 40), Size(400, 230)));
        ASSERT_TRUE(window.IsOpen());
        Click(window.GetWindow(), Point(30, 20));
        ASSERT_TRUE(PumpUntil([&] { return form.first.HasFocus(); }));
        if(c.first)
            TypeKey(c.first);
        // d k s s u d: 안 committed, 녕 composing at the server.
        TypeText("dkssud");
        ASSERT_TRUE(PumpUntil([&] { return form.First() == FIRST_SYLLABLE; }, 5000)) << form.First();
        PumpFor(100);
        ASSERT_EQ(form.First(), FIRST_SYLLABLE) << "the server holds the second syllable";
        if(c.tapped) {
            TypeKey(c.tapped);
            PumpFor(100);
        }
        std::string in_prompt;
        int list_cursor = -1;
        switch(c.move) {
        case CLICK_LIST:
            hold(c.held, true);
            Click(window.GetWindow(), Point(260, 50));
            hold(c.held, false);
            ASSERT_TRUE(PumpUntil([&] { return form.list.HasFocus(); }));
            list_cursor = form.list.GetCursor();
            TypeKey(XK_Down);
            break;
        case CLICK_FIELD:
            hold(c.held, true);
            Click(window.GetWindow(), Point(30, 60));
            hold(c.held, false);
            ASSERT_TRUE(PumpUntil([&] { return form.second.HasFocus(); }));
            TypeKey(XK_End);
            break;
        case TAB:
            TypeKey(XK_Tab);
            ASSERT_TRUE(PumpUntil([&] { return !form.first.HasFocus(); }));
            TypeKey(XK_End);
            break;
        case PROMPT:
            // The key in the prompt draws out of the server what it still holds.
            form.asking = [&] {
                ScheduleTimer(20, Lambda([&] {
                                  WhenPromptOpen([&] {
                                      TypeKey(XK_End);
                                      PumpUntil([&] { return form.First() == BOTH_SYLLABLES; }, 3000);
                                      in_prompt = form.First();
                                  });
                              }),
                              &form);
                AskOkCancel("Go on ?");
            };
            Click(window.GetWindow(), Point(30, 100));
            ASSERT_TRUE(PumpUntil([&] { return !in_prompt.empty() && !IsPromptOpen(); }, 10000));
            EXPECT_EQ(in_prompt, BOTH_SYLLABLES) << "while the prompt was open";
            break;
        }
        PumpUntil([&] { return form.First() == BOTH_SYLLABLES; }, 3000);
        PumpFor(200); // nothing more comes
        EXPECT_EQ(form.First(), BOTH_SYLLABLES);
        EXPECT_EQ(form.Second(), "") << "nothing was typed into the other field";
        if(c.move == CLICK_LIST) {
            EXPECT_EQ(form.list.GetCursor(), list_cursor + 1) << "the list took Down, and only Down";
        }
    }
}

// A click away ends the composition with a commit, and a click back into the field brings
// the keyboard back: the keys typed next compose through the server from the first one on.
TEST_F(ComposedTextTest, TypingAfterAClickAwayAndBackComposesFromTheFirstKey)
{
    IbusRun ibus(IbusRun::ENGINE_HANGUL);
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    const struct {
        const char* what;
        Point away;
    } cases[] = { { "the other field", Point(30, 60) }, { "the list", Point(260, 50) } };
    for(const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form form;
        OpenInput window(form, Rect(Point(40, 40), Size(400, 230)));
        ASSERT_TRUE(window.IsOpen());
        std::string want;
        for(int round = 0; round < 2; round++) {
            SCOPED_TRACE("round " + std::to_string(round));
            Click(window.GetWindow(), Point(190, 20));
            ASSERT_TRUE(PumpUntil([&] { return form.first.HasFocus(); }));
            TypeText("dkssud");
            ASSERT_TRUE(PumpUntil([&] { return form.First() == want + FIRST_SYLLABLE; }, 5000)) << form.First();
            Click(window.GetWindow(), c.away);
            ASSERT_TRUE(PumpUntil([&] { return !form.first.HasFocus(); }));
            want += BOTH_SYLLABLES;
            EXPECT_TRUE(PumpUntil([&] { return form.First() == want; }, 3000)) << form.First();
        }
        PumpFor(200); // nothing more comes
        EXPECT_EQ(form.First(), want);
        EXPECT_EQ(form.Second(), "");
    }
}

// Ends with nothing composing (Shift+space toggles ibus's Hangul engine off and on, and the
// focus moves after each) tell nothing of what the server does with a composition: the syllable
// composing at the next move is still waited for, and lands after the one before it.
TEST_F(ComposedTextTest, EndsWithNothingComposingDoNotStopTheWaitForTheCommit)
{
    IbusRun ibus(IbusRun::ENGINE_HANGUL);
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    Form form;
    OpenInput window(form, Rect(Point(40, 40), Size(400, 230)));
    ASSERT_TRUE(window.IsOpen());
    auto away_and_back = [&] {
        Click(window.GetWindow(), Point(30, 60));
        ASSERT_TRUE(PumpUntil([&] { return form.second.HasFocus(); }));
        Click(window.GetWindow(), Point(30, 20));
        ASSERT_TRUE(PumpUntil([&] { return form.first.HasFocus(); }));
    };
    Click(window.GetWindow(), Point(30, 20));
    ASSERT_TRUE(PumpUntil([&] { return form.first.HasFocus(); }));
    for(int i = 0; i < 2; i++) {
        TypeKey(XK_space, { XK_Shift_L });
        PumpFor(100);
        away_and_back();
    }
    ASSERT_EQ(form.First(), "") << "the toggles typed nothing";
    TypeText("dkssud");
    ASSERT_TRUE(PumpUntil([&] { return form.First() == FIRST_SYLLABLE; }, 5000)) << form.First();
    PumpFor(100);
    away_and_back();
    PumpUntil([&] { return form.First() == BOTH_SYLLABLES; }, 3000);
    PumpFor(200); // nothing more comes
    EXPECT_EQ(form.First(), BOTH_SYLLABLES);
    EXPECT_EQ(form.Second(), "");
}

// The server commits the syllable composing at a focus move only after the program stopped
// waiting for it (its daemon stopped a moment, or two seconds, behind the front end that answers
// the program): the syllable lands in the field it was typed in, after the text before it,
// wherever the user clicked meanwhile, however late; a key typed after it goes where the user
// clicked.
TEST_F(ComposedTextTest, ACommitAfterTheWaitLandsWhereTheSyllableWasComposed)
{
    IbusRun ibus(IbusRun::ENGINE_HANGUL);
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    const std::string before = "12", both = before + BOTH_SYLLABLES;
    const struct {
        const char* what;
        int back_at_x; // where the click back into the first field falls; 0: no click back
        std::string want_after_key;
        int stop_ms; // how long the daemon stays stopped at least
    } cases[] = { { "a click on the other field", 0, both, 0 },
                  { "a click on the other field, then back at the start of this one", 12, "3" + both, 0 },
                  { "a click on the other field, then back at the end of this one", 190, both + "3", 0 },
                  { "a click on the other field, the commit 2 s later", 0, both, 2000 },
                  { "a click on the other field and back at its end, the commit 2 s later", 190, both + "3", 2000 } };
    for(const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form form;
        OpenInput window(form, Rect(Point(40, 40), Size(400, 230)));
        ASSERT_TRUE(window.IsOpen());
        form.first.SetText(WString(before.c_str()));
        // The click puts the cursor after the text.
        Click(window.GetWindow(), Point(190, 20));
        ASSERT_TRUE(PumpUntil([&] { return form.first.HasFocus(); }));
        ASSERT_EQ(form.first.GetCursor(), 2);
        TypeText("dkssud");
        ASSERT_TRUE(PumpUntil([&] { return form.First() == before + FIRST_SYLLABLE; }, 5000)) << form.First();
        PumpFor(100);
        ASSERT_TRUE(ibus.SignalLeader(SIGSTOP));
        uint32 stopped = MonotonicMs();
        Click(window.GetWindow(), Point(30, 60));
        // The focus moves once the wait for the commit is over.
        bool moved = PumpUntil([&] { return form.second.HasFocus(); });
        if(moved && c.back_at_x) {
            Click(window.GetWindow(), Point(c.back_at_x, 20));
            moved = PumpUntil([&] { return form.first.HasFocus(); });
        }
        if(int left = c.stop_ms - int(MonotonicMs() - stopped); left > 0)
            PumpFor(left);
        ASSERT_TRUE(ibus.SignalLeader(SIGCONT));
        ASSERT_TRUE(moved);
        PumpUntil([&] { return form.First() != before + FIRST_SYLLABLE; }, 3000);
        PumpFor(200); // nothing more comes
        EXPECT_EQ(form.First(), both);
        EXPECT_EQ(form.Second(), "") << "nothing was typed into the other field";
        if(c.back_at_x) {
            TypeText("3");
            PumpUntil([&] { return form.First() != both; }, 3000);
            EXPECT_EQ(form.First(), c.want_after_key);
        }
    }
}

// Letters typed while the server's front end is stopped, then a click on the other field: the
// focus move asks the stopped server to end its composition, the call is released and the
// server dropped, and the letters it held reach the program in the order typed, none lost;
// none comes twice when the server goes on.
TEST_F(ComposedTextTest, KeysAStoppedServerHeldWhenTheFocusMovesAreNotLost)
{
    IbusRun ibus(IbusRun::ENGINE_US);
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    Form form;
    OpenInput window(form, Rect(Point(40, 40), Size(400, 230)));
    ASSERT_TRUE(window.IsOpen());
    Click(window.GetWindow(), Point(30, 20));
    ASSERT_TRUE(PumpUntil([&] { return form.first.HasFocus(); }));
    TypeText("ab");
    ASSERT_TRUE(PumpUntil([&] { return form.First() == "ab"; }, 5000)) << form.First();
    ASSERT_TRUE(ibus.SignalFrontEnd(SIGSTOP));
    TypeText("cde");
    PumpFor(50);
    Click(window.GetWindow(), Point(30, 60));
    auto all = [&] { return form.First() + form.Second(); };
    EXPECT_TRUE(PumpUntil([&] { return all() == "abcde"; }, 5000)) << form.First() << " | " << form.Second();
    EXPECT_TRUE(form.second.HasFocus());
    ASSERT_TRUE(ibus.SignalFrontEnd(SIGCONT));
    EXPECT_TRUE(PumpUntil([] { return UsesInputMethodServer(); }, 15000)) << "the server is taken up again";
    PumpFor(500);
    EXPECT_EQ(all(), "abcde") << "nothing came twice: " << form.First() << " | " << form.Second();
}

using TextDialog = WithEditStringLayout<TopWindow>;

TextDialog* FocusedTextDialog()
{
    for(Ctrl* c : GetTopCtrls())
        if(auto* d = dynamic_cast<TextDialog*>(c); d && d->text.HasFocus())
            return d;
    return nullptr;
}

// Return typed while a syllable composes (d k s s u d: 녕 composing) commits it and is the
// user's Return where it was typed: the dialog's default button accepts at the first Return,
// with both syllables, and no key reaches the window behind it; through ibus and fcitx5.
TEST_F(ComposedTextTest, ReturnWhileComposingCommitsAndAcceptsTheDialog)
{
    for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5 }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        IbusRun s(server, IbusRun::ENGINE_HANGUL);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        Form form;
        OpenInput window(form, Rect(Point(40, 40), Size(400, 230)));
        ASSERT_TRUE(window.IsOpen());
        Click(window.GetWindow(), Point(30, 20));
        ASSERT_TRUE(PumpUntil([&] { return form.first.HasFocus(); }));
        static int tag;
        bool done = false, accepted = false, typed = false;
        String value;
        std::function<void(uint32)> type_when_open = [&](uint32 start) {
            TextDialog* d = FocusedTextDialog();
            if(!d && MonotonicMs() - start < 5000) {
                ScheduleTimer(20, Lambda([&, start] { type_when_open(start); }), &tag);
                return;
            }
            typed = d != nullptr;
            if(!d)
                return;
            TypeText("dkssud");
            PumpUntil([&] { return Utf8(d->text.GetText()) == FIRST_SYLLABLE; }, 5000);
            PumpFor(100);
            TypeKey(XK_Return);
            // A Return that did not answer leaves the dialog open: it is closed after a while.
            WeakPointer<Ctrl> alive(d);
            ScheduleTimer(3000, Lambda([alive] {
                              if(auto* open = dynamic_cast<TextDialog*>(alive.Get()))
                                  open->Break(IDCANCEL);
                          }),
                          &tag);
        };
        ScheduleTimer(20, Lambda([&] {
                          uint32 start = MonotonicMs();
                          ScheduleTimer(20, Lambda([&, start] { type_when_open(start); }), &tag);
                          accepted = RunTextInputDialog(value, "Name", "Name:", 0);
                          done = true;
                      }),
                      &tag);
        ASSERT_TRUE(PumpUntil([&] { return done; }, 15000));
        PumpFor(300); // keys that would still come
        CancelTimers(&tag);
        EXPECT_TRUE(typed);
        EXPECT_TRUE(accepted) << "the first Return accepted";
        EXPECT_EQ(Utf8(WString(value)), BOTH_SYLLABLES);
        EXPECT_EQ(std::count(form.keys_left.begin(), form.keys_left.end(), dword(K_ENTER)), 0)
            << "no Return reached the window behind";
        EXPECT_EQ(form.First(), "");
    }
}

// fcitx5 drops a syllable still composing when asked to end it, and gives nothing back: a click
// after Korean typing moves the focus to the control clicked at once, not after a wait for text
// that never comes. The delay from the click to the other field's focus, over several rounds of
// typing and clicking, has a median of at most a tenth of a second (a wait for the server's
// answer is 0.2 s at least).
TEST_F(ComposedTextTest, AClickAfterComposingThroughFcitx5MovesTheFocusAtOnce)
{
    IbusRun fcitx(IbusRun::FCITX5, IbusRun::ENGINE_HANGUL);
    ASSERT_TRUE(fcitx.IsRunning());
    fcitx.UseInThisProcess();
    Form form;
    OpenInput window(form, Rect(Point(40, 40), Size(400, 230)));
    ASSERT_TRUE(window.IsOpen());
    std::vector<int> delays;
    for(int round = 0; round < 9; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        form.first.SetText(WString());
        Click(window.GetWindow(), Point(30, 20));
        ASSERT_TRUE(PumpUntil([&] { return form.first.HasFocus(); }));
        TypeText("dkssud");
        ASSERT_TRUE(PumpUntil([&] { return form.First() == FIRST_SYLLABLE; }, 5000)) << form.First();
        PumpFor(100);
        uint32 clicked = MonotonicMs();
        Click(window.GetWindow(), Point(30, 60));
        ASSERT_TRUE(PumpUntil([&] { return form.second.HasFocus(); }));
        delays.push_back(int(MonotonicMs() - clicked));
    }
    std::vector<int> sorted = delays;
    std::sort(sorted.begin(), sorted.end());
    std::string all;
    for(int d : delays)
        all += std::to_string(d) + " ";
    RecordProperty("delays_ms", all);
    EXPECT_LE(sorted[sorted.size() / 2], 100) << "delays in ms: " << all;
    EXPECT_EQ(form.Second(), "") << "nothing was typed into the other field";
}

} // namespace
