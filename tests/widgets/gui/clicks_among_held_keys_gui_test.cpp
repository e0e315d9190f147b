// Clicks among many keys held at a stopped input method server (ibus and fcitx5 over XIM), typed
// at a tool's speed: once the server goes on, every key reaches the field once, in the order
// typed, and the program answers a window manager's ping all along. Handing the inputs on grew
// with the square or the cube of the keys behind a click: the program froze for minutes.
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/ping_watch.h"
#include "tests/widgets/gui/input_method_field.h"

#include "ctrl/x11/events/x_events.h"

#include <X11/extensions/XTest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace Qor;
using namespace QorTest;

using Field = InputMethodField<FieldWindow>;

// A typing tool on a connection of its own: letters pressed and let go with no pause, '|' a click
// at the screen point given, one flush per 50 inputs.
class Tool {
public:
    Tool(const std::string& script, Point click)
    {
        thread = std::thread([this, script, click] {
            if(::Display* d = XOpenDisplay(DisplayString(display))) {
                XTestFakeMotionEvent(d, -1, click.x, click.y, 0);
                for(size_t i = 0; i < script.size(); i++) {
                    if(script[i] == '|') {
                        XTestFakeButtonEvent(d, 1, true, 0);
                        XTestFakeButtonEvent(d, 1, false, 0);
                    }
                    else {
                        KeyCode code = XKeysymToKeycode(d, XStringToKeysym(script.substr(i, 1).c_str()));
                        XTestFakeKeyEvent(d, code, true, 0);
                        XTestFakeKeyEvent(d, code, false, 0);
                    }
                    if(i % 50 == 49)
                        XFlush(d);
                }
                XSync(d, false);
                XCloseDisplay(d);
            }
            done = true;
        });
    }
    ~Tool() { thread.join(); }
    bool Done() const { return done; }

private:
    std::atomic<bool> done{ false };
    std::thread thread;
};

// The letters a to z over and over from the n-th on, count of them.
std::string Letters(int count, int from = 0)
{
    std::string s;
    for(int i = from; i < from + count; i++)
        s += char('a' + i % 26);
    return s;
}

// A second, with a margin for a loaded machine: the freeze was half a minute to minutes.
constexpr int PING_MS = 2500;

class ClicksAmongHeldKeysTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

// The server's front end stopped while the script is typed and stop_ms after it began, then going
// on: the field is typed the script's letters once each, in order.
void TypeThroughAStop(IbusRun::Server server, const char* what, const std::string& script, int stop_ms)
{
    std::string trace = std::string(IbusRun::MethodName(server)) + ": " + what;
    SCOPED_TRACE(trace);
    HangGuard guard(trace.c_str(), 170);
    IbusRun s(server, IbusRun::ENGINE_US);
    ASSERT_TRUE(s.IsRunning());
    s.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    ASSERT_TRUE(f.Type("ab", "ab"));
    f.form.field.typed.clear();
    Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(display, f.window.GetWindow(), root, 20, 20, &x, &y, &child);
    PingWatch ping(f.window.GetWindow());
    ASSERT_TRUE(PumpUntil([&] { return ping.Answered() > 0; })) << "the program answers pings";
    std::string want;
    for(char c : script)
        if(c != '|')
            want += c;
    ASSERT_TRUE(s.SignalFrontEnd(SIGSTOP));
    uint32 stopped_at = MonotonicMs();
    {
        Tool tool(script, Point(x, y));
        PumpUntil([&] { return tool.Done() && int(MonotonicMs() - stopped_at) >= stop_ms; }, 60000);
    }
    ASSERT_TRUE(s.SignalFrontEnd(SIGCONT));
    PumpUntil([&] { return Typed(f) == want; }, 60000);
    PumpFor(1000); // nothing more comes
    EXPECT_EQ(Typed(f), want) << "every key once, in order";
    EXPECT_LT(ping.LongestMs(), PING_MS) << "the program answers a window manager";
    EXPECT_TRUE(f.form.field.HasFocus());
}

// 5,000 letters with a click into the field every 20, typed at once while the server is stopped
// for 3 s (main: no answer for minutes).
TEST_F(ClicksAmongHeldKeysTest, AClickEveryTwentyKeysOfFiveThousandTypedThroughAStoppedServer)
{
    std::string script;
    for(int i = 0; i < 5000; i += 20)
        script += Letters(20, i) + "|";
    for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5 })
        TypeThroughAStop(server, "5,000 keys, a click every 20", script, 3000);
}

// N keys held at the stopped server, a click, then N keys more, for N up to 2,000 (main: 800
// took 3 s, 1,200 14 s).
TEST_F(ClicksAmongHeldKeysTest, ManyKeysHeldThenAClickThenAsManyKeys)
{
    for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5 })
        for(int n : { 400, 2000 }) {
            std::string what = std::to_string(n) + " keys, a click, " + std::to_string(n) + " keys";
            TypeThroughAStop(server, what.c_str(), Letters(n) + "|" + Letters(n, n), 3000);
        }
}

// A window with a field that also says when a click reaches it, as the program goes on to handle it.
struct ClickedFieldWindow : FieldWindow {
    std::function<void()> clicked;
    bool FilterWindowEvent(XEvent* e) override
    {
        if(e->type == ButtonPress && clicked)
            clicked();
        return false;
    }
};

// The server is killed as the first of two clicks typed among the keys reaches the field: the keys typed
// after that click, let go behind it, are queued to be read again when the server is found gone. They
// came after the second click's keys (a server stopped, then dropped, did the same: a word typed after
// a click came after the next click's, or after the Ctrl+C that copied the field).
TEST_F(ClicksAmongHeldKeysTest, TheServerIsKilledAsTheKeysBehindAClickGoOn)
{
    std::string script = Letters(300) + "|" + Letters(300, 300) + "|" + Letters(300, 600);
    std::string want = Letters(900);
    for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5, IbusRun::UIM }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        HangGuard guard("a kill as the keys behind a click go on", 170);
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        InputMethodField<ClickedFieldWindow> f;
        ASSERT_TRUE(f.Ready());
        ASSERT_TRUE(f.Type("ab", "ab"));
        f.form.field.typed.clear();
        bool killed = false;
        f.form.clicked = [&] { killed = killed || s.SignalFrontEnd(SIGKILL); };
        Window child;
        int x = 0, y = 0;
        XTranslateCoordinates(display, f.window.GetWindow(), root, 20, 20, &x, &y, &child);
        {
            Tool tool(script, Point(x, y));
            PumpUntil([&] { return tool.Done() && killed; }, 60000);
        }
        ASSERT_TRUE(killed) << "the click reached the field";
        auto typed = [&] { return std::string(f.form.field.typed.begin(), f.form.field.typed.end()); };
        PumpUntil([&] { return typed() == want; }, 30000);
        PumpFor(1000); // nothing more comes
        EXPECT_EQ(typed(), want) << "every key once, in order";
        EXPECT_TRUE(f.form.field.HasFocus());
        CloseInputMethod();
    }
}

// A program's first key opens the method (the server's connection, the field's context) while the
// keys typed behind it queue, clicks into the field among them, the server running throughout.
// Xlib converts the queued burst with that first key, when no key was yet told apart from another
// typed in the same millisecond: through ibus every key from the first click on was taken for the
// hand-back of an earlier one and held for good; through fcitx5 a key came some thirty places early.
TEST_F(ClicksAmongHeldKeysTest, TheFirstKeysOpenTheMethodWithClicksAmongThem)
{
    std::string script = "a|" + Letters(250, 1) + "|" + Letters(350, 251) + "|" + Letters(400, 601);
    std::string want;
    for(char c : script)
        if(c != '|')
            want += c;
    for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5 }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        HangGuard guard("the first keys, clicks among them", 170);
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess(false);
        Field f;
        ASSERT_TRUE(f.Ready());
        ASSERT_FALSE(UsesInputMethodServer()) << "no key opened the method yet";
        Window child;
        int x = 0, y = 0;
        XTranslateCoordinates(display, f.window.GetWindow(), root, 20, 20, &x, &y, &child);
        PingWatch ping(f.window.GetWindow());
        ASSERT_TRUE(PumpUntil([&] { return ping.Answered() > 0; })) << "the program answers pings";
        {
            Tool tool(script, Point(x, y));
            PumpUntil([&] { return tool.Done(); }, 60000);
        }
        PumpUntil([&] { return Typed(f) == want; }, 30000);
        PumpFor(1000); // nothing more comes
        EXPECT_EQ(Typed(f), want) << "every key once, in order";
        EXPECT_LT(ping.LongestMs(), PING_MS) << "the program answers a window manager";
        CloseInputMethod();
    }
}

} // namespace
