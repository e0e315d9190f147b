// Keys typed with no pause between them (a typing tool, a password manager's auto-type) while
// the input method server is stopped for seconds and then goes on: every key reaches the field
// once, in the order typed, whether the server is kept, dropped or taken up again, and the
// program answers a window manager's ping within a second all along.
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/ping_watch.h"
#include "tests/widgets/gui/input_method_field.h"

#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/events/input_method_internal.h"
#include "ctrl/x11/events/x_events.h"
#include "widgets/edit/edit_field.h"

#include <X11/extensions/XTest.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <string>
#include <thread>

namespace {

using namespace Qor;
using namespace QorTest;

using Field = InputMethodField<FieldWindow>;

// The letters a to z over and over, count of them: a run typed twice or lost shows in place.
std::string Letters(int count)
{
    std::string s;
    for(int i = 0; i < count; i++)
        s += char('a' + i % 26);
    return s;
}

// A typing tool on a connection of its own: presses and releases with no pause, one flush per
// 50 keys.
class Burst {
public:
    explicit Burst(const std::string& text)
    {
        thread = std::thread([this, text] {
            if(::Display* d = XOpenDisplay(DisplayString(display))) {
                for(size_t i = 0; i < text.size(); i++) {
                    KeyCode code = XKeysymToKeycode(d, XStringToKeysym(text.substr(i, 1).c_str()));
                    XTestFakeKeyEvent(d, code, true, 0);
                    XTestFakeKeyEvent(d, code, false, 0);
                    if(i % 50 == 49)
                        XFlush(d);
                }
                XSync(d, false);
                XCloseDisplay(d);
            }
            done = true;
        });
    }
    ~Burst() { thread.join(); }
    bool Done() const { return done; }

private:
    std::atomic<bool> done{ false };
    std::thread thread;
};

// Most a window manager may wait for the program's answer.
constexpr int PING_MS = 1000;

class InputMethodBurstTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

// The server's front end stopped, count letters typed at once, the server going on after
// stop_ms: the field gets every letter once, in order.
void TypeThroughAStop(IbusRun::Server server, int stop_ms, int count)
{
    std::string what = std::string(IbusRun::MethodName(server)) + " stopped " + std::to_string(stop_ms) + " ms, " +
                       std::to_string(count) + " keys";
    SCOPED_TRACE(what);
    HangGuard guard(what.c_str(), 120);
    IbusRun s(server, IbusRun::ENGINE_US);
    ASSERT_TRUE(s.IsRunning());
    s.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    ASSERT_TRUE(f.Type("ab", "ab"));
    f.form.field.typed.clear();
    PingWatch ping(f.window.GetWindow());
    ASSERT_TRUE(PumpUntil([&] { return ping.Answered() > 0; })) << "the program answers pings";
    std::string want = Letters(count);
    ASSERT_TRUE(s.SignalFrontEnd(SIGSTOP));
    uint32 stopped_at = MonotonicMs();
    {
        Burst burst(want);
        PumpUntil([&] { return burst.Done() && int(MonotonicMs() - stopped_at) >= stop_ms; }, 60000);
    }
    ASSERT_TRUE(s.SignalFrontEnd(SIGCONT));
    PumpUntil([&] { return Typed(f) == want; }, 30000);
    PumpFor(1500); // nothing more comes, also from a server taken up again
    EXPECT_EQ(Typed(f), want) << "every key once, in order";
    EXPECT_LT(ping.LongestMs(), PING_MS) << "the program answers a window manager within a second";
    EXPECT_GT(ping.Answered(), 0);
}

// ibus and fcitx5 stopped 3 and 8 s (dropped as stuck, then taken up again when they answer)
// while 50 to 1,500 keys are typed at once.
TEST_F(InputMethodBurstTest, KeysTypedAtOnceThroughAStoppedServerComeOnceInOrder)
{
    const struct {
        IbusRun::Server server;
        int stop_ms, keys;
    } cases[] = { { IbusRun::IBUS, 3000, 50 },
                  { IbusRun::IBUS, 8000, 200 },
                  { IbusRun::IBUS, 3000, 1500 },
                  { IbusRun::FCITX5, 3000, 200 },
                  { IbusRun::FCITX5, 8000, 1500 } };
    for(const auto& c : cases)
        TypeThroughAStop(c.server, c.stop_ms, c.keys);
}

// A server so slow (its loop two seconds late a turn) that it is dropped while it holds 3,000
// keys and 3,000 more wait in the queue: the keys are put back at once (not in a time that grows
// with the keys times the queue), and every key comes once, in order.
TEST_F(InputMethodBurstTest, ASlowServerDroppedWithAFullQueueGivesItsKeysBackAtOnce)
{
    HangGuard guard("a slow server dropped with a full queue", 120);
    IbusRun s(IbusRun::IBUS, IbusRun::ENGINE_US);
    ASSERT_TRUE(s.IsRunning());
    s.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    ASSERT_TRUE(f.Type("ab", "ab"));
    f.form.field.typed.clear();
    ASSERT_TRUE(s.SlowFrontEnd(2000));
    std::string want = Letters(6000);
    {
        Burst burst(want.substr(0, 3000));
        PumpUntil([&] { return burst.Done() && !XPending(display); }, 20000);
    }
    ASSERT_TRUE(InputMethodDetail::HoldsKeys()) << "the slow server holds the keys typed";
    {
        Burst burst(want.substr(3000));
        ASSERT_TRUE(WaitFor([&] { return burst.Done(); }, 20000));
    }
    XSync(display, false);
    ASSERT_GE(XEventsQueued(display, QueuedAlready), 6000) << "the keys typed last wait in the queue";
    // The program's own time, which a loaded machine does not stretch as it does the clock's.
    auto cpu_ms = [] {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return int64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    int64 start = cpu_ms();
    InputMethodDetail::DropStuckServer();
    int64 took_ms = cpu_ms() - start;
    EXPECT_FALSE(UsesInputMethodServer());
    EXPECT_LT(took_ms, 150) << "putting the keys back (a time growing with the keys times the queue: 0.35 s)";
    PumpUntil([&] { return Typed(f) == want; }, 30000);
    PumpFor(500);
    EXPECT_EQ(Typed(f), want) << "every key once, in order";
    ASSERT_TRUE(s.SlowFrontEnd(0));
}

} // namespace
