// Input typed ahead of the program, in a burst or while it is busy.
#include "tests/support/x11/typed_ahead.h"

#include "ctrl/loop/event_loop.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"

namespace QorTest {

using namespace Qor;

const char* TypingName(Typing how)
{
    switch(how) {
    case Typing::HUMAN_PACE:
        return "at a human pace";
    case Typing::BURST:
        return "in one burst";
    default:
        return "while busy";
    }
}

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
    ScheduleTimer(limit_ms, MakeCallbackArg(&EndNestedLoops, &t), &t);
    bool finished;
    if(how == Typing::HUMAN_PACE) {
        // Each event in a burst of its own, read by the loop before the next is sent.
        std::vector<Burst> each;
        for(const FakeInput& e : events)
            each.push_back({ e });
        finished = RunQueuedInput(loop, each, std::move(done), limit_ms, 20);
    }
    else {
        // Before the first look at done (RunQueuedInput's first timer comes later).
        ScheduleTimer(10, MakeCallbackArg(&Send, &t), &t);
        finished = RunQueuedInput(loop, {}, std::move(done), limit_ms);
    }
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
