// Pasting into the edit field from large and from hostile clipboard owners on a real X
// server: a large text arrives whole and the program lives; an owner that never answers,
// one that stalls its INCR transfer and one that streams without end hold the window for a
// bounded time only, and what was typed before stays.
#include "tests/hostlook/gui/gtk_peer_run.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/ping_watch.h"
#include "tests/widgets/gui/field_form.h"
#include "tests/widgets/gui/menu_script.h"
#include "tests/widgets/gui/other_program.h"
#include "tests/x11/clip/peer_process.h"

#include "ctrl/clip/clipboard.h"
#include "ctrl/input/key_codes.h"
#include "ctrl/timer/timer.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/clip/selection_internal.h"
#include "ctrl/x11/display/x11_properties_internal.h"
#include "ctrl/x11/host/window_host.h"
#include "widgets/button/button.h"
#include "widgets/menu/menu_bar.h"
#include "widgets/menu/menu_item.h"
#include "foundation/charset.h"
#include "foundation/process.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>
#include <optional>
#include <signal.h>
#include <sstream>

namespace {

using namespace Qor;
using namespace QorTest;

// The field's form, which counts the paste keys the field passed on.
struct Form : FieldForm {
    int passed_pastes = 0;
    bool ProcessKey(dword key, int) override
    {
        passed_pastes += key == (K_CTRL | K_V);
        return false;
    }
};

// The targets an owner was asked for so far, in order.
std::vector<std::string> Requests(const PeerProcess& owner)
{
    std::vector<std::string> asked;
    std::istringstream lines(owner.Output());
    for(std::string line; std::getline(lines, line);)
        if(line.rfind("request ", 0) == 0)
            asked.push_back(line.substr(8));
    return asked;
}

enum Gesture { CTRL_V, SHIFT_INSERT, MIDDLE_CLICK };

const char* GestureName(Gesture g)
{
    return g == CTRL_V ? "Ctrl+V" : g == SHIFT_INSERT ? "Shift+Insert" : "middle click";
}

class EditPasteTest : public PrivateDisplayTest {
protected:
    void SetUp() override
    {
        PrivateDisplayTest::SetUp();
        ASSERT_TRUE(HasXTest());
        ASSERT_EQ(access("/usr/bin/xclip", X_OK), 0) << "xclip is missing: run tools/install-deps.sh";
    }
    void TearDown() override
    {
        window.reset();
        ClearClipboard();
        DropPrimarySelection();
        PrivateDisplayTest::TearDown();
    }
    // Opens the form and types text into its field.
    std::string Text() { return EncodeUtf8(form.field.GetText()).Begin(); }
    void OpenAndType(const char* text)
    {
        window.emplace(form, Rect(Point(40, 40), Size(300, 100)));
        ASSERT_TRUE(window->IsOpen());
        Click(window->GetWindow(), Point(15, 20));
        ASSERT_TRUE(PumpUntil([&] { return form.field.HasFocus(); }));
        TypeText(text);
        ASSERT_TRUE(PumpUntil([&] { return Text() == text; }));
    }
    void Paste(Gesture g)
    {
        if(g == CTRL_V)
            TypeKey(XK_v, { XK_Control_L });
        else if(g == SHIFT_INSERT)
            TypeKey(XK_Insert, { XK_Shift_L });
        else // right of the text, so that the cursor stays at its end
            Click(window->GetWindow(), Point(200, 20), 2);
    }

    // Pastes "slow" from the owner n times (in a burst, or each once the one before arrived),
    // then types x; how many pastes arrived. The text must be they, then x. On a starved machine
    // (starved) a paste may wait past its hold, and the key then goes on before it: all the
    // pastes must still arrive, each whole, and the key once between two of them; in order
    // as long as none went past its hold.
    int PasteAndType(int n, bool burst, int limit_ms, bool starved = false)
    {
        int runs_before = GetPasteRun();
        form.field.SetText(WString());
        ::Display* d = display;
        KeyCode ctrl = XKeysymToKeycode(d, XK_Control_L), v = XKeysymToKeycode(d, XK_v), x = XKeysymToKeycode(d, XK_x);
        auto pasted = [&] {
            std::string t = Text();
            int count = 0;
            for(size_t at = t.find("slow"); at != std::string::npos; at = t.find("slow", at + 4))
                count++;
            return count;
        };
        if(burst) {
            XTestFakeKeyEvent(d, ctrl, true, 0);
            for(int i = 0; i < n; i++) {
                XTestFakeKeyEvent(d, v, true, 0);
                XTestFakeKeyEvent(d, v, false, 0);
            }
            XTestFakeKeyEvent(d, ctrl, false, 0);
            XTestFakeKeyEvent(d, x, true, 0);
            XTestFakeKeyEvent(d, x, false, 0);
            XFlush(d);
        }
        else {
            for(int i = 0; i < n; i++) {
                Paste(CTRL_V);
                PumpUntil([&] { return pasted() > i; }, limit_ms / n);
            }
            TypeText("x");
        }
        if(starved && PumpUntil([&] { return pasted() == n && Text().find('x') != std::string::npos; }, limit_ms) &&
           GetPasteRun() != runs_before) {
            std::string t = Text(), all;
            for(int i = 0; i < n; i++)
                all += "slow";
            size_t at = t.find('x');
            std::cout << "[ PASTE    ] " << at / 4 << " of " << n << " pastes came within their hold" << std::endl;
            EXPECT_EQ(at % 4, 0u) << t;
            EXPECT_EQ(t.substr(0, at) + t.substr(at + 1), all) << t;
            return pasted();
        }
        EXPECT_TRUE(PumpUntil([&] { return !Text().empty() && Text().back() == 'x'; }, limit_ms)) << Text();
        int count = pasted();
        std::string want;
        for(int i = 0; i < count; i++)
            want += "slow";
        EXPECT_EQ(Text(), want + "x") << "the key typed after the pastes comes after them";
        return count;
    }

    Form form;
    std::optional<OpenInput> window;
};

// The X server of the test's display: the process at the other end of the connection.
pid_t ServerPid()
{
    ucred cred = {};
    socklen_t len = sizeof(cred);
    return getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 ? cred.pid : -1;
}

// A busy desktop for the processes pinned to the last two processors this test may use:
// stress-ng keeps them busy at a higher priority than theirs. Everything pinned is let go at
// the end, and stress-ng ends with the test (and, if the test dies, with its own time-out).
class StarvedCpus {
public:
    StarvedCpus()
    {
        sched_getaffinity(0, sizeof(all), &all);
        for(int cpu = CPU_SETSIZE - 1; cpu >= 0 && cpus.size() < 2; cpu--)
            if(CPU_ISSET(cpu, &all))
                cpus.push_back(cpu);
        CPU_ZERO(&two);
        for(int cpu : cpus)
            CPU_SET(cpu, &two);
    }
    ~StarvedCpus()
    {
        Stop();
        for(pid_t pid : pinned)
            sched_setaffinity(pid, sizeof(all), &all);
    }
    bool Pin(pid_t pid)
    {
        if(pid <= 0 || cpus.size() < 2 || sched_setaffinity(pid, sizeof(two), &two) != 0)
            return false;
        pinned.push_back(pid);
        return true;
    }
    // The load ends: its processes end with it.
    void Stop() { stress.Stop(); }
    bool Start()
    {
        std::string list = std::to_string(cpus[1]) + "," + std::to_string(cpus[0]);
        return stress.Start({ "/usr/bin/nice", "-n", "-15", "/usr/bin/stress-ng", "--quiet", "--cpu", "8", "--taskset",
                              list, "--timeout", "300" });
    }

private:
    cpu_set_t all, two;
    std::vector<int> cpus;
    std::vector<pid_t> pinned;
    PeerProcess stress;
};

// A single line of n bytes with some two-byte characters, so that decoding is checked too.
std::string LargeText(int n)
{
    std::string s;
    s.reserve(n);
    while((int)s.size() + 40 <= n)
        s += "the quick brown fox jumps \xC3\xA9 over 0123";
    s.append(n - s.size(), 'z');
    return s;
}

// Read limits for a test; the earlier ones come back at the end.
class ReadLimitsScope {
public:
    ReadLimitsScope(const SelectionLimits& reads, const PropertyReadLimits& transfers)
        : saved_reads(SetSelectionLimits(reads)), saved_transfers(SetPropertyReadLimits(transfers))
    {}
    ~ReadLimitsScope()
    {
        SetSelectionLimits(saved_reads);
        SetPropertyReadLimits(saved_transfers);
    }

private:
    SelectionLimits saved_reads;
    PropertyReadLimits saved_transfers;
};

// A window of its own, which a window manager pings.
struct PasteWindow : TopWindow {
    EditField field;
    PasteWindow()
    {
        field.StretchHorizontal(10, 10).PlaceTop(10, 24);
        AppendChild(field);
        SetRect(Rect(40, 40, 340, 140));
    }
};

TEST_F(EditPasteTest, LargeTextFromXclipArrivesWhole)
{
    OpenAndType("ab");
    TypeKey(XK_Left);
    for(int mb : { 5, 50 }) {
        std::string text = LargeText(mb << 20);
        PeerProcess xclip;
        ASSERT_TRUE(xclip.Start({ "/usr/bin/xclip", "-i", "-quiet", "-selection", "clipboard" }, text));
        ASSERT_TRUE(WaitForForeignOwner("CLIPBOARD"));
        // What the same transfer costs a plain reader on this machine now, for comparison.
        PeerProcess reader;
        uint32 read_start = MonotonicMs();
        ASSERT_TRUE(reader.Start({ "/usr/bin/xclip", "-o", "-selection", "clipboard" }));
        ASSERT_TRUE(reader.PumpUntilExit(180000)) << mb << " MB: xclip -o did not end";
        int reference = int(MonotonicMs() - read_start);
        ASSERT_EQ(reader.Output().size(), text.size()) << mb << " MB: what xclip -o read";
        WString want = DecodeUtf8(String(("a" + text + "b").c_str()));
        uint32 start = MonotonicMs();
        Paste(CTRL_V);
        bool arrived = PumpUntil([&] { return form.field.GetLength() == want.GetLength(); }, 180000);
        uint32 took = MonotonicMs() - start;
        std::cout << "[ PASTE    ] " << mb << " MB read by xclip -o in " << reference << " ms" << std::endl;
        ASSERT_TRUE(arrived) << mb << " MB: the field holds " << form.field.GetLength() << " characters";
        EXPECT_TRUE(form.field.GetText() == want) << mb << " MB";
        EXPECT_EQ(form.field.GetCursor(), want.GetLength() - 1);
        std::cout << "[ PASTE    ] " << mb << " MB from xclip in " << took << " ms" << std::endl;
        RecordProperty("paste_" + std::to_string(mb) + "mb_ms", (int)took);
        // The program still answers keys after the paste; the next round starts over.
        TypeKey(XK_Home);
        TypeKey(XK_Delete);
        ASSERT_TRUE(PumpUntil([&] { return form.field.GetText()[0] == text[0]; }, 30000));
        form.field.SetText(WString("ab"));
        form.field.SetSelection(1, 1);
    }
}

struct HostileCase {
    const char* mode;
    const char* selection;
    Gesture gesture;
    int held_at_least_ms;              // the wait the limits make the paste sit out
    int held_at_most_ms;               // and all that they allow it
    std::vector<std::string> requests; // what the owner is asked, once each
};

TEST_F(EditPasteTest, HostileOwnerHoldsTheWindowBriefly)
{
    // A paste holds the keys typed after it while its owner keeps silent a moment (an answer
    // then comes before them), and none follows one that went unanswered; a transfer
    // announced by INCR holds them as long. An endless transfer ends at a size cap.
    SelectionLimits reads;
    PropertyReadLimits transfers;
    transfers.max_bytes = 4 << 20;
    ReadLimitsScope limits(reads, transfers);
    const int silence = reads.hold_silent_ms, hold = reads.hold_ms;
    const HostileCase cases[] = {
        { "silent", "CLIPBOARD", CTRL_V, silence, hold, { "UTF8_STRING" } },
        { "silent", "CLIPBOARD", SHIFT_INSERT, silence, hold, { "UTF8_STRING" } },
        { "silent", "PRIMARY", MIDDLE_CLICK, silence, hold, { "UTF8_STRING" } },
        { "stall", "CLIPBOARD", CTRL_V, silence, hold, { "UTF8_STRING" } },
        // 64 chunks of 64 KB, each sent at once.
        { "endless", "CLIPBOARD", CTRL_V, 0, 5000, { "UTF8_STRING" } },
    };
    OpenAndType("kept");
    for(const HostileCase& c : cases) {
        std::string name = std::string(c.mode) + " owner, " + GestureName(c.gesture);
        PeerProcess owner;
        ASSERT_TRUE(StartSelectionPeer(owner, c.mode, c.selection)) << name;
        uint32 start = MonotonicMs();
        Paste(c.gesture);
        TypeText("x");
        bool answered = PumpUntil([&] { return Text() == "keptx"; }, 4 * c.held_at_most_ms);
        uint32 took = MonotonicMs() - start;
        EXPECT_TRUE(answered) << name << ": the field holds \"" << Text() << "\"";
        EXPECT_GE(took, (uint32)c.held_at_least_ms) << name;
        // The keys' way through the server and the loop, and the sleeps a loaded machine
        // stretches, may take as long again as the limits allow; a hold longer than that was
        // not ended by them.
        EXPECT_LT(took, 2 * (uint32)c.held_at_most_ms) << name;
        std::cout << "[ PASTE    ] " << name << ": the next key was taken after " << took << " ms" << std::endl;
        // Key releases and the like must not ask the owner again.
        PumpFor(300);
        EXPECT_EQ(Requests(owner), c.requests) << name;
        TypeKey(XK_BackSpace);
        ASSERT_TRUE(PumpUntil([&] { return Text() == "kept"; })) << name;
    }
}

// A paste asks the owner for the text outright, one round trip through it per paste; only a
// refusal, or an answer of another type, makes it ask what the owner offers, and then for a
// text format listed. A paste key that brings no text is passed on to the window.
TEST_F(EditPasteTest, APasteAsksTheOwnerForItsTextOnce)
{
    struct AskCase {
        const char* mode;
        const char* selection;
        Gesture gesture;
        const char* pasted;
        std::vector<std::string> requests;
    };
    const AskCase cases[] = {
        { "prompt", "CLIPBOARD", CTRL_V, "slow", { "UTF8_STRING" } },
        { "prompt", "CLIPBOARD", SHIFT_INSERT, "slow", { "UTF8_STRING" } },
        { "prompt", "PRIMARY", MIDDLE_CLICK, "slow", { "UTF8_STRING" } },
        { "incr:65536:4096", "CLIPBOARD", CTRL_V, nullptr, { "UTF8_STRING" } },
        { "refuse-utf8", "CLIPBOARD", CTRL_V, "caf\xc3\xa9", { "UTF8_STRING", "TARGETS", "STRING" } },
        { "string-only", "CLIPBOARD", CTRL_V, "caf\xc3\xa9", { "UTF8_STRING", "TARGETS", "STRING" } },
        { "image-only", "CLIPBOARD", CTRL_V, "", { "UTF8_STRING", "TARGETS" } },
        // An answer of another type is the text asked for only when the owner lists it.
        { "loose-type", "CLIPBOARD", CTRL_V, "slow", { "UTF8_STRING", "TARGETS" } },
    };
    OpenAndType("a");
    for(const AskCase& c : cases) {
        std::string name = std::string(c.mode) + " owner, " + GestureName(c.gesture);
        form.field.SetText(WString("a"));
        form.field.SetSelection(1, 1);
        form.passed_pastes = 0;
        PeerProcess owner;
        ASSERT_TRUE(StartSelectionPeer(owner, c.mode, c.selection)) << name;
        Paste(c.gesture);
        TypeText("x");
        std::string want = "a" + (c.pasted ? std::string(c.pasted) : LargeText(65536)) + "x";
        EXPECT_TRUE(PumpUntil([&] { return Text() == want; }, 20000))
            << name << ": the field holds " << Text().size() << " bytes";
        PumpFor(300);
        EXPECT_EQ(Requests(owner), c.requests) << name;
        EXPECT_EQ(form.passed_pastes, c.gesture == CTRL_V && c.pasted && !*c.pasted ? 1 : 0)
            << name << ": a paste key that brings no text is the window's";
    }
}

// The context menu's Paste entry, clicked as a user does: enabled while the owner offers text,
// however late it answers, it pastes the text; greyed when the owner offers none. Showing the
// menu asks only what the owner offers, not for a text that may never be pasted.
TEST_F(EditPasteTest, TheContextMenusPasteEntryPastesFromAnOwnerThatAnswers)
{
    struct MenuCase {
        const char* mode;
        bool enabled;
        const char* pasted;
        std::vector<std::string> requests;
    };
    const MenuCase cases[] = {
        { "prompt", true, "slow", { "TARGETS", "UTF8_STRING" } },
        { "quarter-late", true, "slow", { "TARGETS", "UTF8_STRING" } },
        { "image-only", false, "", { "TARGETS" } },
    };
    MenuBar* menu = nullptr;
    form.field.SetMenuBuilder(Lambda<Bar&>([&](Bar& b) {
        menu = dynamic_cast<MenuBar*>(&b);
        form.field.StandardMenu(b);
    }));
    OpenAndType("a");
    for(const MenuCase& c : cases) {
        SCOPED_TRACE(c.mode);
        form.field.SetText(WString("a"));
        form.field.SetSelection(1, 1);
        PeerProcess owner;
        ASSERT_TRUE(StartSelectionPeer(owner, c.mode));
        menu = nullptr;
        int entry = -1;
        bool enabled = false;
        MenuScript script;
        script.on_timeout = [] { TypeKey(XK_Escape); };
        script.Then([&] { return menu && menu->IsOpen(); })
            .Do([&] {
                for(int i = 0; i < menu->GetItemCount(); i++)
                    if(menu->GetItem(i).GetText() == "Paste")
                        entry = i;
                enabled = entry >= 0 && menu->GetItem(entry).IsItemEnabled();
                if(enabled)
                    Click(DefaultRootWindow(display), menu->GetItem(entry).GetRectOnScreen().CenterPoint());
                else
                    TypeKey(XK_Escape);
            })
            .Then([] { return GetHostState().popup_grab_count == 0; });
        script.Start();
        Click(window->GetWindow(), Point(200, 20), 3);
        ASSERT_TRUE(PumpUntil([&] { return script.Finished() || script.TimedOut(); }, 20000));
        EXPECT_FALSE(script.TimedOut()) << "stopped at step " << script.StepReached();
        ASSERT_GE(entry, 0) << "the menu has a Paste entry";
        EXPECT_EQ(enabled, c.enabled);
        std::string want = std::string("a") + c.pasted;
        EXPECT_TRUE(PumpUntil([&] { return Text() == want; }, 10000)) << Text();
        PumpFor(300);
        EXPECT_EQ(Text(), want);
        EXPECT_EQ(Requests(owner), c.requests);
    }
}

// A held Ctrl+V, or a typing tool's burst of 38, while a hung program owns the clipboard: the
// program waits for that owner once, not on every paste, so a window manager's pings are
// answered at once after that wait, and the key typed after the burst arrives. An owner that
// answers, taking the clipboard over, is asked afresh.
TEST_F(EditPasteTest, ABurstOfPastesWaitsForASilentOwnerOnce)
{
    PasteWindow w;
    w.OpenWithOwner(nullptr);
    ASSERT_TRUE(w.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    auto text = [&] { return std::string(EncodeUtf8(w.field.GetText()).Begin()); };
    TypeText("kept");
    ASSERT_TRUE(PumpUntil([&] { return text() == "kept"; }));
    PeerProcess silent;
    ASSERT_TRUE(StartSelectionPeer(silent, "silent"));
    PingWatch ping(GetHostWindow(w));
    ::Display* d = display;
    KeyCode ctrl = XKeysymToKeycode(d, XK_Control_L), v = XKeysymToKeycode(d, XK_v), x = XKeysymToKeycode(d, XK_x);
    uint32 start = MonotonicMs();
    XTestFakeKeyEvent(d, ctrl, true, 0);
    for(int i = 0; i < 38; i++) {
        XTestFakeKeyEvent(d, v, true, 0);
        XTestFakeKeyEvent(d, v, false, 0);
    }
    XTestFakeKeyEvent(d, ctrl, false, 0);
    XTestFakeKeyEvent(d, x, true, 0);
    XTestFakeKeyEvent(d, x, false, 0);
    XFlush(d);
    EXPECT_TRUE(PumpUntil([&] { return text() == "keptx"; }, 15000)) << text();
    uint32 took = MonotonicMs() - start;
    PumpFor(200);
    std::cout << "[ PASTE    ] 38 Ctrl+V against a silent owner, then a key: " << took << " ms, the longest ping "
              << ping.LongestMs() << " ms" << std::endl;
    EXPECT_LT(ping.LongestMs(), 500) << "a window manager's ping waits for one read at most";
    EXPECT_GT(ping.Answered(), 0);
    std::istringstream lines(silent.Output());
    int asked = 0;
    for(std::string line; std::getline(lines, line);)
        asked += line.rfind("request ", 0) == 0;
    EXPECT_EQ(asked, 1) << "the silent owner is asked once";
    PeerProcess next;
    ASSERT_TRUE(StartSelectionPeer(next, "refuse-utf8"));
    TypeKey(XK_v, { XK_Control_L });
    EXPECT_TRUE(PumpUntil([&] { return text() == "keptxcaf\xc3\xa9"; }, 5000)) << text();
}

// Owners that answer, if late: each paste from them arrives, in the order typed. An owner that
// answers at once is read as soon as it answers, so a burst of 38 keeps up with it. A read
// waits while the owner is at work, so an owner 0.12 s late on every request, or 0.3 s late
// with the first paste of a burst, loses none. A
// burst against an owner that never answers waits for it once: waiting on every paste would
// hold the key typed after them for half a minute.
TEST_F(EditPasteTest, PastesFromAnOwnerThatAnswersArrive)
{
    struct SlowOwnerCase {
        const char* mode;
        int pastes;
        bool burst;    // typed at once, as a typing tool does; else each once the one before arrived
        int pasted;    // all of them, or none
        int within_ms; // the pastes and the key typed after them, from the first key; 0: no limit
    };
    const SlowOwnerCase cases[] = {
        { "prompt", 38, true, 38, 0 },
        { "first-late", 38, true, 38, 0 },
        { "lagging", 3, false, 3, 0 },
        { "silent", 38, true, 0, 10000 },
    };
    OpenAndType("");
    for(const SlowOwnerCase& c : cases) {
        SCOPED_TRACE(c.mode);
        PeerProcess owner;
        ASSERT_TRUE(StartSelectionPeer(owner, c.mode));
        uint32 start = MonotonicMs();
        int n = PasteAndType(c.pastes, c.burst, 30000);
        uint32 took = MonotonicMs() - start;
        std::cout << "[ PASTE    ] " << c.mode << " owner: " << n << " of " << c.pastes << " pasted, the key after in "
                  << took << " ms" << std::endl;
        EXPECT_EQ(n, c.pasted);
        if(c.within_ms) {
            EXPECT_LT(took, (uint32)c.within_ms);
        }
    }
}

// A paste by INCR goes at the owner's pace, however many chunks it takes, and the program
// answers a window manager's pings meanwhile; an owner that ends in the middle pastes nothing,
// and the key typed after the paste arrives.
TEST_F(EditPasteTest, ALargePasteComesAtTheOwnersPaceWhileTheProgramAnswers)
{
    struct LargeCase {
        const char* mode;
        int bytes;
        bool whole; // else nothing
    };
    const LargeCase cases[] = {
        { "incr:1048576:4096", 1 << 20, true },
        { "incr:1048576:65536", 1 << 20, true },
        { "incr-dies:1048576:4096", 1 << 20, false },
    };
    PasteWindow w;
    w.OpenWithOwner(nullptr);
    ASSERT_TRUE(w.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    for(const LargeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        w.field.SetText(WString("a"));
        w.field.SetSelection(1, 1);
        PeerProcess owner;
        ASSERT_TRUE(StartSelectionPeer(owner, c.mode));
        PingWatch ping(GetHostWindow(w));
        uint32 start = MonotonicMs();
        TypeKey(XK_v, { XK_Control_L });
        TypeText("x");
        WString want = DecodeUtf8(String(("a" + (c.whole ? LargeText(c.bytes) : std::string()) + "x").c_str()));
        bool arrived = PumpUntil([&] { return w.field.GetLength() >= want.GetLength(); }, 60000);
        uint32 took = MonotonicMs() - start;
        PumpFor(100);
        std::cout << "[ PASTE    ] " << c.mode << ": the key after the paste in " << took << " ms, the longest ping "
                  << ping.LongestMs() << " ms" << std::endl;
        ASSERT_TRUE(arrived) << "the field holds " << w.field.GetLength() << " characters";
        EXPECT_TRUE(w.field.GetText() == want) << "the field holds " << w.field.GetLength() << " characters";
        // A program that waited for the whole transfer, or for the owner's end, without
        // answering keeps a ping seconds.
        EXPECT_LT(ping.LongestMs(), 2000);
        EXPECT_GT(ping.Answered(), 0);
    }
}

// The X server, this program and the owner on two processors, which a stress load at a higher
// priority keeps busy: every paste from an owner that answers still arrives, whole, in order
// while it comes within its hold.
TEST_F(EditPasteTest, PastesFromAnOwnerThatAnswersArriveOnAStarvedMachine)
{
    ASSERT_EQ(access("/usr/bin/stress-ng", X_OK), 0) << "stress-ng is missing: run tools/install-deps.sh";
    const struct {
        const char* mode;
        int pastes;
        bool burst;
    } cases[] = { { "prompt", 12, true }, { "quarter-late", 3, false } };
    OpenAndType("");
    StarvedCpus starved;
    ASSERT_TRUE(starved.Pin(getpid()));
    ASSERT_TRUE(starved.Pin(ServerPid()));
    for(const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Started before the load, which lasts only as long as the pastes: the other tests of
        // a parallel run share the machine.
        PeerProcess owner;
        // Started on the processors this test is pinned to, which the machine may keep busy.
        ASSERT_TRUE(StartSelectionPeer(owner, c.mode, "CLIPBOARD", 30000));
        ASSERT_TRUE(starved.Pin(owner.Pid()));
        ASSERT_TRUE(starved.Start());
        SleepMs(500);
        uint32 start = MonotonicMs();
        int n = PasteAndType(c.pastes, c.burst, 120000, true);
        std::cout << "[ PASTE    ] starved, " << c.mode << " owner: " << n << " of " << c.pastes
                  << " pasted, the key after in " << MonotonicMs() - start << " ms" << std::endl;
        EXPECT_EQ(n, c.pastes);
        starved.Stop();
    }
}

// A click given after keys acts after them, also while the keys wait for a silent owner's late
// answer to the paste among them: a Search pressed after Ctrl+V and a letter reads the letter.
TEST_F(EditPasteTest, AClickAfterAPasteFromASilentOwnerActsAfterTheKeysBeforeIt)
{
    struct SearchForm : Ctrl {
        EditField field;
        Button search;
        std::string seen;
        bool pressed = false;
        SearchForm()
        {
            AppendChild(field);
            AppendChild(search);
            field.SetRect(10, 10, 200, 24);
            field.SetEditable();
            search.SetRect(220, 10, 70, 24);
            search.SetAction(Lambda([this] {
                seen = EncodeUtf8(field.GetText()).Begin();
                pressed = true;
            }));
        }
    } f;
    OpenInput w(f, Rect(Point(40, 40), Size(300, 100)));
    ASSERT_TRUE(w.IsOpen());
    Click(w.GetWindow(), Point(15, 20));
    ASSERT_TRUE(PumpUntil([&] { return f.field.HasFocus(); }));
    PeerProcess silent;
    ASSERT_TRUE(StartSelectionPeer(silent, "silent"));
    TypeKey(XK_v, { XK_Control_L });
    TypeText("x");
    Click(w.GetWindow(), Point(250, 20));
    ASSERT_TRUE(PumpUntil([&] { return f.pressed; }, 5000));
    EXPECT_EQ(f.seen, "x") << "the click acted before the key typed ahead of it";
}

// The keyboard taken by another program (as a window manager gives it) after Ctrl+V and a letter,
// while the letter waits for a silent owner's late answer: the field loses the keyboard once,
// after the letter, as a click waits behind it. It lost it first, got it back with the letter,
// and lost it again.
TEST_F(EditPasteTest, AFocusChangeAfterAPasteFromASilentOwnerWaitsForTheKeysBeforeIt)
{
    // What the field was typed and when it lost ('-') or got ('+') the keyboard, in order.
    struct NotingField : EditField {
        std::string seen;
        bool ProcessKey(dword key, int count) override
        {
            if(key >= 'a' && key <= 'z')
                seen += char(key);
            return EditField::ProcessKey(key, count);
        }
        void FocusGained() override
        {
            seen += '+';
            EditField::FocusGained();
        }
        void FocusLost() override
        {
            seen += '-';
            EditField::FocusLost();
        }
    };
    struct FieldOnly : Ctrl {
        NotingField field;
        FieldOnly()
        {
            AppendChild(field);
            field.SetRect(10, 10, 200, 24);
            field.SetEditable();
        }
    } f;
    OpenInput w(f, Rect(Point(40, 40), Size(300, 100)));
    ASSERT_TRUE(w.IsOpen());
    Click(w.GetWindow(), Point(15, 20));
    ASSERT_TRUE(PumpUntil([&] { return f.field.HasFocus(); }));
    // Another program's window, which takes the keyboard.
    ::Display* other = XOpenDisplay(DisplayString(display));
    ASSERT_TRUE(other);
    Window o = XCreateSimpleWindow(other, DefaultRootWindow(other), 400, 400, 50, 50, 0, 0, 0);
    XSelectInput(other, o, StructureNotifyMask);
    XMapWindow(other, o);
    for(XEvent e; XWindowEvent(other, o, StructureNotifyMask, &e), e.type != MapNotify;) {}
    PeerProcess silent;
    ASSERT_TRUE(StartSelectionPeer(silent, "silent"));
    f.field.seen.clear();
    TypeKey(XK_v, { XK_Control_L });
    TypeText("x");
    XSync(display, false); // the keys reach the server before the focus change
    XSetInputFocus(other, o, RevertToParent, X_CURRENT_TIME);
    XSync(other, false);
    PumpUntil([&] { return !f.field.HasFocus() && f.field.seen.find('x') != std::string::npos; }, 5000);
    PumpFor(800); // the late answer's wait is over
    EXPECT_EQ(f.field.seen, "x-") << "the letter, then the keyboard lost once";
    XCloseDisplay(other);
}

// The user kills an owner that hung while a paste waited for it, and starts the program again,
// whose window gets the id the killed one had: its copy pastes. The hung owner's id was taken
// for it, and every paste from it dropped unasked.
TEST_F(EditPasteTest, AnOwnerStartedAgainAfterAHungOneWasKilledIsAsked)
{
    OpenAndType("");
    struct Case {
        const char* owner;
        Gesture gesture;
    } cases[] = { { "python3-xlib", CTRL_V }, { "python3-xlib", MIDDLE_CLICK }, { "GTK 2", CTRL_V } };
    for(const Case& c : cases) {
        SCOPED_TRACE(std::string(c.owner) + ", " + GestureName(c.gesture));
        const char* selection = c.gesture == MIDDLE_CLICK ? "PRIMARY" : "CLIPBOARD";
        Atom atom = XInternAtom(display, selection, false);
        bool gtk = c.owner[0] == 'G';
        form.field.SetText(WString());
        Window first;
        {
            // It hangs 1.5 s after it copied, and ends.
            PeerProcess hung;
            std::optional<GtkPeerRun> gtk_hung;
            std::string line;
            if(gtk) {
                gtk_hung.emplace("copy", std::vector<std::string>{ "hello", "1.5" });
                ASSERT_TRUE(gtk_hung->ReadLine(line) && line == "ready");
            }
            else
                ASSERT_TRUE(StartSelectionPeer(hung, "spin:1.5", selection));
            first = XGetSelectionOwner(display, atom);
            Paste(c.gesture);
            TypeText("x");
            ASSERT_TRUE(PumpUntil([&] { return Text() == "x"; }, 10000)) << Text();
            ASSERT_TRUE(gtk ? !gtk_hung->ReadLine(line, 10000) : WaitFor([&] { return !hung.IsRunning(); }));
        }
        PeerProcess again;
        std::optional<GtkPeerRun> gtk_again;
        if(gtk) {
            gtk_again.emplace("copy", std::vector<std::string>{ "hello" });
            std::string line;
            ASSERT_TRUE(gtk_again->ReadLine(line) && line == "ready");
        }
        else
            ASSERT_TRUE(StartSelectionPeer(again, "typed:UTF8_STRING", selection));
        EXPECT_EQ(XGetSelectionOwner(display, atom), first)
            << "the server gave the new owner another window id: the case is not met";
        Paste(c.gesture);
        EXPECT_TRUE(PumpUntil([&] { return Text() == "xhello"; }, 5000)) << Text();
    }
}

// Opens a window, has owner (started in mode) hold the clipboard, types Ctrl+V and "x", and has a
// window manager on a connection of its own ask the window to close: the field's text when the
// close acted; none when it did not within limit_ms, or the set-up failed (a test failure).
std::optional<std::string> CloseAfterPasteFrom(PeerProcess& owner, const char* mode, int limit_ms)
{
    PasteWindow w;
    std::optional<std::string> at_close;
    w.CloseAction() = Lambda([&] { at_close = EncodeUtf8(w.field.GetText()).Begin(); });
    w.OpenWithOwner(nullptr);
    w.field.SetFocus();
    ::Display* manager = XOpenDisplay(DisplayString(display));
    // A loaded machine's pace for the focus and the owner's start.
    bool ready = w.IsOpen() && PumpUntil([&] { return w.field.HasFocus(); }, 10000) && manager &&
                 StartSelectionPeer(owner, mode, "CLIPBOARD", 30000);
    EXPECT_TRUE(ready) << "the window (" << w.IsOpen() << "), its focus (" << w.field.HasFocus()
                       << "), the manager's connection and the owner (" << owner.Pid() << ")";
    if(ready) {
        TypeKey(XK_v, { XK_Control_L });
        TypeText("x");
        XSync(display, false); // the keys reach the server before the request
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = GetHostWindow(w);
        e.xclient.message_type = XInternAtom(manager, "WM_PROTOCOLS", false);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(manager, "WM_DELETE_WINDOW", false));
        XSendEvent(manager, e.xclient.window, false, 0, &e);
        XSync(manager, false);
        PumpUntil([&] { return at_close.has_value(); }, limit_ms);
    }
    if(manager)
        XCloseDisplay(manager);
    return at_close;
}

// A window manager's close request made after Ctrl+V and a letter, while the letter waits for a
// silent owner's late answer: the window closes after the letter, as a click acts after it. The
// close acted first and the window's last text lacked the letter.
TEST_F(EditPasteTest, ACloseAfterAPasteFromASilentOwnerActsAfterTheKeysBeforeIt)
{
    PeerProcess silent;
    EXPECT_EQ(CloseAfterPasteFrom(silent, "silent", 5000).value_or("(not closed)"), "x")
        << "the close acted before the letter typed ahead of it";
}

// An owner busy in a job, hung, or trickling its transfer: the keys typed after the paste go on
// within a moment, and the program's timers run meanwhile; a paste that comes later arrives
// whole where the caret is then. The keys waited for the whole paste (30 s for a hung owner).
TEST_F(EditPasteTest, KeysTypedAfterAPasteFromABusyOwnerGoOnAndThePasteComesLater)
{
    OpenAndType("");
    struct Case {
        const char* mode;
        const char* selection;
        Gesture gesture;
        const char* pasted; // the field's text at the end
    } cases[] = {
        { "busy:6", "CLIPBOARD", CTRL_V, "abchello" },
        { "busy:6", "PRIMARY", MIDDLE_CLICK, "abchello" },
        { "spin", "CLIPBOARD", CTRL_V, "abc" },
        { "spin", "PRIMARY", MIDDLE_CLICK, "abc" },
        // Five bytes, one each 1.2 s.
        { "incr:5:1:1.2", "CLIPBOARD", CTRL_V, "abczzzzz" },
    };
    int ticks = 0;
    ScheduleTimer(-50, Lambda([&] { ticks++; }), &ticks);
    for(const Case& c : cases) {
        std::string name = std::string(c.mode) + ", " + GestureName(c.gesture);
        SCOPED_TRACE(name);
        form.field.SetText(WString());
        PeerProcess owner;
        ASSERT_TRUE(StartSelectionPeer(owner, c.mode, c.selection));
        Paste(c.gesture);
        TypeText("abc");
        // The hold (two seconds at most by the clock) and the keys' way on a loaded machine, before
        // the owner answers; the fault held them as long as the owner kept busy.
        ASSERT_TRUE(PumpUntil([&] { return Text() == "abc"; }, 5000)) << Text();
        int before = ticks;
        bool answering = std::string(c.pasted) != "abc";
        if(answering) {
            EXPECT_EQ(owner.Output().find("answered"), std::string::npos) << "the case is not met";
        }
        PumpFor(500);
        EXPECT_GE(ticks - before, 3) << "the timers stood still";
        if(answering) {
            EXPECT_TRUE(PumpUntil([&] { return Text() == c.pasted; }, 15000)) << Text();
        }
        else
            PumpFor(1000);
        PumpFor(300);
        EXPECT_EQ(Text(), c.pasted);
    }
    CancelTimers(&ticks);
}

// A GTK 2 program copies and is then busy in a long job; Ctrl+V and "abc" typed into the field
// and, as the reference, into a GTK 2 entry of another program: "abc" shows in each before the
// owner wakes, the field's no later than the entry's by more than a loaded machine's delay, and
// the paste follows it once the owner answers. The field showed "abc" only once the owner woke.
TEST_F(EditPasteTest, KeysTypedAfterAPasteFromABusyGtkOwnerShowAsInAGtkEntry)
{
    const char* busy_seconds = "5";
    OtherProgram entry;
    ASSERT_TRUE(entry.ReadUntil([&] { return entry.window != 0; })) << "the GTK 2 entry is shown";
    OpenAndType("");
    // Gives program the keyboard (focus); a fresh owner copies "hello" and is busy from its
    // "ready" on; Ctrl+V, "abc". The time from Ctrl+V to "abc" shown (shown waits for a text at
    // most the limit given), checked to come while the owner is busy; then the paste once it
    // answers, the owner living until then.
    auto abc_while_busy = [&](const char* program, const std::function<void()>& focus,
                              const std::function<bool(const char*, int)>& shown) {
        SCOPED_TRACE(program);
        focus();
        GtkPeerRun owner("busy", { "hello", busy_seconds });
        std::string line;
        EXPECT_TRUE(owner.ReadLine(line) && line == "ready") << "the owner copied";
        uint32 start = MonotonicMs();
        TypeKey(XK_v, { XK_Control_L });
        TypeText("abc");
        EXPECT_TRUE(shown("abc", 1000 * std::atoi(busy_seconds) + 1000));
        int took = int(MonotonicMs() - start);
        bool woke = owner.ReadLine(line, 1);
        EXPECT_FALSE(woke) << "\"abc\" showed only once the owner woke";
        std::cout << "[ PASTE    ] " << program << ": \"abc\" after Ctrl+V from a busy owner in " << took << " ms"
                  << std::endl;
        EXPECT_TRUE(woke || (owner.ReadLine(line, 30000) && line == "awake")) << "the owner's job ended";
        EXPECT_TRUE(shown("abchello", 15000));
        return took;
    };
    int qor_ms = abc_while_busy(
        "this program", [&] { Click(window->GetWindow(), Point(15, 20)); },
        [&](const char* text, int limit_ms) {
            bool shown = PumpUntil([&] { return Text() == text; }, limit_ms);
            EXPECT_EQ(Text(), text);
            return shown;
        });
    int gtk_ms = abc_while_busy(
        "GTK 2 entry",
        [&] {
            XSetInputFocus(display, entry.window, RevertToParent, X_CURRENT_TIME);
            XSync(display, false);
            EXPECT_TRUE(entry.ReadUntilFocus(true)) << "the GTK 2 entry has the keyboard";
        },
        [&](const char* text, int limit_ms) {
            bool shown = entry.ReadUntil([&] { return entry.text == text; }, limit_ms);
            EXPECT_EQ(entry.text, text);
            return shown;
        });
    // The field's keys wait out the paste's hold, which a starved machine stretches to twice its
    // length by the clock; the entry's go on at once. Both take the machine's way for the keys.
    const int hold_ms = GetSelectionLimits().hold_ms;
    EXPECT_LE(qor_ms, gtk_ms + 2 * hold_ms + 500) << "GTK 2's entry showed \"abc\" after " << gtk_ms << " ms";
}

// An owner stopped (SIGSTOP) holds the keys typed after the paste half a second at most, as
// one asleep does; continued, its answer is pasted then.
TEST_F(EditPasteTest, AStoppedOwnerHoldsTheKeysBrieflyAndPastesWhenContinued)
{
    OpenAndType("");
    PeerProcess owner;
    ASSERT_TRUE(StartSelectionPeer(owner, "prompt"));
    ASSERT_EQ(kill(owner.Pid(), SIGSTOP), 0);
    uint32 start = MonotonicMs();
    Paste(CTRL_V);
    TypeText("x");
    ASSERT_TRUE(PumpUntil([&] { return Text() == "x"; }, 5000)) << Text();
    uint32 took = MonotonicMs() - start;
    std::cout << "[ PASTE    ] a stopped owner held the next key " << took << " ms" << std::endl;
    // Half a second of silence and the keys' way on a loaded machine.
    EXPECT_LT(took, 2000u);
    ASSERT_EQ(kill(owner.Pid(), SIGCONT), 0);
    EXPECT_TRUE(PumpUntil([&] { return Text() == "xslow"; }, 5000)) << Text();
}

// The window is closed, or its field destroyed, before a late paste's owner answers: nothing is
// pasted and the program goes on; a trickling transfer lets the window manager's close act.
TEST_F(EditPasteTest, APasteThatComesAfterItsWindowClosedIsDropped)
{
    for(bool destroyed : { false, true }) {
        SCOPED_TRACE(destroyed ? "destroyed" : "closed");
        std::optional<PasteWindow> w(std::in_place);
        w->OpenWithOwner(nullptr);
        ASSERT_TRUE(w->IsOpen());
        w->field.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return w->field.HasFocus(); }));
        PeerProcess owner;
        ASSERT_TRUE(StartSelectionPeer(owner, "busy:5"));
        TypeKey(XK_v, { XK_Control_L });
        TypeText("abc");
        // The hold and the keys' way on a loaded machine, before the owner answers.
        ASSERT_TRUE(PumpUntil([&] { return w->field.GetText() == WString("abc"); }, 4500));
        w->Close();
        if(destroyed)
            w.reset();
        ASSERT_TRUE(PumpUntil([&] { return owner.Output().find("answered") != std::string::npos; }, 10000));
        PumpFor(500);
        if(w) {
            EXPECT_EQ(std::string(EncodeUtf8(w->field.GetText()).Begin()), "abc");
        }
    }
    // Ten bytes, one each 0.6 s. The hold and the way on a loaded machine; the transfer takes six.
    PeerProcess trickling;
    EXPECT_EQ(CloseAfterPasteFrom(trickling, "incr:10:1:0.6", 4500).value_or("(not closed)"), "x");
    EXPECT_EQ(trickling.Output().find("answered"), std::string::npos) << "the case is not met";
}

} // namespace
