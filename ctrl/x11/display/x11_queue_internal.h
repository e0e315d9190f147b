// Xlib's queue searched by a test: an event taken out of it, or only looked at, the others
// left where they are, in order.
#pragma once

#include "ctrl/x11/display/x11_display.h"
#include "foundation/process.h"

#include <algorithm>
#include <poll.h>
#include <tuple>

namespace Qor {

// Takes the first queued event that passes test out of the queue, into e; false when none does.
template <class Test>
bool TakeQueued(XEvent& e, Test test)
{
    auto call = [](::Display*, XEvent* q, XPointer t) -> Bool { return (*reinterpret_cast<Test*>(t))(*q); };
    return XCheckIfEvent(display, &e, call, reinterpret_cast<XPointer>(&test));
}

// Shows visit every queued event, in order; takes none.
template <class Visit>
void VisitQueued(Visit visit)
{
    XEvent e;
    TakeQueued(e, [&](const XEvent& q) {
        visit(q);
        return false;
    });
}

// Whether an event that passes test is queued (it stays there).
template <class Test>
bool IsQueued(Test test)
{
    bool seen = false;
    VisitQueued([&](const XEvent& q) { seen = seen || test(q); });
    return seen;
}

// Waits at most ms until take() takes its event off the queue; other events stay queued for
// the loop. take() is tried at least once.
template <class Take>
bool WaitForEvent(Take take, int ms)
{
    uint32 start = MonotonicMs();
    for(;;) {
        if(take())
            return true;
        int64 left = int64(ms) - int64(MonotonicMs() - start);
        if(left <= 0)
            return false;
        XFlush(display);
        pollfd p = { ConnectionNumber(display), POLLIN, 0 };
        poll(&p, 1, int(std::min<int64>(left, 10)));
    }
}

// What an input is known by when it comes again: its type, window, key (or button), state, time and
// the low 16 bits of its serial (an input method server's hand-back may fill the rest with its own).
inline auto IdentityOf(const XEvent& k)
{
    return std::tuple(k.type, k.xkey.window, k.xkey.keycode, k.xkey.state, uint16_t(k.xkey.serial), k.xkey.time);
}

// The notices most looked for in the queue: a change of window w's property, w's destruction.
inline bool IsPropertyNotice(const XEvent& e, Window w, Atom property)
{
    return e.type == PropertyNotify && e.xproperty.window == w && e.xproperty.atom == property;
}
inline bool IsDestroyNoticeOf(const XEvent& e, Window w)
{
    return e.type == DestroyNotify && e.xdestroywindow.window == w;
}

} // namespace Qor
