// Typing through a real input method server (ibus over XIM) into an edit field: the server
// stopped and started again while the program runs, started after the program, gone while the
// program closes windows and ends, a held key against the presses the server really made, and
// keys bound to texts, each also without the server. Then servers that stop answering or are
// killed at random moments under a stream of keys and prompts (ibus and fcitx5), and uim-xim:
// the program answers a window manager's ping all along.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/held_key.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/ping_watch.h"
#include "tests/support/x11/request_record.h"
#include "tests/widgets/gui/field_form.h"
#include "tests/widgets/gui/input_method_field.h"
#include "tests/widgets/gui/menu_and_field.h"

#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/window_ops/window_ops.h"
#include "ctrl/x11/host/window_host.h"
#include "foundation/charset.h"
#include "widgets/prompt/prompt.h"

#include <X11/Xproto.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace Qor;
using namespace QorTest;

std::string Utf8(const WString& s) { return EncodeUtf8(s.Begin(), s.GetLength()).Begin(); }

std::string Utf8(const std::u32string& s)
{
    WString w;
    for(char32_t c : s)
        w += wchar16(c);
    return Utf8(w);
}

using Field = InputMethodField<FieldForm>;

class InputMethodServerTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        RepeatKeysAsUsual();
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

// The server stopped while the program runs (a user restarting it, or a crash): the program
// goes on taking keys without it, and through it again once it is back.
TEST_F(InputMethodServerTest, TheProgramTypesOnWhileTheServerStopsAndStartsAgain)
{
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    EXPECT_TRUE(f.Type("abc", "abc")) << f.Text();
    EXPECT_TRUE(f.HasInputContext()) << "the keys went through the server";
    // Twice: the keys typed right after the server went, read with its going, and typed once
    // the program had noticed.
    std::string want = "abc";
    for(const char* typed : { "def", "ghi" }) {
        ASSERT_TRUE(ibus.Stop());
        if(want.size() > 3)
            PumpFor(100);
        want += typed;
        EXPECT_TRUE(f.Type(typed, want)) << f.Text();
        EXPECT_FALSE(f.HasInputContext()) << "the context of the server that went is forgotten";
        ASSERT_TRUE(ibus.Start());
        EXPECT_TRUE(PumpUntil([&] { return f.HasInputContext(); }, 5000)) << "the window takes the server up again";
        want += "xyz";
        EXPECT_TRUE(f.Type("xyz", want)) << f.Text();
    }
}

// A program started before its server (a desktop that starts its programs first) types with
// Xlib's own method meanwhile and takes the server up once it is there, in the windows open
// then and in those opened later.
TEST_F(InputMethodServerTest, AServerThatStartsAfterTheProgramIsTakenUp)
{
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ASSERT_TRUE(ibus.Stop());
    ibus.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    EXPECT_TRUE(f.Type("ab", "ab")) << f.Text();
    EXPECT_FALSE(UsesInputMethodServer());
    ASSERT_TRUE(ibus.Start());
    EXPECT_TRUE(PumpUntil([] { return UsesInputMethodServer(); }, 5000)) << "the server is taken up once it is there";
    EXPECT_TRUE(PumpUntil([&] { return f.HasInputContext(); }, 5000)) << "the open window takes it up";
    EXPECT_TRUE(f.Type("cd", "abcd")) << f.Text();
    Field later;
    ASSERT_TRUE(later.Ready());
    EXPECT_TRUE(later.Type("ef", "ef")) << later.Text();
    EXPECT_TRUE(later.HasInputContext() && UsesInputMethodServer()) << "a window opened later uses the server too";
}

// The server dies while a window with a context of its method is open, and the program reads
// nothing before it closes the window and ends: the notice of the server's going is still
// unread, and closing the context or the method would wait for the dead server's answer.
TEST_F(InputMethodServerTest, AWindowClosesAndTheProgramEndsAtOnceAfterTheServerDied)
{
    const struct {
        const char* what;
        bool close_window_first;
    } cases[] = { { "a window closed, then the program ended", true },
                  { "the program ended with the window open", false } };
    for(const auto& c : cases) {
        IbusRun ibus;
        ASSERT_TRUE(ibus.IsRunning()) << c.what;
        ibus.UseInThisProcess();
        auto f = std::make_unique<Field>();
        ASSERT_TRUE(f->Ready()) << c.what;
        EXPECT_TRUE(f->Type("a", "a")) << c.what << ": " << f->Text();
        ASSERT_TRUE(f->HasInputContext() && UsesInputMethodServer()) << c.what << ": the keys went through the server";
        ASSERT_TRUE(ibus.Stop()) << c.what;
        HangGuard guard(c.what, 20);
        uint32 start = MonotonicMs();
        if(c.close_window_first) {
            f.reset();
            EXPECT_LT(int(MonotonicMs() - start), 1000) << c.what << ": the window closed at once";
        }
        start = MonotonicMs();
        CloseInputMethod();
        EXPECT_LT(int(MonotonicMs() - start), 1000) << c.what << ": the method closed at once";
        f.reset();
    }
}

// The server stops and starts while keys are in flight, a window opens with a context of the
// method and a window's context is made at its first key: whatever the server was doing, the
// program goes on answering, and types through the server once it is back.
TEST_F(InputMethodServerTest, TheProgramAnswersWhileTheServerDiesAndRestartsUnderIt)
{
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    EXPECT_TRUE(f.Type("a", "a")) << f.Text();
    enum Step { TYPE, STOP, START, OPEN_WINDOW, TYPE_IN_NEW_WINDOW };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } rounds[] = {
        { "keys in flight as the server dies", { TYPE, STOP, TYPE, START } },
        { "a window opened after the server died", { TYPE, STOP, OPEN_WINDOW, TYPE_IN_NEW_WINDOW, START } },
        { "a window opened, then the server died", { OPEN_WINDOW, TYPE, STOP, TYPE_IN_NEW_WINDOW, START } },
        { "the server restarted twice under keys in flight", { TYPE, STOP, START, TYPE, STOP, TYPE, START } },
    };
    HangGuard guard("the server died and restarted under the program", 200);
    for(const auto& r : rounds) {
        std::unique_ptr<Field> other;
        for(Step s : r.steps)
            switch(s) {
            case TYPE:
                TypeText("qw");
                break;
            case STOP:
                ASSERT_TRUE(ibus.Stop()) << r.what;
                break;
            case START:
                ASSERT_TRUE(ibus.Start()) << r.what;
                break;
            case OPEN_WINDOW:
                other = std::make_unique<Field>(Point(40, 200));
                ASSERT_TRUE(other->window.IsOpen()) << r.what;
                break;
            case TYPE_IN_NEW_WINDOW:
                ASSERT_TRUE(other && other->Ready()) << r.what;
                EXPECT_TRUE(other->Type("z", "z")) << r.what << ": " << other->Text();
                break;
            }
        other.reset();
        ASSERT_TRUE(f.Ready()) << r.what << ": the program answers a click";
        // Keys the server held when it died are its to lose, and a restarted server may hand
        // back late those it took; those typed now arrive, at the end of the text.
        TypeKey(XK_End);
        PumpFor(50);
        auto ends_typed = [&] {
            std::string t = f.Text();
            return t.size() >= 3 && t.compare(t.size() - 3, 3, "xyz") == 0;
        };
        TypeText("xyz");
        EXPECT_TRUE(PumpUntil(ends_typed, 5000)) << r.what << ": " << f.Text();
        EXPECT_TRUE(PumpUntil([] { return UsesInputMethodServer(); }, 5000)) << r.what << ": the server is back in use";
    }
}

// A held letter types exactly as many letters as the server made presses of it, while the
// program is free and when it is busy for a moment during the hold; with the server and
// without it.
void CheckHeldLetter(const char* what)
{
    RepeatKeysFast();
    const struct {
        int busy_at, busy_ms;
    } holds[] = { { 0, 0 }, { 400, 300 }, { 100, 600 } };
    for(const auto& h : holds) {
        std::string where = std::string(what) + ", busy for " + std::to_string(h.busy_ms) + " ms";
        Field f;
        ASSERT_TRUE(f.Ready()) << where;
        int presses = HoldKey(XK_x, 1500, h.busy_at, h.busy_ms);
        EXPECT_GE(presses, 20) << where << ": the server repeated the held key";
        PumpUntil([&] { return int(f.Text().size()) >= presses; }, 5000);
        PumpFor(200); // nothing more comes
        EXPECT_EQ(f.Text(), std::string(size_t(std::max(presses, 0)), 'x')) << where << ": " << presses << " presses";
    }
}

TEST_F(InputMethodServerTest, AHeldLetterTypesOncePerPressOfTheServer)
{
    CheckHeldLetter("without an input method server");
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    CheckHeldLetter("through the input method server");
    Field f;
    ASSERT_TRUE(f.Ready());
    EXPECT_TRUE(f.HasInputContext()) << "the keys went through the server";
}

// Keys bound to texts (XRebindKeysym, in the program's own connection): a letter key bound to
// "ab" and to a text with a character beyond 16 bits, a function key bound to "xy", and keys
// that type a sign or act as keys of their own (Space, keypad +, keypad Enter, keypad 1 without
// Num Lock) bound to "ab", each type their whole text, once for a press and once for every
// repeat of a held key; with the server and without it.
void CheckBoundTexts(const char* what)
{
    const struct {
        KeySym key;
        const char* text;
        const char* own; // the key's own text, bound again afterwards
    } bindings[] = { { XK_q, "ab", "q" },     { XK_w, "\xF0\x9F\x98\x80x", "w" }, { XK_F5, "xy", "" },
                     { XK_space, "ab", " " }, { XK_KP_Add, "ab", "+" },           { XK_KP_Enter, "ab", "\r" },
                     { XK_KP_End, "ab", "" } };
    for(const auto& b : bindings)
        XRebindKeysym(display, b.key, nullptr, 0, reinterpret_cast<const unsigned char*>(b.text), int(strlen(b.text)));
    RepeatKeysFast();
    for(const auto& b : bindings) {
        std::string where = std::string(what) + ", " + XKeysymToString(b.key) + " bound to " + b.text;
        Field f;
        ASSERT_TRUE(f.Ready()) << where;
        TypeKey(b.key);
        TypeKey(b.key);
        std::string twice = std::string(b.text) + b.text;
        PumpUntil([&] { return f.Text().size() >= twice.size(); }, 5000);
        PumpFor(50);
        EXPECT_EQ(f.Text(), twice) << where << ": typed twice";
        int presses = HoldKey(b.key, 600, 200, 200);
        EXPECT_GE(presses, 5) << where << ": the server repeated the held key";
        std::string want = twice;
        for(int i = 0; i < presses; i++)
            want += b.text;
        PumpUntil([&] { return f.Text().size() >= want.size(); }, 5000);
        PumpFor(100);
        EXPECT_EQ(f.Text(), want) << where << ": held for " << presses << " presses";
    }
    for(const auto& b : bindings)
        XRebindKeysym(display, b.key, nullptr, 0, reinterpret_cast<const unsigned char*>(b.own), int(strlen(b.own)));
}

TEST_F(InputMethodServerTest, AKeyBoundToATextTypesAllOfItPerPressAndRepeat)
{
    CheckBoundTexts("without an input method server");
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    CheckBoundTexts("through the input method server");
}

// A window with a field that journals its keys and a menu whose Ctrl+L asks a question, as a
// program's prompt does.
struct AskingWindow : MenuAndField<TopWindow> {
    AskingWindow()
    {
        bar.AddSubMenu(Lambda<Bar&>([](Bar& b) {
               b.AddItem(Lambda([] { AskOkCancel("Go on ?"); })).Text("&Ask").Key(K_CTRL | K_L);
           }))
            .Text("&File");
    }
    // The characters the field got.
    std::u32string Typed() const
    {
        std::u32string t;
        for(const KeyRecord& k : field.keys)
            if(k.key >= ' ' && k.key < 0x10000 && k.key != 0x7F)
                t += char32_t(k.key);
        return t;
    }
    bool Ends(const std::u32string& tail) const
    {
        std::u32string t = Typed();
        return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
    }
};

bool IsPromptOpen()
{
    for(Ctrl* c : GetTopCtrls())
        if(dynamic_cast<PromptDlgWnd__*>(c))
            return true;
    return false;
}

// The program's window, open with its field focused, typing through the server.
struct AskingRun {
    AskingWindow w;
    OpenInput open{ w, Rect(100, 100, 400, 200) };

    bool Ready(const char* first_key)
    {
        if(!open.IsOpen())
            return false;
        w.field.SetFocus();
        if(!PumpUntil([&] { return w.field.HasFocus(); }))
            return false;
        MovePointer(open.GetWindow(), Point(200, 150));
        TypeText(first_key);
        std::u32string want(first_key, first_key + strlen(first_key));
        return PumpUntil([&] { return w.Ends(want); }, 5000);
    }
};

const IbusRun::Server STOPPING_SERVERS[] = { IbusRun::IBUS, IbusRun::FCITX5 };

// How long a window manager may wait for the program's answer while a server stops answering:
// the limit of one call into the method (a second), with room for a loaded machine.
constexpr int STUCK_ANSWER_MS = 2500;

// A server that stops answering: one that comes back and is stopped before it answers (its
// restart offers its method, but its front end is frozen), and one stopped while it is in use
// as windows open, take the focus and close. The program answers a window manager's ping
// within a bound all along, types without the server, and uses it again once it answers.
TEST_F(InputMethodServerTest, AServerThatStopsAnsweringHoldsTheProgramOnlyBriefly)
{
    for(IbusRun::Server server : STOPPING_SERVERS)
        for(bool in_use : { false, true }) {
            std::string what = std::string(IbusRun::MethodName(server)) +
                               (in_use ? ", stopped while in use" : ", back and stopped before it answered");
            SCOPED_TRACE(what);
            IbusRun s(server, IbusRun::ENGINE_US);
            ASSERT_TRUE(s.IsRunning());
            s.UseInThisProcess();
            AskingRun run;
            ASSERT_TRUE(run.Ready("ab"));
            ASSERT_TRUE(PumpUntil([] { return UsesInputMethodServer(); }, 5000));
            HangGuard guard(what.c_str(), 60);
            if(in_use) {
                ASSERT_TRUE(s.SignalFrontEnd(SIGSTOP));
            }
            else {
                ASSERT_TRUE(s.Stop());
                PumpFor(300);
                // The program reads nothing while the server comes back and freezes.
                ASSERT_TRUE(s.Start());
                ASSERT_TRUE(s.SignalFrontEnd(SIGSTOP));
            }
            PingWatch ping(run.open.GetWindow());
            {
                // A window opens, takes the focus and closes: its context made, the focus moved
                // twice.
                AskingRun other;
                ASSERT_TRUE(other.open.IsOpen());
                other.w.field.SetFocus();
                PumpUntil([&] { return other.w.field.HasFocus(); }, 5000);
            }
            run.w.field.SetFocus();
            PumpUntil([&] { return run.w.field.HasFocus(); }, 5000);
            TypeText("cd");
            EXPECT_TRUE(PumpUntil([&] { return run.w.Ends(U"cd"); }, 8000)) << "the keys typed without the server";
            PumpFor(200);
            EXPECT_LT(ping.LongestMs(), STUCK_ANSWER_MS) << "the program answers while the server is stopped";
            EXPECT_GT(ping.Answered(), 0);
            ASSERT_TRUE(s.SignalFrontEnd(SIGCONT));
            EXPECT_TRUE(PumpUntil([&] { return UsesInputMethodServer() && GetWindowMapEntry(run.w)->xic; }, 15000))
                << "the server is taken up again once it answers";
            TypeText("ef");
            EXPECT_TRUE(PumpUntil([&] { return run.w.Ends(U"ef"); }, 5000)) << "typed through the server again";
            EXPECT_LT(ping.LongestMs(), STUCK_ANSWER_MS);
        }
}

// Letters typed at a human pace on another connection, one every 60 ms (or pace_ms), each with
// the time it was sent.
class LetterTypist {
public:
    explicit LetterTypist(const std::string& letters, int pace_ms = 60)
        : letters(letters), sent(std::make_unique<std::atomic<uint32>[]>(letters.size()))
    {
        thread = std::thread([this, pace_ms] {
            ::Display* d = XOpenDisplay(DisplayString(display));
            if(!d)
                return;
            for(size_t i = 0; i < this->letters.size(); i++) {
                KeyCode k = XKeysymToKeycode(d, XStringToKeysym(std::string(1, this->letters[i]).c_str()));
                sent[i] = MonotonicMs();
                XTestFakeKeyEvent(d, k, true, 0);
                XTestFakeKeyEvent(d, k, false, 0);
                XSync(d, false);
                typed = int(i + 1);
                usleep(useconds_t(pace_ms) * 1000);
            }
            XCloseDisplay(d);
        });
    }
    ~LetterTypist() { thread.join(); }
    int Typed() const { return typed; }
    uint32 SentMs(int i) const { return sent[size_t(i)]; }

private:
    std::string letters;
    std::unique_ptr<std::atomic<uint32>[]> sent;
    std::atomic<int> typed{ 0 };
    std::thread thread;
};

// How long a key typed while the server is stuck may take to reach its field: the server's
// silence over a key (0.4 s) and the question it is then asked (a second at most), with room
// for a loaded machine.
constexpr int STUCK_KEY_MS = 2500;

// A server stopped while letters are typed (its XIM front end: ibus-x11, fcitx5) holds the keys
// it took: within a bound it is taken for stuck and dropped, and every letter reaches the field
// in the order typed, the held ones too, within about a second and a half of its typing. None
// comes twice when the server goes on, and typing goes through it again.
TEST_F(InputMethodServerTest, LettersTypedWhileTheServerIsStoppedArriveWithinTheBound)
{
    for(IbusRun::Server server : STOPPING_SERVERS) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        Field f;
        ASSERT_TRUE(f.Ready());
        ASSERT_TRUE(f.Type("ab", "ab"));
        ASSERT_TRUE(UsesInputMethodServer() && f.HasInputContext());
        HangGuard guard("typing while the server is stopped", 60);
        const std::string letters = "cdefghijklmnopqrstuvwxyz";
        std::vector<uint32> arrived(letters.size(), 0);
        bool stopped = false;
        LetterTypist typist(letters);
        auto note_arrivals = [&] {
            std::string t = f.Text();
            for(size_t i = 2; i < t.size() && i - 2 < arrived.size(); i++)
                if(!arrived[i - 2])
                    arrived[i - 2] = MonotonicMs();
            if(!stopped && typist.Typed() >= 3)
                stopped = s.SignalFrontEnd(SIGSTOP);
            return int(t.size()) >= 2 + int(letters.size());
        };
        PumpUntil(note_arrivals, 10000);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(f.Text(), "ab" + letters) << "every letter, in the order typed";
        int longest = 0;
        std::string delays;
        for(size_t i = 0; i < letters.size(); i++)
            if(arrived[i]) {
                int d = int(arrived[i] - typist.SentMs(int(i)));
                longest = std::max(longest, d);
                delays += std::to_string(d) + " ";
            }
        RecordProperty(std::string("delays_ms_") + IbusRun::MethodName(server), delays);
        EXPECT_LT(longest, STUCK_KEY_MS) << "delays in ms: " << delays;
        ASSERT_TRUE(s.SignalFrontEnd(SIGCONT));
        EXPECT_TRUE(PumpUntil([&] { return UsesInputMethodServer() && f.HasInputContext(); }, 15000))
            << "the server is taken up again once it answers";
        PumpFor(500);
        EXPECT_EQ(f.Text(), "ab" + letters) << "nothing came twice";
        EXPECT_TRUE(f.Type("ab", "ab" + letters + "ab")) << f.Text();
    }
}

// A user's typing on another connection: letters every 15 ms, and every 0.35 s Ctrl+L (a prompt
// opens) or Escape (it closes), until stopped; then Escape, in case a prompt is open.
class Typist {
public:
    Typist()
    {
        thread = std::thread([this] {
            ::Display* d = XOpenDisplay(DisplayString(display));
            if(!d)
                return;
            auto key = [&](KeySym k, bool down) { XTestFakeKeyEvent(d, XKeysymToKeycode(d, k), down, 0); };
            const KeySym letters[] = { XK_a, XK_s, XK_d, XK_f, XK_j, XK_k, XK_l };
            uint32 start = MonotonicMs();
            for(int i = 0; !stop; i++) {
                key(letters[i % 7], true);
                key(letters[i % 7], false);
                if(int phase = int(MonotonicMs() - start) / 350; phase != prompts) {
                    prompts = phase;
                    if(phase % 2) {
                        key(XK_Control_L, true);
                        key(XK_l, true);
                        key(XK_l, false);
                        key(XK_Control_L, false);
                    }
                    else {
                        key(XK_Escape, true);
                        key(XK_Escape, false);
                    }
                }
                XFlush(d);
                usleep(15000);
            }
            for(int i = 0; i < 2; i++) {
                key(XK_Escape, true);
                key(XK_Escape, false);
                XSync(d, false);
                usleep(100000);
            }
            XCloseDisplay(d);
            done = true;
        });
    }
    ~Typist()
    {
        stop = true;
        thread.join();
    }
    void Stop() { stop = true; }
    bool Done() const { return done; }

private:
    std::thread thread;
    std::atomic<bool> stop{ false }, done{ false };
    int prompts = 0;
};

// Rounds of the soak below: a few in every run; QOR_IM_SOAK_ROUNDS asks for more, with the seed
// in QOR_IM_SOAK_SEED.
int SoakRounds() { return getenv("QOR_IM_SOAK_ROUNDS") ? std::max(1, atoi(getenv("QOR_IM_SOAK_ROUNDS"))) : 3; }

// The server killed at a random moment while letters stream in and prompts open and close: its
// death may find the program in any call into the method (a context made or destroyed with a
// prompt, the focus moving, a key handed over). After each kill the program answers a window
// manager's ping, types without the server, and takes the server up again when it restarts.
TEST_F(InputMethodServerTest, TheProgramAnswersAfterEachRandomKillOfTheServer)
{
    unsigned seed = getenv("QOR_IM_SOAK_SEED") ? unsigned(atoi(getenv("QOR_IM_SOAK_SEED"))) : 104u;
    std::mt19937 random(seed);
    for(IbusRun::Server server : STOPPING_SERVERS) {
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        AskingRun run;
        ASSERT_TRUE(run.Ready("a"));
        for(int round = 0; round < SoakRounds(); round++) {
            std::string what = std::string(IbusRun::MethodName(server)) + ", seed " + std::to_string(seed) +
                               ", round " + std::to_string(round);
            SCOPED_TRACE(what);
            ASSERT_TRUE(PumpUntil([] { return UsesInputMethodServer(); }, 15000)) << "the server in use";
            HangGuard guard(what.c_str(), 60);
            PingWatch ping(run.open.GetWindow());
            int kill_at = std::uniform_int_distribution<int>(50, 1200)(random);
            std::thread killer([&] {
                usleep(useconds_t(kill_at) * 1000);
                s.SignalAll(SIGKILL);
            });
            {
                Typist typist;
                PumpFor(1400);
                typist.Stop();
                EXPECT_TRUE(PumpUntil([&] { return typist.Done() && !IsPromptOpen(); }, 10000))
                    << "the prompt closes; killed at " << kill_at << " ms";
            }
            killer.join();
            EXPECT_LT(ping.LongestMs(), STUCK_ANSWER_MS) << "killed at " << kill_at << " ms";
            ASSERT_TRUE(s.Stop());
            run.w.field.SetFocus();
            TypeText("zq");
            EXPECT_TRUE(PumpUntil([&] { return run.w.Ends(U"zq"); }, 5000)) << "typed without the server";
            ASSERT_TRUE(s.Start());
        }
    }
}

// uim-xim answers only a transport question asked as Xlib asks it: with the question asked so,
// Hangul typed through it (Shift+space, then g k s and space: 한) arrives, the server started
// before the program or after it. Started after, the keys come once the program took it up,
// or at once as it announces itself: typed before the program read its announcement, they
// are read behind it and go through the server too (a GTK 2 entry gets 한 both ways).
TEST_F(InputMethodServerTest, UimXimTypesHangulStartedBeforeOrAfterTheProgram)
{
    enum Start { BEFORE, AFTER_TAKEN_UP, AFTER_TYPED_AT_ONCE };
    const struct {
        const char* what;
        Start start;
    } cases[] = { { "started before the program", BEFORE },
                  { "started after the program, typed once it was taken up", AFTER_TAKEN_UP },
                  { "started after the program, typed as it announced itself", AFTER_TYPED_AT_ONCE } };
    for(const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IbusRun uim(IbusRun::UIM, "");
        ASSERT_TRUE(uim.IsRunning());
        if(c.start != BEFORE) {
            ASSERT_TRUE(uim.Stop());
        }
        uim.UseInThisProcess();
        AskingRun run;
        ASSERT_TRUE(run.Ready("a"));
        ASSERT_EQ(UsesInputMethodServer(), c.start == BEFORE);
        if(c.start != BEFORE) {
            // Back once the server owns its selection and lists itself; the program has read
            // nothing since.
            ASSERT_TRUE(uim.Start());
        }
        if(c.start == AFTER_TAKEN_UP) {
            ASSERT_TRUE(PumpUntil([] { return UsesInputMethodServer(); }, 15000)) << "the server is taken up";
        }
        HangGuard guard("typing through uim-xim", 60);
        TypeKey(XK_space, { XK_Shift_L });
        TypeText("gks ");
        PumpUntil([&] { return run.w.Ends(U"\uD55C "); }, 5000);
        PumpFor(200);
        EXPECT_EQ(Utf8(run.w.Typed()), "a\uD55C ") << "every key through the server, none lost or doubled";
        EXPECT_TRUE(UsesInputMethodServer());
    }
}

// Letters typed at a person's pace (150 ms a key) through ibus and fcitx5: a key asks the X
// server nothing of the input method's selection, and the server's pace is timed about once a
// second, not once a key.
TEST_F(InputMethodServerTest, AKeyAtAPersonsPaceAsksNoQuestionOfItsOwn)
{
    for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5 }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        Field f;
        ASSERT_TRUE(f.Ready());
        ASSERT_TRUE(f.Type("a", "a"));
        PumpFor(300);
        const std::string letters = "thequickbrownfoxjumpsoverthel";
        RequestRecord record({ X_GetSelectionOwner, X_ConvertSelection });
        ASSERT_TRUE(record.IsRecording());
        uint32 start = MonotonicMs();
        for(char c : letters) {
            TypeText(std::string(1, c).c_str());
            PumpFor(150);
        }
        int seconds = int(MonotonicMs() - start + 999) / 1000;
        EXPECT_TRUE(PumpUntil([&] { return f.Text() == "a" + letters; }, 5000)) << f.Text();
        ASSERT_TRUE(record.Stop());
        EXPECT_TRUE(f.HasInputContext()) << "the keys went through the server";
        // Room for a loaded machine, where a key the server answers late has it asked again.
        EXPECT_LE(record.Count(X_ConvertSelection), 2 * seconds + 2) << "questions in " << seconds << " s";
        EXPECT_LE(record.Count(X_GetSelectionOwner), 2 * seconds + 2) << "owner queries in " << seconds << " s";
    }
}

// The requests of the program's own loop that wait for a reply: a letter typed at a person's pace
// through a server costs about what it costs without one (the server's messages about it, and
// the key it hands back, are no new user input to query the pointer for), as a GTK 2 entry
// through the same servers waits for 2.6 replies a letter.
TEST_F(InputMethodServerTest, ALetterThroughTheServerWaitsForFewReplies)
{
    const std::initializer_list<int> replied = {
        X_GetWindowAttributes, X_GetGeometry,       X_QueryTree,          X_InternAtom,        X_GetAtomName,
        X_GetProperty,         X_ListProperties,    X_GetSelectionOwner,  X_GrabPointer,       X_GrabKeyboard,
        X_QueryPointer,        X_GetMotionEvents,   X_TranslateCoords,    X_GetInputFocus,     X_QueryKeymap,
        X_QueryFont,           X_QueryTextExtents,  X_ListFonts,          X_GetImage,          X_AllocColor,
        X_AllocNamedColor,     X_QueryColors,       X_LookupColor,        X_QueryExtension,    X_GetKeyboardMapping,
        X_GetKeyboardControl,  X_GetPointerControl, X_GetModifierMapping, X_GetPointerMapping,
    };
    for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5 }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        IbusRun s(server, IbusRun::ENGINE_US);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        AskingRun run;
        ASSERT_TRUE(run.Ready("a"));
        PumpFor(300);
        const std::string letters = "thequickbrownfoxjumps";
        const std::u32string want(letters.begin(), letters.end());
        RequestRecord record(replied);
        ASSERT_TRUE(record.IsRecording());
        uint32 start = MonotonicMs();
        std::function<void()> check = [&] {
            if(run.w.Ends(want) || MonotonicMs() - start > 20000)
                run.w.EndLoop();
            else
                run.w.ScheduleTimer(100, Lambda(check));
        };
        check();
        {
            LetterTypist typist(letters, 150);
            EventLoopCall(&run.w);
        }
        ASSERT_TRUE(record.Stop());
        EXPECT_TRUE(run.w.Ends(want)) << Utf8(run.w.Typed());
        int replies = 0;
        for(int op : replied)
            replies += record.Count(op);
        double per_letter = double(replies) / double(letters.size());
        RecordProperty(std::string("replies_per_letter_") + IbusRun::MethodName(server), std::to_string(per_letter));
        EXPECT_LE(per_letter, 4.6) << "QueryPointer " << record.Count(X_QueryPointer) << ", GetInputFocus "
                                   << record.Count(X_GetInputFocus) << " for " << letters.size() << " letters";
    }
}

// At rest the program answers a window manager's ping at once, with no server, with ibus and
// with uim-xim: no question to a server blocks it.
TEST_F(InputMethodServerTest, AtRestNoPingWaitsLong)
{
    const struct {
        const char* what;
        int server; // -1 for none
    } cases[] = { { "no server", -1 }, { "ibus", IbusRun::IBUS }, { "uim-xim", IbusRun::UIM } };
    for(const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<IbusRun> s;
        if(c.server >= 0) {
            s = std::make_unique<IbusRun>(IbusRun::Server(c.server), IbusRun::ENGINE_US);
            ASSERT_TRUE(s->IsRunning());
            s->UseInThisProcess();
        }
        else {
            unsetenv("XMODIFIERS");
            CloseInputMethod();
            RequestInputMethod();
        }
        AskingRun run;
        ASSERT_TRUE(run.Ready("a"));
        PumpFor(300);
        PingWatch ping(run.open.GetWindow());
        PumpFor(3000);
        EXPECT_LT(ping.LongestMs(), 200);
        EXPECT_GT(ping.Answered(), 50);
        EXPECT_EQ(UsesInputMethodServer(), c.server >= 0);
    }
}

} // namespace
