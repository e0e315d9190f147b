// Dialogs typed ahead through an input method server on a starved machine: a window whose
// Ctrl+D opens a one-line text dialog (Return is OK), and a typing tool that types Ctrl+D, a, b,
// c, Return thirty times at 10 ms a key. Every dialog opens and reads "abc", in order, and no key
// reaches the main window's field, with fcitx5 and ibus, while the X server, the input method
// server and the program share two CPUs with stress-ng's workers. Through ibus's Hangul engine,
// the letters typed into a dialog as it takes the keyboard compose there while the keys typed into
// its owner are still at the server.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/queued_input.h"
#include "tests/support/x11/starved_machine.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/widgets/gui/input_method_field.h"

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/loop/event_loop.h"
#include "ctrl/timer/timer.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "foundation/callback_action.h"
#include "widgets/button/button.h"
#include "widgets/edit/edit_field.h"
#include "widgets/menu/menu_bar.h"

#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

std::string Text(const EditField& f) { return String(f.GetText()).Begin(); }

struct LineDialog : TopWindow {
    EditField line;
    Button ok;

    LineDialog()
    {
        SetTitle("Line");
        line.StretchHorizontal(8, 8).PlaceTop(8, 24);
        AppendChild(line);
        ok.SetLabel("OK");
        ok.MakeOk().PlaceRight(8, 80).PlaceBottom(8, 28);
        SetValidateBreakAction(ok, IDOK);
        AppendChild(ok);
        SetRect(0, 0, 300, 80);
    }
};

struct LinesWindow : TopWindow {
    MenuBar menu;
    EditField field;
    std::vector<std::string> lines;          // each dialog's text as it closed, in order
    std::vector<int> answers;                // and how it was closed
    std::function<void(LineDialog&)> opened; // called as each dialog opens

    LinesWindow()
    {
        SetTitle("Lines");
        AddFrame(menu);
        menu.AddSubMenu(Lambda<Bar&>([this](Bar& b) {
                b.AddItem(Lambda([this] { AskLine(); })).Text("&Line").Key(K_CTRL | K_D);
                b.AddItem(Lambda([this] { AskLine(); })).Text("Line &again").Key(K_F5);
            }))
            .Text("&Edit");
        field.StretchHorizontal(8, 8).PlaceTop(8, 24);
        AppendChild(field);
    }
    void AskLine()
    {
        LineDialog d;
        if(opened)
            opened(d);
        answers.push_back(d.RunThenClose());
        lines.push_back(Text(d.line));
    }
};

bool IsDialogOpen()
{
    for(Ctrl* c : GetTopCtrls())
        if(dynamic_cast<LineDialog*>(c))
            return true;
    return false;
}

// A dialog left open by a lost Return would hold its loop: once the wait gives up, every
// dialog's loop is ended (the id only names the timers).
void EndDialogs(int* id)
{
    if(Ctrl* dialog = LoopCtrl(); dynamic_cast<LineDialog*>(dialog))
        dialog->EndLoop(IDCANCEL);
    ScheduleTimer(100, MakeCallbackArg(&EndDialogs, id), id);
}

constexpr int DIALOGS = 30;
// A typing tool's pace.
constexpr int KEY_PAUSE_MS = 10;

class TypedAheadDialogsThroughInputMethod : public PrivateDisplayTest,
                                            public ::testing::WithParamInterface<IbusRun::Server> {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

// Thirty rounds typed at once, pause_ms a key, until the typing ended and every dialog came or
// nothing happened for 5 s after it; a dialog still open then is ended. True when that came
// within the limit, slack_ms past the typing's own time. With starve_while_typing the starving
// ends with the typing: the program then meets its whole backlog at once, however busy the
// machine is besides.
bool TypeAhead(LinesWindow& w, const Burst& keys, int pause_ms, StarvedMachine* starved, int slack_ms = 60000,
               bool starve_while_typing = false)
{
    w.lines.clear();
    w.field.SetText(WString());
    uint32 start = MonotonicMs();
    Typist typist(keys, pause_ms);
    if(starved)
        starved->Spare(typist.GetPid());
    int give_up = 0;
    int limit_ms = int(keys.size()) * pause_ms + slack_ms;
    ScheduleTimer(limit_ms, MakeCallbackArg(&EndDialogs, &give_up), &give_up);
    size_t seen = 0;
    uint32 last_change = MonotonicMs();
    bool finished = PumpUntil(
        [&] {
            if(starve_while_typing && typist.Done())
                starved->Stop();
            if(w.lines.size() != seen || IsDialogOpen() || !typist.Done()) {
                seen = w.lines.size();
                last_change = MonotonicMs();
            }
            return typist.Done() && (w.lines.size() >= size_t(DIALOGS) || MonotonicMs() - last_change > 5000);
        },
        limit_ms + 10000);
    CancelTimers(&give_up);
    if(IsDialogOpen()) {
        EndDialogs(&give_up);
        PumpUntil([] { return !IsDialogOpen(); }, 5000);
        CancelTimers(&give_up);
    }
    PumpFor(300);
    std::printf("%d dialogs in %.1f s at %d ms a key, main field \"%s\"%s\n", int(w.lines.size()),
                (MonotonicMs() - start) / 1000.0, pause_ms, Text(w.field).c_str(),
                starved ? (", " + starved->Describe()).c_str() : "");
    return finished && typist.Done();
}

// Ctrl+D, a, b, c, Return thirty times at a typing tool's pace; the window's lines and field are
// checked once the typing ended and nothing happened for a while.
void TypeDialogs(LinesWindow& w, StarvedMachine* starved)
{
    Burst keys;
    for(int i = 0; i < DIALOGS; i++) {
        keys.insert(keys.end(), { KeyDown(XK_Control_L), KeyDown(XK_d), KeyUp(XK_d), KeyUp(XK_Control_L) });
        for(KeySym k : { XK_a, XK_b, XK_c, XK_Return })
            keys.insert(keys.end(), { KeyDown(k), KeyUp(k) });
    }
    EXPECT_TRUE(TypeAhead(w, keys, KEY_PAUSE_MS, starved)) << "the typing ended and the dialogs came within the limit";
    EXPECT_EQ(w.lines, std::vector<std::string>(DIALOGS, "abc")) << "every dialog, in order, with its keys";
    EXPECT_EQ(Text(w.field), "") << "keys typed for a dialog reached the window behind it";
    EXPECT_EQ(XInputFocus(), GetHostWindow(w)) << "the window has the keyboard again";
}

// The window opens with the keyboard, as a window manager gives it, its field focused; the pointer
// is away from it.
bool OpenWithKeyboard(LinesWindow& w)
{
    w.SetRect(Rect(100, 100, 400, 200));
    w.OpenWithOwner(nullptr);
    if(!w.IsOpen())
        return false;
    XSetInputFocus(display, GetHostWindow(w), RevertToParent, X_CURRENT_TIME);
    MovePointer(root, Point(1000, 740));
    w.field.SetFocus();
    return PumpUntil([&] { return XInputFocus() == GetHostWindow(w) && w.field.HasFocus(); }, 5000);
}

TEST_P(TypedAheadDialogsThroughInputMethod, EveryDialogTypedAheadOnAStarvedMachineReadsItsKeys)
{
    HangGuard guard("dialogs typed ahead through an input method", 300);
    IbusRun server(GetParam(), IbusRun::ENGINE_US);
    ASSERT_TRUE(server.IsRunning());
    server.UseInThisProcess();
    LinesWindow w;
    ASSERT_TRUE(OpenWithKeyboard(w));
    {
        SCOPED_TRACE("the machine not starved");
        TypeDialogs(w, nullptr);
    }
    WindowMapEntry* e = GetWindowMapEntry(w);
    ASSERT_TRUE(e && e->xic && UsesInputMethodServer()) << "the keys go through the server";
    StarvedMachine starved(PrivateDisplayServer(), server);
    ASSERT_TRUE(starved.IsStarving()) << starved.Describe();
    for(int run = 0; run < 3; run++) {
        SCOPED_TRACE("starved, run " + std::to_string(run + 1));
        TypeDialogs(w, &starved);
    }
    w.Close();
}

// F5, a, b, c, Return thirty times at a typing tool's pace, with stress-ng's workers in a
// scheduling group of high weight while the keys are typed: the program falls the whole burst
// behind the keys. The keys typed into a dialog that closed meanwhile wait behind the keys held
// at the server, and fcitx5 hands keys back with serials of its own making; neither may make the
// program forget where the keyboard went as that dialog closed, or its keys, the next F5 among
// them, are dropped. Each F5 opens its dialog and no key reaches the window behind.
TEST_F(TypedAheadDialogsThroughInputMethod, EveryDialogOpensWithTheWorkersWeightedHigh)
{
    HangGuard guard("dialogs typed ahead through fcitx5 behind a weighted group", 450);
    IbusRun server(IbusRun::FCITX5, IbusRun::ENGINE_US);
    ASSERT_TRUE(server.IsRunning());
    server.UseInThisProcess();
    LinesWindow w;
    ASSERT_TRUE(OpenWithKeyboard(w));
    WindowMapEntry* e = GetWindowMapEntry(w);
    ASSERT_TRUE(e && e->xic && UsesInputMethodServer()) << "the keys go through the server";
    Burst keys;
    for(int i = 0; i < DIALOGS; i++)
        for(KeySym k : { XK_F5, XK_a, XK_b, XK_c, XK_Return })
            keys.insert(keys.end(), { KeyDown(k), KeyUp(k) });
    for(int run = 0; run < 2; run++) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        StarvedMachine starved(PrivateDisplayServer(), server, 8, StarvedMachine::Weight::HIGH);
        ASSERT_TRUE(starved.IsStarving()) << starved.Describe();
        // The time the backlog takes is the server's pace, not the fault: the limit only tells a hang. Past it
        // the dialogs are ended as they open and the keys typed for them reach the window, which tells nothing
        // more, and a second run would meet what is left of this one's typing.
        ASSERT_TRUE(TypeAhead(w, keys, KEY_PAUSE_MS, &starved, 150000, true))
            << "the typing ended and the dialogs came within the limit";
        EXPECT_EQ(int(w.lines.size()), DIALOGS) << "every F5 opened its dialog";
        EXPECT_EQ(Text(w.field), "") << "keys typed for a dialog reached the window behind it";
    }
    w.Close();
}

class DialogTypedIntoThroughHangul : public TypedAheadDialogsThroughInputMethod {};

// ibus's engine slowed behind its front end holds the keys typed into the window a while after
// its dialog has the keyboard: the letters then typed into the dialog at a typing tool's pace wait
// behind them, and are composed once they go on, the first one too ("gks" is one syllable).
TEST_F(DialogTypedIntoThroughHangul, TheFirstLettersWaitBehindTheOwnersKeysAndAreComposed)
{
    HangGuard guard("a dialog typed into while its owner's keys are at the server", 180);
    IbusRun server(IbusRun::IBUS, IbusRun::ENGINE_HANGUL);
    ASSERT_TRUE(server.IsRunning());
    server.UseInThisProcess();
    LinesWindow w;
    ASSERT_TRUE(OpenWithKeyboard(w));
    ASSERT_TRUE(server.SlowDaemon(300));
    // From the dialog's loop: once it has the keyboard, the letters and Return come at once.
    std::unique_ptr<Typist> letters;
    int held = 0, poll = 0;
    std::function<void()> type_once_focused;
    LineDialog* dialog = nullptr;
    type_once_focused = [&] {
        if(!dialog)
            return;
        if(XInputFocus() != GetHostWindow(*dialog)) {
            ScheduleTimer(5, Lambda([&] { type_once_focused(); }), &poll);
            return;
        }
        held += InputMethodDetail::HoldsKeys();
        Burst keys;
        for(KeySym k : { XK_g, XK_k, XK_s, XK_Return })
            keys.insert(keys.end(), { KeyDown(k), KeyUp(k) });
        letters = std::make_unique<Typist>(keys, KEY_PAUSE_MS);
    };
    w.opened = [&](LineDialog& d) {
        dialog = &d;
        ScheduleTimer(1, Lambda([&] { type_once_focused(); }), &poll);
    };
    constexpr int ROUNDS = 3;
    for(int round = 0; round < ROUNDS; round++) {
        Typist open(Burst{ KeyDown(XK_Control_L), KeyDown(XK_d), KeyUp(XK_d), KeyUp(XK_Control_L) }, KEY_PAUSE_MS);
        int give_up = 0;
        ScheduleTimer(20000, MakeCallbackArg(&EndDialogs, &give_up), &give_up);
        EXPECT_TRUE(PumpUntil([&] { return w.lines.size() > size_t(round) && open.Done(); }, 25000));
        CancelTimers(&give_up);
        dialog = nullptr;
        PumpUntil([&] { return !IsDialogOpen() && letters && letters->Done() && !InputMethodDetail::HoldsKeys(); },
                  5000);
        PumpFor(300);
    }
    CancelTimers(&poll);
    server.SlowDaemon(0);
    EXPECT_EQ(held, ROUNDS) << "each dialog had the keyboard while the server held its owner's keys";
    EXPECT_EQ(w.lines, std::vector<std::string>(ROUNDS, "\xed\x95\x9c")) << "each dialog's letters composed there";
    EXPECT_EQ(Text(w.field), "") << "no key reached the window behind";
    w.Close();
}

// ibus's Korean engine passes F5 and Return on as keys made anew, stamped with no time: each is
// the hand-back of the key held, not a key of its own. F5, a click onto a button of the window and
// Return, typed at once: F5 opens the dialog, the click goes to the disabled window, and Return,
// typed before the dialog had the keyboard, closes it.
TEST_F(DialogTypedIntoThroughHangul, KeysTheEnginePassesOnKeepTheirPlace)
{
    HangGuard guard("keys passed on by a Korean engine", 120);
    IbusRun server(IbusRun::IBUS, IbusRun::ENGINE_HANGUL);
    ASSERT_TRUE(server.IsRunning());
    server.UseInThisProcess();
    LinesWindow w;
    Button button;
    int pushes = 0;
    button.SetLabel("Push");
    button.PlaceLeft(8, 80).PlaceTop(40, 28);
    button.SetAction(Lambda([&] { pushes++; }));
    w.AppendChild(button);
    ASSERT_TRUE(OpenWithKeyboard(w));
    Point on_button = button.GetRectOnScreen().CenterPoint();
    constexpr int ROUNDS = 3;
    for(int round = 0; round < ROUNDS; round++) {
        Typist typist(Burst{ KeyDown(XK_F5), KeyUp(XK_F5), MoveTo(root, on_button), ButtonDown(), ButtonUp(),
                             Pause(300), KeyDown(XK_Return), KeyUp(XK_Return) },
                      0);
        int give_up = 0;
        ScheduleTimer(20000, MakeCallbackArg(&EndDialogs, &give_up), &give_up);
        EXPECT_TRUE(PumpUntil([&] { return w.lines.size() > size_t(round) && typist.Done(); }, 25000));
        CancelTimers(&give_up);
        PumpFor(300);
        MovePointer(root, Point(1000, 740));
    }
    EXPECT_EQ(pushes, 0) << "a click typed after F5 pushed the button before F5 opened the dialog";
    EXPECT_EQ(w.lines, std::vector<std::string>(ROUNDS, "")) << "each F5 opened its dialog";
    EXPECT_EQ(w.answers, std::vector<int>(ROUNDS, IDOK)) << "each Return closed its dialog";
    w.Close();
}

// A Korean engine on: F5 then g, k, s, Return thirty times, at 0.1 s a key and at a typing tool's
// pace. F5 is no letter to the engine but goes through it as the letters do; each F5 opens its
// dialog and each dialog reads its syllable, nothing in the main window. A line may come as the
// Latin letters typed (a server that passes a new context's first keys on), never half composed:
// letters typed before the dialog had the keyboard, into the window behind or into the dialog
// before it that closed, are the dialog's, as those typed into it are. At the typing tool's pace
// the keys after F5 reach the program before F5 is handed back, and those after Return before its
// dialog has closed (a line read 'gㅏㄴ' through ibus when the first went on without the server).
TEST_P(TypedAheadDialogsThroughInputMethod, EveryDialogTypedAheadThroughHangulReadsItsSyllable)
{
    HangGuard guard("dialogs typed ahead through a Korean engine", 300);
    IbusRun server(GetParam(), IbusRun::ENGINE_HANGUL);
    ASSERT_TRUE(server.IsRunning());
    server.UseInThisProcess();
    LinesWindow w;
    ASSERT_TRUE(OpenWithKeyboard(w));
    WindowMapEntry* e = GetWindowMapEntry(w);
    ASSERT_TRUE(e && e->xic && UsesInputMethodServer()) << "the keys go through the server";
    Burst keys;
    for(int i = 0; i < DIALOGS; i++)
        for(KeySym k : { XK_F5, XK_g, XK_k, XK_s, XK_Return })
            keys.insert(keys.end(), { KeyDown(k), KeyUp(k) });
    for(int pause_ms : { 100, KEY_PAUSE_MS }) {
        SCOPED_TRACE(std::to_string(pause_ms) + " ms a key");
        EXPECT_TRUE(TypeAhead(w, keys, pause_ms, nullptr)) << "the typing ended and the dialogs came within the limit";
        // Each line all composed or all the Latin letters typed (a server passing keys on), never a mix.
        for(const std::string& line : w.lines)
            EXPECT_TRUE(line == "\xed\x95\x9c" || line == "gks") << line << ": the keys typed, composed or not";
        EXPECT_EQ(int(w.lines.size()), DIALOGS) << "every F5 opened its dialog";
        EXPECT_EQ(Text(w.field), "") << "keys typed for a dialog reached the window behind it";
    }
    w.Close();
}

INSTANTIATE_TEST_SUITE_P(Servers, TypedAheadDialogsThroughInputMethod,
                         ::testing::Values(IbusRun::FCITX5, IbusRun::IBUS),
                         [](const ::testing::TestParamInfo<IbusRun::Server>& info) {
                             return std::string(IbusRun::MethodName(info.param));
                         });

} // namespace
