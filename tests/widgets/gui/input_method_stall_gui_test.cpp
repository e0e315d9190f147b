// Typing through an input method server that stalls a moment, answers late or is killed: the
// server stopped for half a second to a second and more while letters are typed and the
// keyboard goes to another window and back, a server whose main loop runs late, and the
// program's watch over the server after it was killed. Every key reaches the field once; a
// server that answers is kept.
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/ping_watch.h"
#include "tests/widgets/gui/input_method_field.h"

#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/events/input_method_internal.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "widgets/edit/edit_field.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

using Field = InputMethodField<FieldWindow>;

class InputMethodStallTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

// Whether the window's context is the one it had: a server dropped and taken up again gives
// it a new one.
struct ServerKept {
    Field& f;
    XIC xic = GetWindowMapEntry(f.form)->xic;
    bool kept = true;
    void Look() { kept = kept && UsesInputMethodServer() && GetWindowMapEntry(f.form)->xic == xic; }
};

// A user typing on a connection of its own, one key every pause_ms (keysyms, with Shift where
// given), as a thread; steps between keys stop and continue the server or move the keyboard.
class Typist {
public:
    using Step = std::function<void(::Display*)>;
    explicit Typist(std::vector<Step> steps) : steps(std::move(steps))
    {
        thread = std::thread([this] {
            if(::Display* d = XOpenDisplay(DisplayString(display))) {
                for(const Step& s : this->steps)
                    s(d);
                XCloseDisplay(d);
            }
            done = true;
        });
    }
    ~Typist() { thread.join(); }
    bool Done() const { return done; }

    static Step Key(KeySym k, int pause_ms, bool shift = false)
    {
        return [=](::Display* d) {
            KeyCode shift_key = XKeysymToKeycode(d, XK_Shift_L), code = XKeysymToKeycode(d, k);
            if(shift)
                XTestFakeKeyEvent(d, shift_key, true, 0);
            XTestFakeKeyEvent(d, code, true, 0);
            XTestFakeKeyEvent(d, code, false, 0);
            if(shift)
                XTestFakeKeyEvent(d, shift_key, false, 0);
            XSync(d, false);
            usleep(useconds_t(pause_ms) * 1000);
        };
    }
    static Step Do(std::function<void()> f)
    {
        return [f](::Display*) { f(); };
    }

private:
    std::vector<Step> steps;
    std::atomic<bool> done{ false };
    std::thread thread;
};

// The keyboard to another window and back, as a window manager gives it: the program's window
// loses the X focus and gets it again.
Typist::Step FocusAwayAndBack(Window program)
{
    return [program](::Display* d) {
        XSetWindowAttributes a;
        a.override_redirect = true;
        Window other = XCreateWindow(d, DefaultRootWindow(d), 600, 400, 50, 50, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWOverrideRedirect, &a);
        XMapWindow(d, other);
        XSync(d, false);
        XSetInputFocus(d, other, RevertToParent, X_CURRENT_TIME);
        XSync(d, false);
        usleep(100000);
        XSetInputFocus(d, program, RevertToParent, X_CURRENT_TIME);
        XDestroyWindow(d, other);
        XSync(d, false);
    };
}

// The keyboard to window w (the root: the window under the pointer gets the keys, its context
// unfocused).
Typist::Step FocusTo(Window w)
{
    return [w](::Display* d) {
        XSetInputFocus(d, w ? w : DefaultRootWindow(d), RevertToParent, X_CURRENT_TIME);
        XSync(d, false);
    };
}

// Letters every 60 ms through stops of ibus's front end, one stop of each length: two letters,
// the stop, two letters, the keyboard to the root and two letters typed into the window under
// the pointer (its context unfocused), the keyboard back, away and back, two letters, the server
// going on when the stop has lasted its time. The letters come once each, in order.
std::string TypeThroughStops(IbusRun& ibus, Field& f, const std::vector<int>& stops_ms, ServerKept& kept)
{
    std::string want;
    auto letter = [&] {
        char c = char('a' + want.size() % 26);
        want += c;
        return Typist::Key(XStringToKeysym(std::string(1, c).c_str()), 60);
    };
    auto stopped_at = std::make_shared<uint32>(0);
    std::vector<Typist::Step> steps;
    for(int stop_ms : stops_ms) {
        steps.push_back(letter());
        steps.push_back(letter());
        steps.push_back(Typist::Do([&ibus, stopped_at] {
            *stopped_at = MonotonicMs();
            ibus.SignalFrontEnd(SIGSTOP);
        }));
        steps.push_back(letter());
        steps.push_back(letter());
        steps.push_back(FocusTo(0));
        steps.push_back(letter());
        steps.push_back(letter());
        steps.push_back(FocusTo(f.window.GetWindow()));
        steps.push_back(FocusAwayAndBack(f.window.GetWindow()));
        steps.push_back(letter());
        steps.push_back(letter());
        steps.push_back(Typist::Do([&ibus, stopped_at, stop_ms] {
            int left = stop_ms - int(MonotonicMs() - *stopped_at);
            if(left > 0)
                usleep(useconds_t(left) * 1000);
            ibus.SignalFrontEnd(SIGCONT);
            usleep(200000);
        }));
    }
    Typist typist(std::move(steps));
    PumpUntil(
        [&] {
            kept.Look();
            return typist.Done() && Typed(f) == want;
        },
        60000);
    PumpFor(500); // nothing more comes
    return want;
}

// Stops of each server's front end while letters are typed: every letter once, in the order
// typed, each server stopped through the same round of stops.
void TypeThroughStopsOfEachServer(const std::vector<int>& stops_ms, bool keeps_server)
{
    for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5, IbusRun::UIM }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        Field f;
        ASSERT_TRUE(f.Ready());
        ServerKept kept{ f };
        ASSERT_TRUE(kept.xic);
        std::string want = TypeThroughStops(s, f, stops_ms, kept);
        EXPECT_EQ(Typed(f), want) << "each letter once, in the order typed";
        EXPECT_TRUE(kept.kept || !keeps_server) << "a server that answered within the event was dropped";
    }
}

// Servers stopped half a second to 0.7 s a dozen times, the keyboard moved away and back in
// each stop: every letter once, in order, and the server, which answered within each event's
// second, is never dropped.
TEST_F(InputMethodStallTest, ShortStopsOfTheServerLoseDoubleNoLetterAndKeepTheServer)
{
    HangGuard guard("short stops of the server", 300);
    TypeThroughStopsOfEachServer({ 500, 550, 600, 650, 700, 500, 550, 600, 650, 700, 600, 550 }, true);
}

// The same with stops of 0.9 to 1.3 s, past the second the program waits for a server: every
// letter once, in order, also when the server is dropped and its keys are read again.
TEST_F(InputMethodStallTest, LongerStopsOfTheServerLoseAndDoubleNoLetter)
{
    HangGuard guard("longer stops of the server", 300);
    TypeThroughStopsOfEachServer({ 900, 1000, 1100, 1200, 1300, 950, 1050, 1150, 1250, 1000, 1300, 900 }, false);
}

// Keys typed one every pause_ms: a letter, Shift+letter for upper case, space.
std::vector<Typist::Step> Keys(const char* typed, int pause_ms)
{
    std::vector<Typist::Step> steps;
    for(const char* c = typed; *c; c++)
        steps.push_back(*c == ' ' ? Typist::Key(XK_space, pause_ms)
                                  : Typist::Key(XStringToKeysym(std::string(1, char(tolower(*c))).c_str()), pause_ms,
                                                bool(isupper(*c))));
    return steps;
}

// How long a window manager may wait for the program's answer while a server is slow: the
// second one event may wait for its server, with room for a loaded machine.
constexpr int SLOW_ANSWER_MS = 1500;
// How long a window manager may wait for the program's answer while nothing waits for a server,
// with room for a loaded machine: well short of the second a server's opening may take.
constexpr int NO_STALL_MS = 600;

// Types into a field through a server whose main loop runs delay_ms late each turn, for each
// delay (a loaded machine, a swapping server): what was typed at 0.15 s a key comes once each,
// in order, through the server, which is never dropped, and the program answers a window
// manager's ping within the bound.
void TypeThroughASlowServer(IbusRun::Server server, const char* engine, const char* typed, const char* want,
                            const std::vector<int>& delays_ms)
{
    IbusRun s(server, engine);
    ASSERT_TRUE(s.IsRunning());
    s.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    // uim-xim's Korean engine composes Hangul after Shift+space (the context keeps the mode).
    if(server == IbusRun::UIM && std::string(engine) == IbusRun::ENGINE_HANGUL) {
        TypeKey(XK_space, { XK_Shift_L });
        PumpFor(300);
    }
    for(int delay : delays_ms) {
        std::string what = std::string(IbusRun::MethodName(server)) + " " + engine + ", each turn " +
                           std::to_string(delay) + " ms late";
        SCOPED_TRACE(what);
        HangGuard guard(what.c_str(), 180);
        f.form.field.SetText(WString());
        ServerKept kept{ f };
        ASSERT_TRUE(kept.xic);
        PingWatch ping(f.window.GetWindow());
        ASSERT_TRUE(PumpUntil([&] { return ping.Answered() > 0; })) << "the program answers pings";
        ASSERT_TRUE(s.SlowFrontEnd(delay));
        {
            Typist typist(Keys(typed, 150));
            PumpUntil(
                [&] {
                    kept.Look();
                    return typist.Done() && f.Text() == want;
                },
                120000);
        }
        PumpFor(300);
        kept.Look();
        EXPECT_EQ(f.Text(), want) << "every key once, in order, through the server";
        EXPECT_TRUE(kept.kept) << "a slow server that answers is not dropped";
        EXPECT_LT(ping.LongestMs(), SLOW_ANSWER_MS);
        EXPECT_GT(ping.Answered(), 0);
        ASSERT_TRUE(s.SlowFrontEnd(0));
    }
}

// Types key and offers its press with its event's second spent, read by the test, not the event
// loop; true when the input method took it.
bool TypeWithItsSecondSpent(const char* key)
{
    TypeText(key);
    XEvent press;
    bool read = false;
    for(uint32 start = MonotonicMs();
        !(read = XCheckTypedEvent(display, KeyPress, &press)) && MonotonicMs() - start < 5000;)
        usleep(5000);
    EXPECT_TRUE(read) << "the key typed comes";
    InputMethodWaits spent(0);
    return read && OfferToInputMethod(&press);
}

// ibus, fcitx5 and uim-xim slowed, also seconds behind (0.3 s a turn): Latin letters once each,
// Hangul as Hangul (d k s s u d space g k s space). uim-xim answers each key before the next
// (each waits a turn of its loop): keys typed at 0.15 s a key queue up behind it.
TEST_F(InputMethodStallTest, ASlowServerIsAServerInUse)
{
    const struct {
        IbusRun::Server server;
        const char* engine;
        const char* typed;
        const char* want;
    } cases[] = { { IbusRun::IBUS, IbusRun::ENGINE_US, "abcdefghij", "abcdefghij" },
                  { IbusRun::IBUS, IbusRun::ENGINE_HANGUL, "dkssud gks ", "안녕 한 " },
                  { IbusRun::FCITX5, IbusRun::ENGINE_HANGUL, "dkssud gks ", "안녕 한 " },
                  { IbusRun::UIM, IbusRun::ENGINE_US, "abcdefghij", "abcdefghij" },
                  { IbusRun::UIM, IbusRun::ENGINE_HANGUL, "dkssud gks ", "안녕 한 " } };
    for(const auto& c : cases)
        TypeThroughASlowServer(c.server, c.engine, c.typed, c.want, { 50, 100, 300 });
}

// A server stopped right after its opening, before it showed any pace: the keys it holds are
// typed without it within a second and a half, as a stopped server's are, however long a server
// whose process runs is given (the time from the typing, measured: 1.0 to 1.4 s).
TEST_F(InputMethodStallTest, AServerStoppedRightAfterItsOpeningHoldsKeysASecondAndAHalf)
{
    for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5, IbusRun::UIM }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        HangGuard guard("a server stopped right after its opening", 60);
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        Field f;
        ASSERT_TRUE(f.Ready());
        ASSERT_TRUE(s.SignalFrontEnd(SIGSTOP));
        uint32 typed_at = MonotonicMs();
        TypeText("ab");
        EXPECT_TRUE(PumpUntil([&] { return f.Text() == "ab"; }, 15000)) << f.Text();
        EXPECT_LT(int(MonotonicMs() - typed_at), SLOW_ANSWER_MS + 500) << "typed without the stopped server";
        ASSERT_TRUE(s.SignalFrontEnd(SIGCONT));
    }
}

// A key offered in an event whose second other calls spent (the window's context made with a
// slow server, as after the server was taken up again while the program was busy) gets the
// least wait: the server, stopped, has not answered the key by then. Xlib sent it all the same,
// and the server hands it back when it goes on: the key is the server's, and comes once.
TEST_F(InputMethodStallTest, AKeySentAsItsEventsSecondRunsOutComesOnce)
{
    HangGuard guard("a key sent as its event's second runs out", 120);
    IbusRun s(IbusRun::UIM, IbusRun::ENGINE_US);
    ASSERT_TRUE(s.IsRunning());
    s.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    std::string want = "ab";
    ASSERT_TRUE(f.Type("ab", want));
    for(const char* key : { "c", "d", "e" }) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(s.SignalFrontEnd(SIGSTOP));
        want += key;
        bool taken = TypeWithItsSecondSpent(key);
        EXPECT_TRUE(UsesInputMethodServer()) << "the server answered within the event: it is kept";
        EXPECT_TRUE(taken) << "the server has the key";
        usleep(300000);
        ASSERT_TRUE(s.SignalFrontEnd(SIGCONT));
        PumpUntil([&] { return Typed(f) == want; }, 5000);
        PumpFor(500);
        EXPECT_EQ(Typed(f), want) << "the key once, handed back by the server";
    }
}

// Xlib sends uim-xim a key only once it answered the key before. A key whose wait was cut short
// (its event's second spent) leaves that answer owed: the keys typed after it wait for it, neither
// sent to the server (a slow server sent keys unasked hands a space back ahead of the commit
// before it) nor making the program wait, and then go to the server, in order, once each. A
// server that never answers is dropped: the keys that waited come with those it held.
TEST_F(InputMethodStallTest, KeysTypedAfterAnUnansweredKeyWaitForItsAnswer)
{
    for(bool goes_on : { true, false }) {
        SCOPED_TRACE(goes_on ? "the server goes on" : "the server stays stopped");
        HangGuard guard("keys typed after an unanswered key", 120);
        IbusRun s(IbusRun::UIM, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        Field f;
        ASSERT_TRUE(f.Ready());
        ASSERT_TRUE(f.Type("ab", "ab"));
        ASSERT_TRUE(s.SignalFrontEnd(SIGSTOP));
        EXPECT_TRUE(TypeWithItsSecondSpent("c")) << "the server has the key";
        PingWatch ping(f.window.GetWindow());
        TypeText("def");
        PumpFor(600);
        EXPECT_LT(ping.LongestMs(), 500) << "the keys typed after the unanswered one make the program wait";
        if(goes_on) {
            ASSERT_TRUE(s.SignalFrontEnd(SIGCONT));
        }
        PumpUntil([&] { return Typed(f) == "abcdef"; }, 15000);
        EXPECT_EQ(UsesInputMethodServer(), goes_on) << "the server is kept only when it answers";
        if(!goes_on) {
            ASSERT_TRUE(s.SignalFrontEnd(SIGCONT));
        }
        PumpFor(1000);
        EXPECT_EQ(Typed(f), "abcdef") << "every key once, in order";
    }
}

// A server stopped long enough to be dropped goes on slowly (its loop 0.3 s late): it then
// answers, one after the other, every question it was asked while stopped, far too late for
// an opening of its method to end within an event's second. The program answers a window
// manager's ping within the bound all along, and every key comes once.
TEST_F(InputMethodStallTest, AServerGoingOnSlowlyAfterAStopHoldsNoEventPastTheBound)
{
    HangGuard guard("a server going on slowly after a stop", 120);
    IbusRun s(IbusRun::IBUS, IbusRun::ENGINE_US);
    ASSERT_TRUE(s.IsRunning());
    s.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    ASSERT_TRUE(f.Type("ab", "ab"));
    ASSERT_TRUE(s.SignalFrontEnd(SIGSTOP));
    EXPECT_TRUE(f.Type("cd", "abcd")) << "typed without the stopped server";
    EXPECT_TRUE(PumpUntil([] { return !UsesInputMethodServer(); }, 5000)) << "the stopped server is dropped";
    PumpFor(3000); // the watch for the server asks it again and again meanwhile
    ASSERT_TRUE(s.SlowFrontEnd(300));
    PingWatch ping(f.window.GetWindow());
    ASSERT_TRUE(s.SignalFrontEnd(SIGCONT));
    PumpFor(25000);
    EXPECT_LT(ping.LongestMs(), SLOW_ANSWER_MS) << "the program answers while the server catches up";
    EXPECT_GT(ping.Answered(), 0);
    TypeText("ef");
    PumpUntil([&] { return f.Text() == "abcdef"; }, 60000);
    PumpFor(300);
    EXPECT_EQ(f.Text(), "abcdef") << "every key once, in order";
    EXPECT_LT(ping.LongestMs(), SLOW_ANSWER_MS);
    ASSERT_TRUE(s.SlowFrontEnd(0));
}

// The event loop, watched from the loop itself: each time it comes round, the time since it
// last did; a gap of NO_STALL_MS or more is a stall.
struct StallProbe {
    uint32 last = MonotonicMs();
    std::vector<int> stalls_ms;
    void Look()
    {
        uint32 now = MonotonicMs();
        if(int gap = int(now - last); gap >= NO_STALL_MS)
            stalls_ms.push_back(gap);
        last = now;
    }
};

// A server already slow when the program first opens its method (its loop 50 ms late before
// the first key): its opening needs more turns of that loop than an event may wait, so while it
// stays that slow it is not taken up, and the program types Latin with Xlib's own method, held
// by nothing but the first opening. Once the server keeps pace again it is taken up within
// seconds, and Hangul types as Hangul.
TEST_F(InputMethodStallTest, AServerSlowFromTheStartIsTakenUpOnceItKeepsPace)
{
    for(IbusRun::Server server : { IbusRun::FCITX5, IbusRun::IBUS }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        HangGuard guard("a server slow from the start", 120);
        IbusRun s(server, IbusRun::ENGINE_HANGUL);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess(false);
        ASSERT_TRUE(s.SlowFrontEnd(50));
        Field f;
        ASSERT_TRUE(f.Ready());
        StallProbe probe;
        // The first key opens the method (or asks the server, whose late answer opens it), then
        // Latin for nine seconds at a human pace, and five more seconds the server stays slow,
        // while the watch asks it again and again.
        std::string want;
        std::vector<Typist::Step> steps;
        for(int i = 0; i < 45; i++) {
            want += char('a' + i % 26);
            steps.push_back(Typist::Key(XStringToKeysym(want.substr(i).c_str()), 200));
        }
        {
            Typist typist(std::move(steps));
            PumpUntil(
                [&] {
                    probe.Look();
                    return typist.Done() && Typed(f) == want;
                },
                60000);
        }
        PumpUntil(
            [&] {
                probe.Look();
                return false;
            },
            5000);
        EXPECT_EQ(Typed(f), want) << "every letter once, in order";
        std::string stalls;
        for(int ms : probe.stalls_ms)
            stalls += " " + std::to_string(ms);
        EXPECT_LE(probe.stalls_ms.size(), 1u) << "the program was held again and again (ms):" << stalls;
        // The server keeps pace again: taken up within seconds, it composes Hangul.
        ASSERT_TRUE(s.SlowFrontEnd(0));
        EXPECT_TRUE(PumpUntil([&] { return UsesInputMethodServer() && f.HasInputContext(); }, 15000))
            << "the server that keeps pace again is taken up";
        f.form.field.SetText(WString());
        EXPECT_TRUE(f.Type("dkssud ", "안녕 ")) << f.Text();
    }
}

// A server killed while a question to it waited for its answer (stopped, a key held) is started
// again, and its loop is 300 ms late as the program first opens its method, which then fails:
// once it keeps pace again it is taken up within seconds. The answer lost with the killed server
// must not make every later answer look a retry late.
TEST_F(InputMethodStallTest, AServerStartedAgainAfterOneWentUnansweredIsTakenUpOnceItKeepsPace)
{
    for(IbusRun::Server server : { IbusRun::FCITX5, IbusRun::IBUS }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        HangGuard guard("a server started again after one went unanswered", 120);
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        Field f;
        ASSERT_TRUE(f.Ready());
        ASSERT_TRUE(f.Type("ab", "ab"));
        PumpFor(1100); // the pace is a second old: the next key asks the server
        ASSERT_TRUE(s.SignalFrontEnd(SIGSTOP));
        TypeText("c");
        PumpFor(300);
        ASSERT_TRUE(s.Stop(10000, SIGKILL));
        EXPECT_TRUE(PumpUntil([&] { return Typed(f) == "abc"; }, 5000)) << "the key held comes without the server";
        // Started and slowed before the program reads that it is there.
        ASSERT_TRUE(s.Start());
        ASSERT_TRUE(s.SlowFrontEnd(300));
        PumpFor(4000);
        ASSERT_FALSE(UsesInputMethodServer()) << "an opening through a loop 300 ms late should not end in a second";
        ASSERT_TRUE(s.SlowFrontEnd(0));
        EXPECT_TRUE(PumpUntil([&] { return UsesInputMethodServer() && f.HasInputContext(); }, 15000))
            << "the server that keeps pace again is taken up";
        EXPECT_TRUE(f.Type("de", "abcde")) << f.Text();
    }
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

// A server started again after it went (uim-xim ended and started anew, as between the cases
// above) may own a window with the gone one's id, and the program's new method may take the gone
// one's memory: whether the server runs (ServerSwitches) is asked of the new server's process, or
// a slow server that runs would be taken for a stopped one and dropped at its first late answer.
TEST_F(InputMethodStallTest, AServerStartedAgainIsWatchedAsItself)
{
    HangGuard guard("a server started again", 120);
    for(int round = 0; round < 12; round++) {
        SCOPED_TRACE(round);
        IbusRun s(IbusRun::UIM, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        Field f;
        ASSERT_TRUE(f.Ready());
        ASSERT_TRUE(f.Type("ab", "ab"));
        ASSERT_TRUE(UsesInputMethodServer());
        EXPECT_NE(InputMethodDetail::ServerSwitches(), 0u) << "the server's process is known: it runs";
    }
}

// A method closed while its server was stopped: Xlib, its wait for the server's goodbye cut
// short, frees the method but leaves it listening on its window. The server, going on, says
// goodbye there late, while the program types through Xlib's own method, opened in the freed
// memory: the late answers reach no method, and the keys go on (ibus, fcitx5, uim-xim).
TEST_F(InputMethodStallTest, AServersLateGoodbyeToAClosedMethodReachesNoOther)
{
    for(IbusRun::Server server : { IbusRun::UIM, IbusRun::IBUS, IbusRun::FCITX5 }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        HangGuard guard("a late goodbye to a closed method", 60);
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        Field f;
        ASSERT_TRUE(f.Ready());
        ASSERT_TRUE(f.Type("ab", "ab"));
        ASSERT_TRUE(s.SignalFrontEnd(SIGSTOP));
        CloseInputMethod();
        RequestInputMethod();
        ASSERT_TRUE(OpenInputMethod());
        EXPECT_FALSE(UsesInputMethodServer()) << "the stopped server is not taken up";
        ASSERT_TRUE(s.SignalFrontEnd(SIGCONT));
        PumpFor(1000);
        EXPECT_TRUE(f.Type("cd", "abcd"));
    }
}

// The watch over calls to the server (a thread and an X connection) ends with the server: once
// uim-xim or ibus is killed or ends, the program has the threads and connections it had before
// it used the server, and the watch starts again when a server is in use again.
TEST_F(InputMethodStallTest, TheWatchEndsWithTheServer)
{
    const struct {
        IbusRun::Server server;
        int signal;
    } cases[] = { { IbusRun::UIM, SIGKILL }, { IbusRun::IBUS, SIGKILL }, { IbusRun::IBUS, SIGTERM } };
    for(const auto& c : cases) {
        SCOPED_TRACE(std::string(IbusRun::MethodName(c.server)) + (c.signal == SIGKILL ? " killed" : " ended"));
        HangGuard guard("the watch after the server went", 60);
        IbusRun s(c.server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        int threads = CountThreads(), sockets = CountSockets();
        s.UseInThisProcess();
        Field f;
        ASSERT_TRUE(f.Ready());
        ASSERT_TRUE(f.Type("ab", "ab"));
        EXPECT_EQ(CountThreads(), threads + 1) << "the watch's thread, with a server in use";
        EXPECT_EQ(CountSockets(), sockets + 1) << "the watch's connection, with a server in use";
        ASSERT_TRUE(s.Stop(10000, c.signal));
        EXPECT_TRUE(PumpUntil([] { return !UsesInputMethodServer(); }, 5000));
        EXPECT_TRUE(f.Type("cd", "abcd"));
        EXPECT_TRUE(PumpUntil([&] { return CountThreads() == threads && CountSockets() == sockets; }, 3000))
            << CountThreads() << " threads, " << CountSockets() << " sockets; before the server: " << threads << ", "
            << sockets;
        ASSERT_TRUE(s.Start());
        EXPECT_TRUE(PumpUntil([&] { return UsesInputMethodServer() && f.HasInputContext(); }, 15000));
        EXPECT_TRUE(f.Type("ef", "abcdef"));
        EXPECT_EQ(CountThreads(), threads + 1) << "the watch again, with the server in use again";
        EXPECT_EQ(CountSockets(), sockets + 1);
    }
}

// Windows the program's own connection creates, seen as a window manager sees them: Xlib makes one
// for each opening of a server's method.
class CreatedWindows {
public:
    explicit CreatedWindows(Window of) : base(of & ~0x1FFFFFul), d(XOpenDisplay(DisplayString(display)))
    {
        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        XSync(d, false);
    }
    ~CreatedWindows() { XCloseDisplay(d); }
    int Take()
    {
        int n = 0;
        XSync(d, false);
        while(XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            n += e.type == CreateNotify && (e.xcreatewindow.window & ~0x1FFFFFul) == base;
        }
        return n;
    }

private:
    unsigned long base;
    ::Display* d;
};

// The server (uim-xim, ibus) answers the program's question of its transport (asked at the first
// key of a burst, and while keys are held) and stops before it answers the key typed before that
// answer: the program reads the answer only after the key's wait dropped the stopped server. The
// answer tells nothing of the server now: no method of it is opened while it is stopped (the
// opening waited a second more, the program frozen for two), it is taken up again once it goes
// on, and the key comes once.
TEST_F(InputMethodStallTest, AnAnswerGivenBeforeAStopOpensNoMethodWhileTheServerIsStopped)
{
    for(IbusRun::Server server : { IbusRun::UIM, IbusRun::IBUS }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        HangGuard guard("an answer given before a stop", 120);
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        Field f;
        ASSERT_TRUE(f.Ready());
        ASSERT_TRUE(f.Type("ab", "ab"));
        CreatedWindows created(f.window.GetWindow());
        TypeText("c");
        ASSERT_TRUE(InputMethodDetail::AskServerInUse());
        usleep(500000); // the server answers; the program reads nothing meanwhile
        ASSERT_TRUE(s.SignalFrontEnd(SIGSTOP));
        created.Take();
        PumpFor(4000);
        EXPECT_EQ(created.Take(), 0) << "no opening of the stopped server's method";
        EXPECT_EQ(f.Text(), "abc") << "the key typed without the stopped server";
        ASSERT_TRUE(s.SignalFrontEnd(SIGCONT));
        EXPECT_TRUE(PumpUntil([] { return UsesInputMethodServer(); }, 15000)) << "the server taken up again";
        EXPECT_TRUE(f.Type("d", "abcd")) << "every key once, in order";
        CloseInputMethod();
    }
}

} // namespace
