// Lorvane typed into through a real input method server (ibus, fcitx5) on a private X server,
// the program's own loop and timers running: keys typed quickly behind the answer of a prompt
// reach the word field at once, in the order typed, without a further key.
#include "tests/app/gui/lorvane_driving.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/queued_input.h"
#include "tests/support/x11/typed_ahead.h"

#include "ctrl/x11/events/x_events.h"
#include "foundation/charset.h"

#include <X11/keysym.h>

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
    s.Do([&] { RequestClose(display, GetHostWindow(*w), false); });
    s.on_timeout = [&] {
        ADD_FAILURE() << "the script stopped at step " << s.StepReached();
        for(TopWindow* d : Dialogs())
            d->Break();
        if(w)
            w->Break();
    };
    s.Start(60000);
    LookupMain();
    EXPECT_TRUE(s.Finished()) << "step " << s.StepReached();
}

INSTANTIATE_TEST_SUITE_P(Servers, LorvaneThroughInputMethod, ::testing::Values(IbusRun::IBUS, IbusRun::FCITX5),
                         [](const ::testing::TestParamInfo<IbusRun::Server>& info) {
                             return std::string(IbusRun::MethodName(info.param));
                         });

} // namespace
