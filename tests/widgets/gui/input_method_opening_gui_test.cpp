// The opening of an input method server's method and what a server costs: a stand-in server
// that fails each step of the opening in each way, and real servers killed while the program
// opens their method, leave the program alive and typing; a stopped server holds one event at
// most a second and the program's end hardly at all; without a server the method costs no
// connection, thread or wake-up.
#include "tests/support/source_folder.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/ping_watch.h"
#include "tests/widgets/gui/input_method_field.h"
#include "tests/x11/clip/peer_process.h"

#include "ctrl/timer/timer.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "foundation/charset.h"
#include "widgets/edit/edit_field.h"

#include <X11/keysym.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace Qor;
using namespace QorTest;

class InputMethodOpeningTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

using Field = InputMethodField<FieldWindow>;

// How long a window manager may wait for the program's answer while a server fails it: a
// second, with room for a loaded machine.
constexpr int STUCK_ANSWER_MS = 2500;

// A stand-in server fails one step of Xlib's opening of its method, in one way: stalling,
// dying (the question finds it gone: the X server answers "no conversion" for a selection),
// refusing, or giving up its selection. Xlib frees a name twice when the transport question
// fails after the locales were answered; whatever the step and the way, the program lives
// on, answers a window manager, and types with Xlib's own method.
void CheckFailingOpenings(std::initializer_list<const char*> steps)
{
    const char* ways[] = { "stall", "die", "refuse", "disown" };
    setenv("XMODIFIERS", "@im=qorfailing", 1);
    for(const char* step : steps)
        for(const char* way : ways) {
            std::string what = std::string(step) + ", " + way;
            SCOPED_TRACE(what);
            HangGuard guard(what.c_str(), 30);
            PeerProcess server;
            ASSERT_TRUE(server.Start({ "/usr/bin/python3", SourcePath("tests/support/x11/peers/xim_failing_server.py"),
                                       "qorfailing", step, way }));
            ASSERT_TRUE(PumpUntil([&] { return server.Output().find("ready") != std::string::npos; }, 10000))
                << server.Output();
            CloseInputMethod();
            RequestInputMethod();
            Field f;
            ASSERT_TRUE(f.Ready());
            PingWatch ping(f.window.GetWindow());
            // The first key opens the method.
            EXPECT_TRUE(f.Type("ab", "ab")) << f.Text();
            EXPECT_TRUE(f.Type("c", "abc")) << f.Text();
            EXPECT_FALSE(UsesInputMethodServer());
            EXPECT_TRUE(f.HasInputContext()) << "Xlib's own method composes";
            std::string asked = server.Output();
            bool died = strcmp(way, "die") == 0;
            EXPECT_NE(asked.find(died ? "dying" : step), std::string::npos)
                << "the opening reached the step: " << asked;
            EXPECT_TRUE(PumpUntil([&] { return ping.Answered() > 0; }, 5000));
            EXPECT_LT(ping.LongestMs(), STUCK_ANSWER_MS);
        }
}

TEST_F(InputMethodOpeningTest, AnOpeningThatFailsAtASelectionQuestionLeavesTheProgramTyping)
{
    CheckFailingOpenings({ "LOCALES", "TRANSPORT" });
}

TEST_F(InputMethodOpeningTest, AnOpeningThatFailsAtTheConnectionOrAtARequestLeavesTheProgramTyping)
{
    CheckFailingOpenings({ "XCONNECT", "CONNECT", "OPEN" });
}

// Kills of each server per run of the test below; QOR_IM_OPENING_KILLS asks for more.
int OpeningKills() { return getenv("QOR_IM_OPENING_KILLS") ? std::max(1, atoi(getenv("QOR_IM_OPENING_KILLS"))) : 2; }

// Kills the server's processes a moment after the program makes a window of its own (Xlib
// makes one for an opening's questions, and one for its connection), within limit_ms; from a
// thread of its own, on a connection of its own. Done() once it killed or gave up.
class KillAtOpening {
public:
    KillAtOpening(IbusRun& server, Window program_window, int delay_us, int limit_ms)
    {
        ::Display* d = XOpenDisplay(DisplayString(display));
        if(!d) {
            done = true;
            return;
        }
        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        XSync(d, false);
        thread = std::thread([=, this, &server] {
            // Windows of one client share the bits above its resource mask.
            const XID client = program_window & ~XID(0x1FFFFF);
            uint32 start = MonotonicMs();
            while(int(MonotonicMs() - start) < limit_ms && !killed) {
                while(XPending(d)) {
                    XEvent e;
                    XNextEvent(d, &e);
                    if(e.type == CreateNotify && (e.xcreatewindow.window & ~XID(0x1FFFFF)) == client && !killed) {
                        usleep(useconds_t(delay_us));
                        server.SignalAll(SIGKILL);
                        killed = true;
                    }
                }
                usleep(200);
            }
            XCloseDisplay(d);
            done = true;
        });
    }
    ~KillAtOpening()
    {
        if(thread.joinable())
            thread.join();
    }
    bool Done() const { return done; }
    bool Killed() const { return killed; }

private:
    std::thread thread;
    std::atomic<bool> done{ false }, killed{ false };
};

// A server starts and is killed while the program takes it up and opens its method: a random
// moment (0 to 6 ms) after the program made its first window for the opening, between any two
// of the server's answers. The program lives on and types, and takes the server up again.
TEST_F(InputMethodOpeningTest, AServerKilledWhileTheProgramOpensItsMethodLeavesTheProgramTyping)
{
    unsigned seed = getenv("QOR_IM_SOAK_SEED") ? unsigned(atoi(getenv("QOR_IM_SOAK_SEED"))) : 112u;
    std::mt19937 random(seed);
    for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5, IbusRun::UIM }) {
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        Field f;
        ASSERT_TRUE(f.Ready());
        std::string want;
        int killed = 0;
        for(int round = 0; round < OpeningKills(); round++) {
            std::string what = std::string(IbusRun::MethodName(server)) + ", seed " + std::to_string(seed) +
                               ", round " + std::to_string(round);
            SCOPED_TRACE(what);
            HangGuard guard(what.c_str(), 90);
            ASSERT_TRUE(s.Stop());
            PumpFor(50);
            int delay_us = std::uniform_int_distribution<int>(0, 6000)(random);
            {
                KillAtOpening kill(s, f.window.GetWindow(), delay_us, 5000);
                ASSERT_TRUE(s.Start());
                PumpUntil([&] { return kill.Done(); }, 8000);
                killed += kill.Killed();
            }
            PumpFor(100);
            want += "zq";
            EXPECT_TRUE(f.Type("zq", want)) << "killed " << delay_us << " us into the opening: " << f.Text();
            want = f.Text();
        }
        EXPECT_GT(killed, 0) << "no kill fell into an opening";
        ASSERT_TRUE(s.Stop());
        ASSERT_TRUE(s.Start());
        EXPECT_TRUE(PumpUntil([] { return UsesInputMethodServer(); }, 15000)) << "taken up again";
    }
}

// A server stopped while it composes (ibus with its Hangul engine: d k s s u d leaves 녕
// composing): the focus move that asks it to end the composition holds the program at most
// the limit of one event, whether the front end or only the daemon behind it stopped; a
// program ending with the server stopped ends at once.
TEST_F(InputMethodOpeningTest, AStoppedServerHoldsAFocusMoveAtMostASecondAndTheEndNotAtAll)
{
    for(bool front_end : { true, false }) {
        SCOPED_TRACE(front_end ? "ibus-x11 stopped" : "ibus-daemon stopped");
        HangGuard guard("a focus move with a stopped server", 60);
        IbusRun ibus(IbusRun::IBUS, IbusRun::ENGINE_HANGUL);
        ASSERT_TRUE(ibus.IsRunning());
        ibus.UseInThisProcess();
        Field a, b(Point(40, 200));
        ASSERT_TRUE(b.Ready());
        ASSERT_TRUE(a.Ready());
        TypeText("dkssud");
        ASSERT_TRUE(PumpUntil([&] { return a.Text() == "\xEC\x95\x88"; }, 5000)) << a.Text();
        ASSERT_TRUE(front_end ? ibus.SignalFrontEnd(SIGSTOP) : ibus.SignalLeader(SIGSTOP));
        PingWatch ping(a.window.GetWindow());
        PumpFor(100);
        ping.Reset();
        ASSERT_TRUE(b.Ready());
        PumpFor(300);
        EXPECT_LT(ping.LongestMs(), 1300) << "the focus move's waits share one second";
        EXPECT_GT(ping.Answered(), 0);
        ASSERT_TRUE(front_end ? ibus.SignalFrontEnd(SIGCONT) : ibus.SignalLeader(SIGCONT));
        // Ending: the method closed with the server stopped.
        EXPECT_TRUE(PumpUntil([&] { return UsesInputMethodServer() && b.HasInputContext(); }, 15000))
            << "taken up again";
        ASSERT_TRUE(ibus.SignalFrontEnd(SIGSTOP));
        uint32 start = MonotonicMs();
        CloseInputMethod();
        EXPECT_LT(int(MonotonicMs() - start), 800) << "the method closed at once";
        ASSERT_TRUE(ibus.SignalFrontEnd(SIGCONT));
    }
}

// A click into what a stopped server composes ends the composition without the server: the key
// typed right behind the click reaches the field while the server is still stopped, after the
// syllable typed before, once; a wait for the stopped server would hold it until the server goes
// on. How long the click holds the key (the design limit, under a second) is measured by
// bench_held_keys (BM_AClickIntoAStoppedServersComposition): here the limit only tells a hang.
TEST_F(InputMethodOpeningTest, AClickIntoAStoppedServersCompositionLetsTheKeyBehindItGoOn)
{
    HangGuard guard("a click into a stopped server's composition", 60);
    IbusRun ibus(IbusRun::IBUS, IbusRun::ENGINE_HANGUL);
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    TypeText("dkssud"); // 안 typed, 녕 composing
    ASSERT_TRUE(PumpUntil([&] { return f.Text() == "\xEC\x95\x88"; }, 5000)) << f.Text();
    ASSERT_TRUE(ibus.SignalFrontEnd(SIGSTOP));
    PumpFor(100);
    Click(f.window.GetWindow(), Point(100, 20));
    TypeText("x");
    bool came = PumpUntil([&] { return f.Text().ends_with("x"); }, 10000);
    std::string stopped = f.Text();
    ASSERT_TRUE(ibus.SignalFrontEnd(SIGCONT));
    EXPECT_TRUE(came) << "the key behind the click came while the server was stopped: " << stopped;
    EXPECT_EQ(stopped, "\xEC\x95\x88x") << "the syllable typed before, then the key, once";
}

// uim-xim stopped while keys are typed into a burst: the first key offered to it waits at
// most the limit, and the keys queued behind it do not wait again, each its own second.
TEST_F(InputMethodOpeningTest, KeysQueuedBehindAStoppedServerWaitOneSecondTogether)
{
    HangGuard guard("keys queued behind a stopped uim-xim", 60);
    IbusRun uim(IbusRun::UIM, "");
    ASSERT_TRUE(uim.IsRunning());
    uim.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    ASSERT_TRUE(f.Type("ab", "ab"));
    ASSERT_TRUE(uim.SignalAll(SIGSTOP));
    PingWatch ping(f.window.GetWindow());
    TypeText("cdefghij");
    PumpFor(2500);
    EXPECT_LT(ping.LongestMs(), 1500) << "typed: " << f.Text();
    EXPECT_GT(ping.Answered(), 0);
    ASSERT_TRUE(uim.SignalAll(SIGCONT));
    PumpFor(300);
    EXPECT_EQ(f.Text().compare(0, 2, "ab"), 0) << f.Text();
}

int CountThreads()
{
    int n = 0;
    if(DIR* d = opendir("/proc/self/task")) {
        while(dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

int CountSockets()
{
    int n = 0;
    if(DIR* d = opendir("/proc/self/fd")) {
        while(dirent* e = readdir(d)) {
            char target[64] = {};
            std::string path = std::string("/proc/self/fd/") + e->d_name;
            if(readlink(path.c_str(), target, sizeof(target) - 1) > 0 && strncmp(target, "socket:", 7) == 0)
                n++;
        }
        closedir(d);
    }
    return n;
}

// Typing with no server named, and with one named that is not there: the method opens and
// composes (Xlib's own), and costs no connection and no thread; with the server missing,
// the program is left with no timer: it sleeps until an event (the server's start is a change
// of the root window's XIM_SERVERS).
TEST_F(InputMethodOpeningTest, WithoutAServerTypingCostsNoConnectionThreadOrWakeUp)
{
    for(const char* modifiers : { "", "@im=qorabsent" }) {
        SCOPED_TRACE(*modifiers ? modifiers : "no server named");
        if(*modifiers)
            setenv("XMODIFIERS", modifiers, 1);
        else
            unsetenv("XMODIFIERS");
        CloseInputMethod();
        RequestInputMethod();
        Field f;
        ASSERT_TRUE(f.Ready());
        int threads = CountThreads(), sockets = CountSockets();
        EXPECT_TRUE(f.Type("ab", "ab")) << f.Text();
        EXPECT_TRUE(f.HasInputContext());
        EXPECT_FALSE(UsesInputMethodServer());
        PumpFor(100);
        EXPECT_EQ(CountThreads(), threads) << "no thread of the method's";
        EXPECT_EQ(CountSockets(), sockets) << "no connection of the method's";
        EXPECT_TRUE(PumpUntil([] { return GetTimerWaitMs() < 0; }, 6000)) << "a timer still wakes the program";
    }
}

// The method closed while windows are still open (a program that closes it before its
// windows, a test's end): the windows' contexts went with the method, and the windows type on
// without one, through a focus move too, with Xlib's own method and with a server's.
TEST_F(InputMethodOpeningTest, AMethodClosedUnderOpenWindowsLeavesThemTyping)
{
    for(bool server : { false, true }) {
        SCOPED_TRACE(server ? "ibus" : "Xlib's own method");
        HangGuard guard("typing after the method closed", 60);
        std::unique_ptr<IbusRun> ibus;
        if(server) {
            ibus = std::make_unique<IbusRun>(IbusRun::IBUS, IbusRun::ENGINE_US);
            ASSERT_TRUE(ibus->IsRunning());
            ibus->UseInThisProcess();
        }
        else
            setenv("XMODIFIERS", "@im=none", 1);
        CloseInputMethod();
        RequestInputMethod();
        Field a, b(Point(40, 200));
        ASSERT_TRUE(b.Ready());
        ASSERT_TRUE(a.Ready());
        ASSERT_TRUE(a.Type("ab", "ab")) << a.Text();
        ASSERT_TRUE(a.HasInputContext());
        EXPECT_EQ(UsesInputMethodServer(), server);
        CloseInputMethod();
        EXPECT_FALSE(a.HasInputContext());
        EXPECT_FALSE(b.HasInputContext());
        EXPECT_TRUE(a.Type("cd", "abcd")) << a.Text();
        ASSERT_TRUE(b.Ready());
        EXPECT_TRUE(b.Type("ef", "ef")) << b.Text();
    }
}

} // namespace
