// Keys typed ahead into a prompt: a menu shortcut opens AskOkCancel and the key after it,
// read only once the prompt is up (sent in one burst, or typed while the program is busy),
// answers it as at a human pace; afterwards the keyboard is the main window's again. Without
// a window manager, and under openbox on a private server.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/private_server_run.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/widgets/gui/menu_and_field.h"
#include "tests/widgets/gui/prompt_script.h"

#include "ctrl/timer/timer.h"
#include "ctrl/window_ops/window_ops.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/topwindow/top_window.h"
#include "foundation/callback_action.h"
#include "foundation/process.h"
#include "widgets/menu/menu_bar.h"
#include "widgets/prompt/prompt.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

struct AskingWindow : MenuAndField<TopWindow> {
    std::vector<int> answers;
    int marks = 0;

    virtual void Marked() {}

    AskingWindow()
    {
        SetTitle("Main");
        bar.AddSubMenu(Lambda<Bar&>([this](Bar& b) {
               b.AddItem(Lambda([this] { answers.push_back(AskOkCancel("Go on ?")); })).Text("&Ask").Key(K_CTRL | K_L);
               b.AddItem(Lambda([this] {
                    marks++;
                    Marked();
                }))
                   .Text("&Mark")
                   .Key(K_F9);
           }))
            .Text("&File");
    }
};

Ctrl* OpenPrompt()
{
    for(Ctrl* c : GetTopCtrls())
        if(dynamic_cast<PromptDlgWnd__*>(c))
            return c;
    return nullptr;
}

bool IsPromptOpen() { return OpenPrompt(); }

// Ctrl+L and the answering key, typed ahead in each way: the prompt takes the answer, and
// then the main window takes the keys, with the X focus on it.
void CheckTypedAheadAnswers(AskingWindow& w)
{
    struct Case {
        KeySym key;
        int answer;
    } cases[] = { { XK_Return, 1 }, { XK_Escape, 0 } };
    for(Typing how : { Typing::BURST, Typing::WHILE_BUSY })
        for(const Case& c : cases) {
            SCOPED_TRACE(std::string(TypingName(how)) + ", " + XKeysymToString(c.key));
            w.answers.clear();
            w.field.keys.clear();
            Burst keys = { KeyDown(XK_Control_L), KeyDown(XK_l),  KeyUp(XK_l),
                           KeyUp(XK_Control_L),   KeyDown(c.key), KeyUp(c.key) };
            RunTypedAhead(w, keys, how, [&] { return !w.answers.empty() && !IsPromptOpen(); });
            EXPECT_EQ(w.answers, std::vector<int>{ c.answer });
            // The main window takes the next key without a click.
            EXPECT_TRUE(RunTypedAhead(w, { KeyDown(XK_Down), KeyUp(XK_Down) }, how, [&] { return w.HasKey(K_DOWN); }));
            EXPECT_TRUE(w.field.HasFocus());
            EXPECT_EQ(XInputFocus(), GetHostWindow(w));
        }
}

// Keys typed while the prompt has the X focus, the first answering it: the server gives them
// all to the prompt's window, which has closed by the time the rest are read. They reach the
// main window, where they would have gone at a human pace.
struct KeysAfterTheAnswer {
    Burst keys;
    Typing how;
    bool sent = false;
};

bool IsControlHeld()
{
    Window root_return, child;
    int rx, ry, x, y;
    unsigned mask = 0;
    XQueryPointer(display, root, &root_return, &child, &rx, &ry, &x, &y, &mask);
    return mask & ControlMask;
}

// Once the prompt has the X focus and the Ctrl that opened it is up.
void SendOnceThePromptHasTheFocus(KeysAfterTheAnswer* k)
{
    Ctrl* prompt = OpenPrompt();
    if(prompt && XInputFocus() == GetHostWindow(*prompt) && !IsControlHeld()) {
        k->sent = true;
        if(k->how == Typing::BURST)
            QueueBurst(k->keys, 200);
        else
            SendWhileBusy(k->keys);
        return;
    }
    ScheduleTimer(20, MakeCallbackArg(&SendOnceThePromptHasTheFocus, k), k);
}

void CheckKeysAfterTheAnswerReachTheMainWindow(AskingWindow& w)
{
    for(Typing how : { Typing::BURST, Typing::WHILE_BUSY }) {
        SCOPED_TRACE(TypingName(how));
        w.answers.clear();
        w.field.keys.clear();
        KeysAfterTheAnswer after{ { KeyDown(XK_Return), KeyUp(XK_Return), KeyDown(XK_Down), KeyUp(XK_Down) }, how };
        ScheduleTimer(20, MakeCallbackArg(&SendOnceThePromptHasTheFocus, &after), &after);
        Burst open = { KeyDown(XK_Control_L), KeyDown(XK_l), KeyUp(XK_l), KeyUp(XK_Control_L) };
        EXPECT_TRUE(RunTypedAhead(w, open, Typing::HUMAN_PACE,
                                  [&] { return !w.answers.empty() && !IsPromptOpen() && w.HasKey(K_DOWN); }));
        CancelTimers(&after);
        EXPECT_TRUE(after.sent);
        EXPECT_EQ(w.answers, std::vector<int>{ 1 });
        EXPECT_TRUE(w.HasKey(K_DOWN));
        EXPECT_TRUE(w.field.HasFocus());
    }
}

// Prompts opened and answered one after the other, every key typed before the program read
// the first: each Ctrl+L opens a prompt, the key after it answers it, and the z at the end
// reaches the main window. Run after run, no key is lost, whatever the window manager does
// with the focus as the prompts come and go.
void CheckPromptSeries(AskingWindow& w, KeySym answer_key, int runs)
{
    struct Case {
        int prompts;
        Typing how;
    } cases[] = { { 20, Typing::WHILE_BUSY }, { 3, Typing::BURST } };
    for(Case c : cases)
        for(int run = 0; run < runs; run++) {
            SCOPED_TRACE(std::string(TypingName(c.how)) + ", " + XKeysymToString(answer_key) + " x" +
                         std::to_string(c.prompts) + ", run " + std::to_string(run));
            w.answers.clear();
            w.field.keys.clear();
            Burst keys;
            for(int i = 0; i < c.prompts; i++)
                keys.insert(keys.end(), { KeyDown(XK_Control_L), KeyDown(XK_l), KeyUp(XK_l), KeyUp(XK_Control_L),
                                          KeyDown(answer_key), KeyUp(answer_key) });
            keys.insert(keys.end(), { KeyDown(XK_z), KeyUp(XK_z) });
            auto done = [&] { return int(w.answers.size()) >= c.prompts && !IsPromptOpen() && w.HasKey('z'); };
            bool finished = RunTypedAhead(w, keys, c.how, done, 20000);
            EXPECT_TRUE(finished);
            EXPECT_EQ(w.answers, std::vector<int>(c.prompts, answer_key == XK_Return ? 1 : 0));
            EXPECT_TRUE(w.HasKey('z'));
            // The answers went to the prompts, none to the main window.
            EXPECT_FALSE(w.HasKey(dword(answer_key == XK_Return ? K_ENTER : K_ESCAPE)));
            EXPECT_TRUE(w.field.HasFocus());
            if(!finished)
                return; // the rest would only repeat the fault
        }
}

using TypedAheadPromptGuiTest = PrivateDisplayTest;

TEST_F(TypedAheadPromptGuiTest, AKeyTypedAheadAnswersThePromptTheKeyBeforeItOpened)
{
    AskingWindow w;
    OpenInput open(w, Rect(100, 100, 500, 300));
    ASSERT_TRUE(open.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    // Away from every window: without a window manager the keys would otherwise follow the
    // pointer, wherever the X focus is.
    MovePointer(root, Point(1000, 740));
    CheckTypedAheadAnswers(w);
    CheckKeysAfterTheAnswerReachTheMainWindow(w);
}

// Keys typed into the main window, and then the X focus given to another program's window,
// all before the program read any of it: the keys were typed while the main window had the
// focus and reach it, as at a human pace, even when an event read before them finds the
// focus gone already.
struct FocusMovedAway {
    Window main;
    Window other;
    bool property_first;
};

void TypeThenMoveTheFocusAway(FocusMovedAway* m)
{
    if(m->property_first) {
        // Any event of the window that is read before the keys, here a property change.
        long one = 1;
        XChangeProperty(display, m->main, XInternAtom(display, "QOR_TEST_MARK", false), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&one), 1);
    }
    QueueBurst({ KeyDown(XK_a), KeyUp(XK_a), KeyDown(XK_b), KeyUp(XK_b) }, 0);
    XSetInputFocus(display, m->other, RevertToParent, X_CURRENT_TIME);
    XSync(display, false);
    SleepMs(200);
}

TEST_F(TypedAheadPromptGuiTest, KeysTypedBeforeTheFocusMovedAwayReachTheWindow)
{
    AskingWindow w;
    OpenInput open(w, Rect(100, 100, 500, 300));
    ASSERT_TRUE(open.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    MovePointer(root, Point(1000, 740));
    Window other = XCreateSimpleWindow(display, root, 700, 500, 100, 100, 0, 0, 0);
    XMapWindow(display, other);
    XSync(display, false);
    for(bool property_first : { false, true }) {
        SCOPED_TRACE(property_first ? "after a property change" : "alone");
        w.field.keys.clear();
        // The user comes back to the window (the program takes no focus from another window
        // on its own): as a window manager gives it on a click.
        XSetInputFocus(display, GetHostWindow(w), RevertToParent, X_CURRENT_TIME);
        ASSERT_TRUE(w.field.SetFocus());
        ASSERT_TRUE(PumpUntil([&] { return XInputFocus() == GetHostWindow(w) && w.field.HasFocus(); }));
        FocusMovedAway m{ GetHostWindow(w), other, property_first };
        ScheduleTimer(10, MakeCallbackArg(&TypeThenMoveTheFocusAway, &m), &m);
        EXPECT_TRUE(RunQueuedInput(w, {}, [&] { return w.HasKey('a') && w.HasKey('b'); }));
        CancelTimers(&m);
        EXPECT_EQ(w.field.Keys(), (std::vector<dword>{ 'a', 'b' }));
        // Then the focus events tell where it went: nowhere in the program.
        EXPECT_TRUE(PumpUntil([&] { return !w.field.HasFocus(); }));
    }
    XDestroyWindow(display, other);
    XSync(display, false);
}

// The letters and the action key of the field's journal, in the order it got them.
std::vector<dword> TypedOn(const AskingWindow& w)
{
    std::vector<dword> got;
    for(const KeyRecord& k : w.field.keys)
        if(k.key == K_F9 || (k.key >= 'a' && k.key <= 'z'))
            got.push_back(k.key);
    return got;
}

// Return and "ab" typed into a prompt, and then the user moves to another program's window, all
// before the program read any of it: Return answers the prompt, and "ab", typed while the prompt
// had the keyboard, reaches the window behind it where it would have gone at a human pace, though
// the server's focus is in no window of the program when the keys are read (the main window's
// focus asked as the prompt closes is older than the user's move, and the server refuses it).
// The other program keeps the keyboard.
TEST_F(TypedAheadPromptGuiTest, KeysTypedIntoAPromptBeforeTheUserMovedAwayReachTheWindowBehindIt)
{
    AskingWindow w;
    OpenInput open(w, Rect(100, 100, 500, 300));
    ASSERT_TRUE(open.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    MovePointer(root, Point(1000, 740));
    Window other = XCreateSimpleWindow(display, root, 700, 500, 100, 100, 0, 0, 0);
    XMapWindow(display, other);
    XSync(display, false);
    DialogScript<PromptDlgWnd__> script(
        [&](PromptDlgWnd__& prompt) {
            ASSERT_TRUE(WaitFor([&] { return XInputFocus() == GetHostWindow(prompt); }))
                << "the prompt has the keyboard";
            QueueBurst({ KeyDown(XK_Return), KeyUp(XK_Return), KeyDown(XK_a), KeyUp(XK_a), KeyDown(XK_b), KeyUp(XK_b) },
                       0);
            // The user takes a moment to reach the other program: its focus is later than the
            // keys (the server refuses only a change older than the last).
            SleepMs(50);
            XSetInputFocus(display, other, RevertToParent, X_CURRENT_TIME);
            XSync(display, false);
            SleepMs(200);
        },
        [](PromptDlgWnd__& prompt) { return XInputFocus() == GetHostWindow(prompt); });
    TypeKey(XK_l, { XK_Control_L });
    EXPECT_TRUE(PumpUntil([&] { return w.answers.size() == 1 && w.HasKey('a') && w.HasKey('b'); }, 5000));
    EXPECT_TRUE(script.Ran());
    EXPECT_EQ(w.answers, std::vector<int>{ 1 });
    EXPECT_EQ(TypedOn(w), (std::vector<dword>{ 'a', 'b' }));
    PumpFor(200);
    EXPECT_EQ(XInputFocus(), other) << "the other program keeps the keyboard";
    XDestroyWindow(display, other);
    XSync(display, false);
}

// Ends its loop as soon as every key typed on has come, from the key's own dispatch, while a
// timer of its own ticks as a program's timers do (a clock, a caret): the keys must come
// without a further key, whatever else wakes the loop.
struct WatchingWindow : AskingWindow {
    size_t want = 0;
    bool all_came = false;
    int ticks = 0;

    WatchingWindow()
    {
        Qor::ScheduleTimer(-20, Lambda([this] { ticks++; }), &ticks);
    }
    ~WatchingWindow() override { CancelTimers(&ticks); }
    void Marked() override { Check(); }
    bool ProcessKey(dword key, int count) override
    {
        bool taken = AskingWindow::ProcessKey(key, count);
        Check();
        return taken;
    }
    void Check()
    {
        if(!all_came && TypedOn(*this).size() >= want && marks == 1 && !IsPromptOpen()) {
            all_came = true;
            EndLoop();
        }
    }
};

struct BurstAndLimit {
    Burst open;   // Ctrl+L
    Burst answer; // Return and the keys typed on
    bool once_focused;
    WatchingWindow* w;
    bool timed_out = false;
};

// Sends Ctrl+L and then the rest, either in the same burst or once the prompt has the X focus
// (then the keys typed on go to the prompt's window, which is gone when they are read).
void SendBurst(BurstAndLimit* b)
{
    if(!b->once_focused) {
        Burst all = b->open;
        all.insert(all.end(), b->answer.begin(), b->answer.end());
        QueueBurst(all, 200);
        return;
    }
    if(!b->open.empty()) {
        QueueBurst(b->open, 0);
        b->open.clear();
    }
    Ctrl* prompt = OpenPrompt();
    if(prompt && XInputFocus() == GetHostWindow(*prompt) && !IsControlHeld()) {
        QueueBurst(b->answer, 0);
        return;
    }
    ScheduleTimer(20, MakeCallbackArg(&SendBurst, b), b);
}

void GiveUpWaiting(BurstAndLimit* b)
{
    b->timed_out = true;
    // A prompt still open holds a loop of its own inside the window's.
    if(Ctrl* loop = LoopCtrl(); loop && loop != b->w)
        loop->EndLoop(0);
    b->w->EndLoop();
}

class TypedAheadThroughInputMethod : public PrivateDisplayTest, public ::testing::WithParamInterface<IbusRun::Server> {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

// Through an input method server, Ctrl+L, the Return that answers its prompt, Shift+Tab, five
// letters and F9 typed quickly: the server hands every key back, and each is delivered as it
// comes, in the order typed, with no further key typed. Sent before the prompt opened (the
// keys go to the main window) and once the prompt has the X focus (they go to the prompt's
// window, which closes while the server still holds them).
TEST_P(TypedAheadThroughInputMethod, KeysTypedBehindThePromptsAnswerArriveAtOnceInOrder)
{
    IbusRun server(GetParam(), IbusRun::ENGINE_US);
    ASSERT_TRUE(server.IsRunning());
    server.UseInThisProcess();
    WatchingWindow w;
    OpenInput open(w, Rect(100, 100, 500, 300));
    ASSERT_TRUE(open.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    MovePointer(root, Point(1000, 740));
    const std::vector<dword> typed = { 't', 'q', 'j', 'm', 'w', K_F9 };
    for(bool once_focused : { false, true })
        for(int round = 0; round < 3; round++) {
            SCOPED_TRACE(std::string(once_focused ? "once the prompt has the focus" : "before the prompt opened") +
                         ", round " + std::to_string(round));
            w.answers.clear();
            w.field.keys.clear();
            w.marks = 0;
            w.want = typed.size();
            w.all_came = false;
            BurstAndLimit b{ { KeyDown(XK_Control_L), KeyDown(XK_l), KeyUp(XK_l), KeyUp(XK_Control_L) },
                             { KeyDown(XK_Return), KeyUp(XK_Return), KeyDown(XK_Shift_L), KeyDown(XK_Tab),
                               KeyUp(XK_Tab), KeyUp(XK_Shift_L) },
                             once_focused,
                             &w };
            for(KeySym k : { XK_t, XK_q, XK_j, XK_m, XK_w, XK_F9 })
                b.answer.insert(b.answer.end(), { KeyDown(k), KeyUp(k) });
            int ticks = w.ticks;
            ScheduleTimer(50, MakeCallbackArg(&SendBurst, &b), &b);
            ScheduleTimer(5000, MakeCallbackArg(&GiveUpWaiting, &b), &b.timed_out);
            EventLoopCall(&w);
            CancelTimers(&b);
            CancelTimers(&b.timed_out);
            EXPECT_TRUE(w.all_came && !b.timed_out) << TypedOn(w).size() << " of the keys typed on came within 5 s";
            EXPECT_GT(w.ticks, ticks) << "the window's timer ran meanwhile";
            EXPECT_EQ(w.answers, std::vector<int>{ 1 });
            EXPECT_EQ(TypedOn(w), typed);
            EXPECT_EQ(w.marks, 1);
            WindowMapEntry* e = GetWindowMapEntry(w);
            EXPECT_TRUE(e && e->xic && UsesInputMethodServer()) << "the keys went through the server";
            if(!w.all_came)
                return; // the rest would only repeat the fault
        }
}

INSTANTIATE_TEST_SUITE_P(Servers, TypedAheadThroughInputMethod, ::testing::Values(IbusRun::IBUS, IbusRun::FCITX5),
                         [](const ::testing::TestParamInfo<IbusRun::Server>& info) {
                             return std::string(IbusRun::MethodName(info.param));
                         });

class PromptSeries : public PrivateDisplayTest, public ::testing::WithParamInterface<KeySym> {};

TEST_P(PromptSeries, PromptsTypedAheadOneAfterTheOtherLoseNoKey)
{
    AskingWindow w;
    OpenInput open(w, Rect(100, 100, 500, 300));
    ASSERT_TRUE(open.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    MovePointer(root, Point(1000, 740));
    CheckPromptSeries(w, GetParam(), 10);
}

INSTANTIATE_TEST_SUITE_P(Answers, PromptSeries, ::testing::Values(XK_Return, XK_Escape),
                         [](const ::testing::TestParamInfo<KeySym>& info) { return XKeysymToString(info.param); });

// The parent only starts the server; the child needs the display.
using TypedAheadPromptUnderOpenbox = ::testing::Test;

// Under a window manager the window has the keyboard only once the manager gave it the X focus;
// the pointer rests away from every window the test opens.
void OpenWithTheKeyboard(AskingWindow& w)
{
    w.SetRect(Rect(100, 100, 500, 300));
    w.OpenWithOwner(nullptr);
    ASSERT_TRUE(w.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(WaitFor([&] {
        ProcessPendingEvents();
        return w.field.HasFocus() && XInputFocus() == GetHostWindow(w);
    }));
    MovePointer(root, Point(1000, 740));
}

TEST_F(TypedAheadPromptUnderOpenbox, AKeyTypedAheadAnswersThePromptTheKeyBeforeItOpened)
{
    if(RunUnderOpenbox(1024, 768, 120000))
        return;
    ASSERT_TRUE(RequireDisplay());
    AskingWindow w;
    OpenWithTheKeyboard(w);
    if(HasFatalFailure())
        return;
    CheckTypedAheadAnswers(w);
    CheckKeysAfterTheAnswerReachTheMainWindow(w);
    w.Close();
}

class PromptSeriesUnderOpenbox : public ::testing::TestWithParam<KeySym> {};

// 230 prompts under the manager: about a minute alone, nearly three at a load of 50.
TEST_P(PromptSeriesUnderOpenbox, PromptsTypedAheadOneAfterTheOtherLoseNoKey)
{
    if(RunUnderOpenbox(1024, 768, 560000))
        return;
    ASSERT_TRUE(RequireDisplay());
    AskingWindow w;
    OpenWithTheKeyboard(w);
    if(HasFatalFailure())
        return;
    CheckPromptSeries(w, GetParam(), 10);
    w.Close();
}

INSTANTIATE_TEST_SUITE_P(Answers, PromptSeriesUnderOpenbox, ::testing::Values(XK_Return, XK_Escape),
                         [](const ::testing::TestParamInfo<KeySym>& info) { return XKeysymToString(info.param); });

} // namespace
