// Pasting into the edit field from large and from hostile clipboard owners on a real X
// server: a large text arrives whole and the program lives; an owner that never answers,
// one that stalls its INCR transfer and one that streams without end hold the window for a
// bounded time only, and what was typed before stays.
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/ping_watch.h"
#include "tests/widgets/gui/field_form.h"
#include "tests/x11/clip/peer_process.h"

#include "ctrl/clip/clipboard.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/clip/selection_internal.h"
#include "ctrl/x11/display/x11_properties_internal.h"
#include "widgets/button/button.h"
#include "foundation/charset.h"
#include "foundation/process.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

using namespace Qor;
using namespace QorTest;

using Form = FieldForm;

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

    Form form;
    std::optional<OpenInput> window;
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

TEST_F(EditPasteTest, LargeTextFromXclipArrivesWhole)
{
    OpenAndType("ab");
    TypeKey(XK_Left);
    for(int mb : { 5, 50 }) {
        std::string text = LargeText(mb << 20);
        PeerProcess xclip;
        ASSERT_TRUE(xclip.Start({ "/usr/bin/xclip", "-i", "-quiet", "-selection", "clipboard" }, text));
        ASSERT_TRUE(WaitForForeignOwner("CLIPBOARD"));
        // What the same transfer costs a plain reader on this machine now: load stretches the
        // paste as it stretches the reader, so the paste's limits are taken from the reader's
        // time. A paste slower than that by far more than a loaded machine's unevenness is cut
        // short, and fails.
        PeerProcess reader;
        uint32 read_start = MonotonicMs();
        ASSERT_TRUE(reader.Start({ "/usr/bin/xclip", "-o", "-selection", "clipboard" }));
        ASSERT_TRUE(reader.PumpUntilExit(180000)) << mb << " MB: xclip -o did not end";
        int reference = int(MonotonicMs() - read_start);
        ASSERT_EQ(reader.Output().size(), text.size()) << mb << " MB: what xclip -o read";
        const int slack = 4;
        SelectionLimits reads = GetSelectionLimits();
        reads.read_rounds = std::max(reads.read_rounds, slack * reference / reads.round_ms);
        PropertyReadLimits transfers = GetPropertyReadLimits();
        transfers.total_ms = std::max(transfers.total_ms, slack * reference);
        ReadLimitsScope limits(reads, transfers);
        WString want = DecodeUtf8(String(("a" + text + "b").c_str()));
        uint32 start = MonotonicMs();
        Paste(CTRL_V);
        bool arrived = PumpUntil([&] { return form.field.GetLength() == want.GetLength(); }, 180000);
        uint32 took = MonotonicMs() - start;
        std::cout << "[ PASTE    ] " << mb << " MB read by xclip -o in " << reference << " ms, the transfer allowed "
                  << transfers.total_ms << " ms" << std::endl;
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
    // Each conversion of a paste waits its own answer rounds, and none follows one that went
    // unanswered; a transfer announced by INCR waits so long for each chunk and so long in all. Few long rounds and
    // polls, so that a loaded machine stretches few sleeps, and waits that a slow peer's answers fit in.
    SelectionLimits reads;
    reads.read_rounds = 30;
    reads.round_ms = 100;
    PropertyReadLimits transfers;
    transfers.chunk_wait_ms = 2000;
    transfers.poll_ms = 100;
    transfers.total_ms = 4000;
    ReadLimitsScope limits(reads, transfers);
    const int answer_waits = reads.read_rounds * reads.round_ms;
    const HostileCase cases[] = {
        { "silent", "CLIPBOARD", CTRL_V, answer_waits, answer_waits, { "TARGETS" } },
        { "silent", "CLIPBOARD", SHIFT_INSERT, answer_waits, answer_waits, { "TARGETS" } },
        { "silent", "PRIMARY", MIDDLE_CLICK, answer_waits, answer_waits, { "TARGETS" } },
        { "stall",
          "CLIPBOARD",
          CTRL_V,
          transfers.chunk_wait_ms,
          answer_waits + transfers.chunk_wait_ms,
          { "TARGETS", "UTF8_STRING" } },
        // It may end sooner, at the size cap.
        { "endless", "CLIPBOARD", CTRL_V, 0, answer_waits + transfers.total_ms, { "TARGETS", "UTF8_STRING" } },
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
        std::vector<std::string> asked;
        std::istringstream lines(owner.Output());
        for(std::string line; std::getline(lines, line);)
            if(line.rfind("request ", 0) == 0)
                asked.push_back(line.substr(8));
        EXPECT_EQ(asked, c.requests) << name;
        TypeKey(XK_BackSpace);
        ASSERT_TRUE(PumpUntil([&] { return Text() == "kept"; })) << name;
    }
}

// A held Ctrl+V, or a typing tool's burst of 38, while a hung program owns the clipboard: the
// program waits for that owner once, not on every paste, so a window manager's pings are
// answered at once after that wait, and the key typed after the burst arrives. An owner that
// answers, taking the clipboard over, is asked afresh.
TEST_F(EditPasteTest, ABurstOfPastesWaitsForASilentOwnerOnce)
{
    // A window of its own, which a window manager pings.
    struct PasteWindow : TopWindow {
        EditField field;
        PasteWindow()
        {
            field.StretchHorizontal(10, 10).PlaceTop(10, 24);
            AppendChild(field);
            SetRect(Rect(40, 40, 340, 140));
        }
    } w;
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

// Owners that answer, if late: each paste from them arrives, in the order typed, and only the
// one whose answer missed its read's bound is lost. An owner that answers at once is read as
// soon as it answers, so a burst of 38 keeps up with it. A paste reads the owner's targets and then
// its text, and each read waits its own bound (20 rounds of 10 ms), so an owner 0.12 s late on
// every request is late on neither read. An owner busy 0.3 s with the first paste of a burst
// answers the others at once: the keys typed after that paste wait for its late answer, while
// the program runs on, and not longer than a moment past the read's bound, so a burst against
// an owner that never answers is still over within half a second.
TEST_F(EditPasteTest, PastesFromAnOwnerThatAnswersArrive)
{
    struct SlowOwnerCase {
        const char* mode;
        int pastes;
        bool burst;    // typed at once, as a typing tool does; else each once the one before arrived
        int at_least;  // pasted
        int within_ms; // the pastes and the key typed after them, from the first key; 0: no limit
    };
    const SlowOwnerCase cases[] = {
        { "prompt", 38, true, 38, 600 },
        { "first-late", 38, true, 37, 0 },
        { "lagging", 3, false, 3, 0 },
        { "silent", 38, true, 0, 500 },
    };
    OpenAndType("");
    ::Display* d = display;
    KeyCode ctrl = XKeysymToKeycode(d, XK_Control_L), v = XKeysymToKeycode(d, XK_v), x = XKeysymToKeycode(d, XK_x);
    auto pasted = [&] {
        std::string t = Text();
        int n = 0;
        for(size_t at = t.find("slow"); at != std::string::npos; at = t.find("slow", at + 4))
            n++;
        return n;
    };
    for(const SlowOwnerCase& c : cases) {
        SCOPED_TRACE(c.mode);
        form.field.SetText(WString());
        PeerProcess owner;
        ASSERT_TRUE(StartSelectionPeer(owner, c.mode));
        uint32 start = MonotonicMs();
        if(c.burst) {
            XTestFakeKeyEvent(d, ctrl, true, 0);
            for(int i = 0; i < c.pastes; i++) {
                XTestFakeKeyEvent(d, v, true, 0);
                XTestFakeKeyEvent(d, v, false, 0);
            }
            XTestFakeKeyEvent(d, ctrl, false, 0);
            XTestFakeKeyEvent(d, x, true, 0);
            XTestFakeKeyEvent(d, x, false, 0);
            XFlush(d);
        }
        else {
            for(int i = 0; i < c.pastes; i++) {
                Paste(CTRL_V);
                PumpUntil([&] { return pasted() > i; }, 2000);
            }
            TypeText("x");
        }
        ASSERT_TRUE(PumpUntil([&] { return !Text().empty() && Text().back() == 'x'; }, 15000)) << Text();
        uint32 took = MonotonicMs() - start;
        int n = pasted();
        std::cout << "[ PASTE    ] " << c.mode << " owner: " << n << " of " << c.pastes << " pasted, the key after in "
                  << took << " ms" << std::endl;
        EXPECT_GE(n, c.at_least);
        std::string want;
        for(int i = 0; i < n; i++)
            want += "slow";
        EXPECT_EQ(Text(), want + "x") << "the key typed after the pastes comes after them";
        if(c.within_ms) {
            EXPECT_LT(took, (uint32)c.within_ms);
        }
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

} // namespace
