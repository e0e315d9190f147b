// Input queued while the program is busy, played inside the window system's own loop.
#include "tests/support/x11/queued_input.h"

#include "ctrl/timer/timer.h"
#include "ctrl/window_ops/window_ops.h"
#include "foundation/callback_action.h"
#include "foundation/process.h"

#include <X11/extensions/XTest.h>

namespace QorTest {

using namespace Qor;

FakeInput MoveTo(Window w, Point p) { return { FakeInput::MOTION, 0, false, ScreenPointOf(w, p) }; }

void QueueBurst(const Burst& events, int busy_ms)
{
    ASSERT_TRUE(HasXTest()) << "the X server has no XTest: no input can be queued";
    for(const FakeInput& e : events)
        switch(e.kind) {
        case FakeInput::KEY:
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, e.code), e.press, 0);
            break;
        case FakeInput::BUTTON:
            XTestFakeButtonEvent(display, unsigned(e.code), e.press, 0);
            break;
        case FakeInput::MOTION:
            XTestFakeMotionEvent(display, screen_number, e.to.x, e.to.y, 0);
            break;
        }
    XSync(display, false);
    SleepMs(busy_ms);
}

namespace {

// The loop's next turn takes what a burst queued at once; the gap only keeps the bursts in
// separate turns.
constexpr int BURST_GAP_MS = 50;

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
    ScheduleTimer(limit_ms, MakeCallbackArg(&GiveUp, &s), &s.timed_out);
    EventLoopCall(&loop);
    CancelTimers(&s);
    CancelTimers(&s.timed_out);
    EXPECT_FALSE(s.timed_out) << "the bursts' outcome did not come within " << limit_ms << " ms";
    return s.finished;
}

} // namespace QorTest
