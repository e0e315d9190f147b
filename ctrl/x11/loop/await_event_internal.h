// A wait on another program inside a handler (a paste reads its owner's answer in the key
// handler): the program answers the window manager and paints meanwhile, while the input
// waits in order for the handler to end.
#pragma once

#include "ctrl/x11/display/x11_display.h"

#include <algorithm>
#include <poll.h>
#include <type_traits>

namespace Qor {

// Dispatches the queued events that need no place among the inputs: pings, exposures (painted
// at once), the requests and notices of the selection owner and other property notices.
// Keys, buttons, focus changes and all else stay queued in order, and so do the events that
// mine() claims for the wait. Inside a handler that such a dispatch ran, it dispatches nothing.
// Whether it dispatched any.
bool DispatchMeanwhile(bool (*mine)(const XEvent&, const void*), const void* context);

// Waits until take() takes its event off the queue, while go_on() holds (asked about every
// 10 ms at least), dispatching meanwhile as above; events mine() passes are left to take(),
// also when they come between two tries. take() is tried at least once. go_on() may answer
// the milliseconds the wait has left instead (0: over): it is asked again by then, so that
// the wait ends when its time does.
template <class Take, class Mine, class GoOn>
bool AwaitEvent(Take take, Mine mine, GoOn go_on)
{
    auto test = [](const XEvent& e, const void* m) { return (*static_cast<const Mine*>(m))(e); };
    for(;;) {
        if(take())
            return true;
        // Looking through the queue reads what came meanwhile: the socket then no longer wakes
        // the wait for it.
        int queued = XQLength(display);
        if(DispatchMeanwhile(test, &mine) || XQLength(display) != queued)
            continue;
        int sleep_ms = 10;
        if constexpr(std::is_same_v<decltype(go_on()), bool>) {
            if(!go_on())
                return false;
        }
        else {
            int left = go_on();
            if(left <= 0)
                return false;
            sleep_ms = std::min(sleep_ms, left);
        }
        XFlush(display);
        if(XQLength(display) != queued)
            continue;
        pollfd p = { ConnectionNumber(display), POLLIN, 0 };
        poll(&p, 1, sleep_ms);
    }
}

} // namespace Qor
