// Lorvane typed into through a real input method server (ibus, fcitx5) on a private X server,
// the program's own loop and timers running: keys typed quickly behind the answer of a prompt
// reach the word field at once, in the order typed, without a further key; a click on Search
// right after a word acts on the whole word, however late the server hands it back.
#include "tests/app/gui/lorvane_driving.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/queued_input.h"
#include "tests/support/x11/starved_machine.h"
#include "tests/support/x11/typed_ahead.h"

#include "ctrl/x11/events/x_events.h"
#include "foundation/charset.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

class LorvaneThroughInputMethod : public PrivateDisplayTest, public ::testing::WithParamInterface<IbusRun::Server> {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

std::string Utf8(const WString& s) { return EncodeUtf8(s.Begin(), s.GetLength()).Begin(); }

// A step that waits until done answers true, or limit_ms from when the step is reached.
void WaitUntil(MenuScript& s, std::function<bool()> done, int limit_ms)
{
    auto start = std::make_shared<std::optional<uint32>>();
    s.Then([=] {
        if(!*start)
            *start = MonotonicMs();
        return done() || int(MonotonicMs() - **start) >= limit_ms;
    });
}

// Ends the script by asking the window to close, and runs the program beside it; the script must
// end within limit_ms.
void CloseAndRun(MenuScript& s, lorvane*& w, int limit_ms)
{
    s.Do([&] { RequestClose(display, GetHostWindow(*w), false); });
    s.on_timeout = [&] {
        ADD_FAILURE() << "the script stopped at step " << s.StepReached();
        BreakEveryLoop(w);
    };
    s.Start(limit_ms);
    LookupMain();
    EXPECT_TRUE(s.Finished()) << "step " << s.StepReached();
}

// The word field, Tab to Search, Space (the prompt "Enter search criteria"), then Return,
// Shift+Tab and t q j m w in one quick burst: the prompt closes, the focus goes back to the
// field, and the field shows the letters while the script's timers keep the loop turning,
// with no key typed after them.
TEST_P(LorvaneThroughInputMethod, KeysTypedBehindThePromptsAnswerReachTheFieldAtOnceInOrder)
{
    IbusRun server(GetParam(), IbusRun::ENGINE_US);
    ASSERT_TRUE(server.IsRunning());
    server.UseInThisProcess();
    MenuScript s;
    lorvane* w = nullptr;
    auto prompt_has_the_keyboard = [&] {
        std::vector<TopWindow*> open = Dialogs();
        return open.size() == 1 && XInputFocus() == GetHostWindow(*open[0]) &&
               PromptText(*open[0]) == "Enter search criteria";
    };
    s.Then([&] {
        w = FindLookupWindow();
        return w && w->IsInOpenWindow();
    });
    ClickAt(s, PointerMove::JUMP, [&] { return CentreOnScreen(w->criteria); });
    s.Then([&] { return w->criteria.HasFocus(); });
    const int rounds = 3;
    for(int round = 0; round < rounds; round++) {
        s.Do([&] {
            w->criteria.SetText(WString());
            TypeKey(XK_Tab);
        });
        s.Then([&] { return w->searchbutton.HasFocus(); });
        s.Do([] { TypeKey(XK_space); });
        s.Then(prompt_has_the_keyboard);
        s.Do([] {
            Burst keys = { KeyDown(XK_Return), KeyUp(XK_Return), KeyDown(XK_Shift_L),
                           KeyDown(XK_Tab),    KeyUp(XK_Tab),    KeyUp(XK_Shift_L) };
            for(KeySym k : { XK_t, XK_q, XK_j, XK_m, XK_w })
                keys.insert(keys.end(), { KeyDown(k), KeyUp(k) });
            QueueBurst(keys, 0);
        });
        WaitUntil(
            s, [&] { return Utf8(w->criteria.GetText()) == "tqjmw" && Dialogs().empty(); }, 3000);
        s.Do([&, round] {
            EXPECT_EQ(Utf8(w->criteria.GetText()), "tqjmw") << "round " << round << ", within 3 s";
            EXPECT_TRUE(Dialogs().empty()) << "round " << round;
            EXPECT_TRUE(w->criteria.HasFocus()) << "round " << round;
            WindowMapEntry* e = GetWindowMapEntry(*w);
            EXPECT_TRUE(e && e->xic && UsesInputMethodServer()) << "the keys went through the server";
        });
    }
    CloseAndRun(s, w, 60000);
}

// The pointer rests on Search while a word is typed; the click comes at once after its last key,
// which ibus, slowed, hands back seconds later, and a server on a starved machine late: the search runs on the whole
// word, never on an empty field ("Enter search criteria") or on a part of it. Each search opens its progress dialog,
// which takes the keyboard from the field while the server may still hold keys.
class LorvaneClickBehindKeys : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

TEST_F(LorvaneClickBehindKeys, SearchRunsOnTheWholeWordTypedBeforeTheClick)
{
    const struct {
        const char* what;
        IbusRun::Server server;
        int lag_ms;
        bool daemon_late; // ibus-daemon late a turn, not its front end
        bool starved;     // the X server, the server and the program pinned to two busy CPUs
        const char* words[2];
    } cases[] = { { "ibus 0.3 s late a turn", IbusRun::IBUS, 300, false, false, { "q", "qu" } },
                  { "ibus-daemon 0.8 s late a turn", IbusRun::IBUS, 800, true, false, { "q", "qu" } },
                  { "fcitx5, starved", IbusRun::FCITX5, 0, false, true, { "quick", "quiet" } },
                  { "ibus, starved", IbusRun::IBUS, 0, false, true, { "quick", "quiet" } } };
    for(const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IbusRun server(c.server, IbusRun::ENGINE_US);
        ASSERT_TRUE(server.IsRunning());
        server.UseInThisProcess();
        std::unique_ptr<StarvedMachine> starved;
        if(c.starved) {
            starved = std::make_unique<StarvedMachine>(PrivateDisplayServer(), server);
            ASSERT_TRUE(starved->IsStarving()) << starved->Describe();
        }
        MenuScript s;
        lorvane* w = nullptr;
        s.Then([&] {
            w = FindLookupWindow();
            return w && w->IsInOpenWindow();
        });
        ClickAt(s, PointerMove::JUMP, [&] { return CentreOnScreen(w->criteria); });
        s.Then([&] { return w->criteria.HasFocus(); });
        // The server slowed, and a key typed and handed back first.
        s.Do([&] {
            if(c.lag_ms) {
                EXPECT_TRUE(c.daemon_late ? server.SlowDaemon(c.lag_ms) : server.SlowFrontEnd(c.lag_ms));
            }
            TypeText("w");
        });
        WaitUntil(
            s, [&] { return Utf8(w->criteria.GetText()) == "w"; }, 20000);
        const int rounds = 4;
        for(int round = 0; round < rounds; round++) {
            const std::string word = c.words[round % 2];
            s.Do([&] { w->criteria.SetText(WString()); });
            Reach(s, PointerMove::JUMP, [&] { return CentreOnScreen(w->searchbutton); });
            s.Do([word] {
                TypeText(word.c_str());
                ClickHere();
            });
            // A prompt, or the rows once the search's progress dialog closed.
            auto prompted = [] {
                std::vector<TopWindow*> open = Dialogs();
                return std::any_of(open.begin(), open.end(),
                                   [](TopWindow* d) { return PromptText(*d) != "(no text)"; });
            };
            WaitUntil(
                s, [&] { return prompted() || (w->array.GetCount() > 0 && Dialogs().empty()); }, 20000);
            s.Do([&, round, word] {
                for(TopWindow* d : Dialogs()) {
                    ADD_FAILURE() << "round " << round << ": " << PromptText(*d);
                    d->Break();
                }
                EXPECT_EQ(Utf8(w->criteria.GetText()), word) << "round " << round;
                std::vector<std::string> rows = ShownRows(*w);
                EXPECT_FALSE(rows.empty()) << "round " << round << ": the search ran";
                for(std::string row : rows) {
                    std::transform(row.begin(), row.end(), row.begin(), ::tolower);
                    if(row.find(word) == std::string::npos) {
                        ADD_FAILURE() << "round " << round << ": the search ran on a part of \"" << word
                                      << "\": " << row;
                        break;
                    }
                }
                w->array.SetCount(0);
            });
            // The user reads the rows a while.
            WaitUntil(
                s, [] { return false; }, 1500);
            ClickAt(s, PointerMove::JUMP, [&] { return CentreOnScreen(w->criteria); });
            s.Then([&] { return w->criteria.HasFocus(); });
        }
        CloseAndRun(s, w, 150000);
        if(c.lag_ms) {
            EXPECT_TRUE(c.daemon_late ? server.SlowDaemon(0) : server.SlowFrontEnd(0));
        }
        CloseInputMethod();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, LorvaneThroughInputMethod, ::testing::Values(IbusRun::IBUS, IbusRun::FCITX5),
                         [](const ::testing::TestParamInfo<IbusRun::Server>& info) {
                             return std::string(IbusRun::MethodName(info.param));
                         });

} // namespace
