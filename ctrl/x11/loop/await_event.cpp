// What a wait inside a handler dispatches meanwhile.
#include "ctrl/x11/loop/await_event_internal.h"

#include "ctrl/x11/display/x11_queue_internal.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/loop/x_event_loop.h"

namespace Qor {

namespace {

// Events whose handling cannot change what an input means: an input typed before them still
// acts as typed when they are handled first.
bool IsDispatchedMeanwhile(const XEvent& e)
{
    switch(e.type) {
    case Expose:
    case GraphicsExpose:
    case NoExpose:
    case PropertyNotify:
    case SelectionRequest:
        return true;
    case ClientMessage:
        return IsPing(e);
    }
    return false;
}

int dispatch_depth = 0; // dispatches meanwhile under way

} // namespace

bool DispatchMeanwhile(bool (*mine)(const XEvent&, const void*), const void* context)
{
    if(dispatch_depth)
        return false;
    dispatch_depth++;
    bool any = false, exposed = false;
    XEvent e;
    while(TakeQueued(e, [&](const XEvent& q) { return IsDispatchedMeanwhile(q) && !mine(q, context); })) {
        any = true;
        if(AnswerPing(e))
            continue;
        exposed = exposed || e.type == Expose || e.type == GraphicsExpose;
        DispatchXEvent(&e);
    }
    if(exposed && PaintInvalidWindows())
        XFlush(display);
    dispatch_depth--;
    return any;
}

} // namespace Qor
