// _NET_WM_PING sent as a window manager sends it, answers read as it reads them.

#include "tests/support/x11/ping_watch.h"

#include "ctrl/x11/display/x11_display.h"
#include "foundation/process.h"

#include <algorithm>
#include <deque>
#include <poll.h>

namespace QorTest {

PingWatch::PingWatch(Window w, int every_ms)
{
    thread = std::thread([=, this] { Run(w, every_ms); });
}

PingWatch::~PingWatch()
{
    quit = true;
    thread.join();
}

int PingWatch::LongestMs() const
{
    unsigned sent = oldest_sent;
    int waiting = sent ? int(Qor::MonotonicMs() - sent) : 0;
    return std::max(int(longest), waiting);
}

void PingWatch::Reset()
{
    longest = 0;
    answered = 0;
}

void PingWatch::Run(Window w, int every_ms)
{
    ::Display* d = XOpenDisplay(DisplayString(Qor::display));
    if(!d)
        return;
    Window root = DefaultRootWindow(d);
    // The answer goes to the root window, where a window manager hears it.
    XSelectInput(d, root, SubstructureNotifyMask);
    Atom protocols = XInternAtom(d, "WM_PROTOCOLS", false);
    Atom ping = XInternAtom(d, "_NET_WM_PING", false);
    // Each ping carries its sending time; the pings not answered yet, oldest first.
    std::deque<unsigned> waiting;
    unsigned last_sent = 0;
    while(!quit) {
        unsigned now = Qor::MonotonicMs() | 1; // never 0, which stands for none
        if(int(now - last_sent) >= every_ms) {
            XEvent e = {};
            e.xclient.type = ClientMessage;
            e.xclient.window = w;
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = long(ping);
            e.xclient.data.l[1] = long(now);
            e.xclient.data.l[2] = long(w);
            XSendEvent(d, w, false, 0, &e);
            XFlush(d);
            last_sent = now;
            waiting.push_back(now);
            oldest_sent = waiting.front();
        }
        while(XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if(e.type != ClientMessage || e.xclient.message_type != protocols || Atom(e.xclient.data.l[0]) != ping ||
               Window(e.xclient.data.l[2]) != w)
                continue;
            unsigned sent = unsigned(e.xclient.data.l[1]);
            unsigned at = Qor::MonotonicMs();
            // A program answers in order: the pings before this one were answered before it.
            while(!waiting.empty() && int(sent - waiting.front()) >= 0) {
                longest = std::max(int(longest), int(at - waiting.front()));
                waiting.pop_front();
                answered++;
            }
            oldest_sent = waiting.empty() ? 0 : waiting.front();
        }
        pollfd p = { ConnectionNumber(d), POLLIN, 0 };
        poll(&p, 1, 5);
    }
    XCloseDisplay(d);
}

} // namespace QorTest
