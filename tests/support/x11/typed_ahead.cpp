// Input typed ahead of the program, in a burst or while it is busy.
#include "tests/support/x11/typed_ahead.h"

#include "ctrl/loop/event_loop.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"

namespace QorTest {

using namespace Qor;

const char* TypingName(Typing how) { return how == Typing::BURST ? "in one burst" : "while busy"; }

void SendWhileBusy(const Burst& events, int pause_ms)
{
    for(const FakeInput& e : events)
        QueueBurst({ e }, pause_ms);
}

namespace {

struct TypedAhead {
    const Burst* events;
    Typing how;
    Ctrl* loop;
};

void Send(TypedAhead* t)
{
    if(t->how == Typing::BURST)
        QueueBurst(*t->events, 200);
    else
        SendWhileBusy(*t->events);
}

// A prompt nobody answered would hold its loop, nested in the one given up: every loop
// inside it is ended, again and again until control is back.
void EndNestedLoops(TypedAhead* t)
{
    Ctrl* loop = LoopCtrl();
    if(loop && loop != t->loop)
        loop->EndLoop(0);
    ScheduleTimer(200, MakeCallbackArg(&EndNestedLoops, t), t);
}

} // namespace

bool RunTypedAhead(Ctrl& loop, const Burst& events, Typing how, std::function<bool()> done, int limit_ms)
{
    TypedAhead t{ &events, how, &loop };
    // Before the first look at done (RunQueuedInput's first timer comes later).
    ScheduleTimer(10, MakeCallbackArg(&Send, &t), &t);
    ScheduleTimer(limit_ms, MakeCallbackArg(&EndNestedLoops, &t), &t);
    bool finished = RunQueuedInput(loop, {}, std::move(done), limit_ms);
    CancelTimers(&t);
    return finished;
}

Window XInputFocus()
{
    Window w = 0;
    int revert = 0;
    XGetInputFocus(display, &w, &revert);
    return w;
}

} // namespace QorTest
