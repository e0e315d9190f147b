// Input queued while the program is busy, played inside the window system's own loop.
#include "tests/support/x11/queued_input.h"

#include "ctrl/timer/timer.h"
#include "ctrl/window_ops/window_ops.h"
#include "foundation/callback_action.h"
#include "foundation/process.h"

#include "tests/support/test_child.h"

#include <X11/extensions/XTest.h>
#include <string>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace QorTest {

using namespace Qor;

// Plays XTest events in two ways: in bursts from the program's own event loop, or one by one from
// a forked process while the program runs. RunQueuedInput keeps its state on the stack and starts
// two timers; Tick sends one burst a turn and then polls for the outcome, while GiveUp ends the
// loop at the limit. A Typist forks in its constructor, Done reaps the process, and the destructor
// kills it if it was not reaped. Both ways end in SendFakeInput, which takes motion in screen
// coordinates, so window points are converted beforehand.
FakeInput MoveTo(Window w, Point p) { return { FakeInput::MOTION, 0, false, ScreenPointOf(w, p) }; }

namespace {

void SendFakeInput(::Display* d, const FakeInput& e)
{
    switch(e.kind) {
    case FakeInput::KEY:
        // The keysym gives only a keycode, never a modifier: a capital letter needs its own Shift
        // events around it in the list.
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, e.code), e.press, 0);
        break;
    case FakeInput::BUTTON:
        XTestFakeButtonEvent(d, unsigned(e.code), e.press, 0);
        break;
    case FakeInput::MOTION:
        XTestFakeMotionEvent(d, DefaultScreen(d), e.to.x, e.to.y, 0);
        break;
    case FakeInput::PAUSE:
        SleepMs(int(e.code));
        break;
    }
}

} // namespace

void QueueBurst(const Burst& events, int busy_ms)
{
    ASSERT_TRUE(HasXTest()) << "the X server has no XTest: no input can be queued";
    for(const FakeInput& e : events)
        SendFakeInput(display, e);
    // Flushes the events and waits for the server's answer; passing false keeps the events read
    // meanwhile in the queue. The sleep after it dispatches nothing, so they pile up.
    XSync(display, false);
    SleepMs(busy_ms);
}

Typist::Typist(const Burst& events, int pause_ms, int stop_ms, int period_ms)
{
    EXPECT_TRUE(HasXTest()) << "the X server has no XTest: no input can be typed";
    std::string name = DisplayString(display);
    pid_t parent = getpid();
    // The parent returns at once with the child's pid; all that follows the check runs in the
    // child, which leaves by _exit and never returns to the test.
    pid = fork();
    if(pid != 0)
        return;
    PrepareTestChild(parent);
    // The program's connection is the parent's alone.
    ::Display* d = XOpenDisplay(name.c_str());
    if(!d)
        _exit(1);
    // Each period ends in its stop, so that the first keys meet a running program.
    uint32 start = MonotonicMs();
    bool stopped = false;
    auto busy = [&] {
        if(stop_ms <= 0)
            return;
        // The stop is the tail of each period. With period_ms 1000 and stop_ms 300, 2750 ms after
        // the start gives 750, at least 700, so the program is stopped; 3100 ms gives 100 and it
        // runs. A positive stop_ms needs a positive period_ms for the remainder.
        bool stop = int((MonotonicMs() - start) % uint32(period_ms)) >= period_ms - stop_ms;
        // Signals go out only when the state changes, not on each call.
        if(stop != stopped)
            kill(parent, stop ? SIGSTOP : SIGCONT);
        stopped = stop;
    };
    for(const FakeInput& e : events) {
        // Pauses are waited out here in 5 ms slices, not in SendFakeInput, so that stops can begin
        // and end during them.
        busy();
        // The stops go on through a pause.
        for(uint32 from = MonotonicMs(); e.kind == FakeInput::PAUSE && MonotonicMs() - from < e.code;) {
            SleepMs(5);
            busy();
        }
        if(e.kind == FakeInput::PAUSE)
            continue;
        SendFakeInput(d, e);
        XSync(d, false);
        usleep(useconds_t(pause_ms) * 1000);
    }
    // Without this a program stopped at the last event would stay stopped, with nobody left to
    // wake it.
    if(stopped)
        kill(parent, SIGCONT);
    _exit(0);
}

Typist::~Typist()
{
    if(pid > 0 && !done) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool Typist::Done()
{
    int status = 0;
    // A reaped pid may be given to another process, so done guards both a second waitpid here and
    // the kill in the destructor.
    if(!done && pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
        done = true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the typist could not type";
    }
    return done;
}

namespace {

// The loop's next turn takes what a burst queued at once; the gap only keeps the bursts in
// separate turns.
constexpr int BURST_GAP_MS = 50;

// Timers hold a raw pointer to this and bursts is a reference, so both must outlive the loop.
struct QueuedBursts {
    Ctrl* loop;
    const std::vector<Burst>& bursts;
    std::function<bool()> done;
    int busy_ms;
    size_t next = 0;
    bool finished = false;
    bool timed_out = false;
};

void Tick(QueuedBursts* s)
{
    // One burst a call: with three bursts, the first three calls send and the fourth is the first
    // to ask done.
    if(s->next < s->bursts.size()) {
        QueueBurst(s->bursts[s->next++], s->busy_ms);
        ScheduleTimer(BURST_GAP_MS, MakeCallbackArg(&Tick, s), s);
        return;
    }
    if(s->done()) {
        s->finished = true;
        s->loop->EndLoop();
        return;
    }
    ScheduleTimer(10, MakeCallbackArg(&Tick, s), s);
}

void GiveUp(QueuedBursts* s)
{
    s->timed_out = true;
    s->loop->EndLoop();
}

} // namespace

bool RunQueuedInput(Ctrl& loop, const std::vector<Burst>& bursts, std::function<bool()> done, int limit_ms, int busy_ms)
{
    QueuedBursts s{ &loop, bursts, std::move(done), busy_ms };
    ScheduleTimer(BURST_GAP_MS, MakeCallbackArg(&Tick, &s), &s);
    // The limit has an id of its own, the address of timed_out, apart from Tick's. Both are
    // cancelled after the loop, since a timer left over would point into a finished stack frame.
    ScheduleTimer(limit_ms, MakeCallbackArg(&GiveUp, &s), &s.timed_out);
    EventLoopCall(&loop);
    CancelTimers(&s);
    CancelTimers(&s.timed_out);
    EXPECT_FALSE(s.timed_out) << "the bursts' outcome did not come within " << limit_ms << " ms";
    // False without a test failure when something else ended the loop before done answered true.
    return s.finished;
}

} // namespace QorTest
