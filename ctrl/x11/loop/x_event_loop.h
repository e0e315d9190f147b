// The loop on the X connection: each turn waits on the connection no longer than until the
// next timer or caret phase is due (with nothing due, until the X server sends something),
// refreshes the pointer state unless the wait timed out with nothing to read, dispatches every
// queued event and does the idle work (timers, repaint, caret, XSync, a new phase of the
// made-image cache).
#pragma once

#include "ctrl/x11/display/x11_display.h"

#include "ctrl/tree/ctrl_class.h"

namespace Qor {

// Made at start-up, waited on beside the connection and drained after every wait, but nothing
// writes to it: with one GUI thread, a loop ended by a handler or a timer tests its end before
// it waits again (WakeEventLoop). It is where another thread would end a wait.
struct WakePipe {
    int read_fd = -1;
    int write_fd = -1;
    bool made = false;
};

WakePipe& GetWakePipe();

void RunEventLoop(Ctrl* ctrl);
// Waits until the connection has something to read, at most ms (no limit when negative); the
// select result. The wake-up pipe is in the set too, though nothing writes to it.
int WaitForEvents(int ms);
void QueryPointerState();
// The program's handling of an event past the input method, for the loop's turn: the state of
// the moment is asked before the first event that does not bring its own, and the turn waits for
// the server at its end when a handling sent requests.
class ProgramEvent {
public:
    explicit ProgramEvent(const XEvent& e);
    ~ProgramEvent();
    ProgramEvent(const ProgramEvent&) = delete;
    ProgramEvent& operator=(const ProgramEvent&) = delete;

private:
    unsigned long first_request = 0;
};
bool ProcessPendingEvents();
bool SyncAndProcessEvents();
void RunIdleWork();
// Repaints what is invalid in every exposed window; whether anything was painted.
bool PaintInvalidWindows();

// Hands one X event to the window it belongs to (ctrl/x11/events): the input method and the
// windows' filters first, then the event procedure of the window's control, whose recorded
// child moves are repainted afterwards. A window whose control is gone is unlinked.
void DispatchXEvent(XEvent* event);

// Counters of the loop, for measuring its idle cost.
struct EventLoopStats {
    int64 turns = 0;
    int64 wakeups = 0; // turns whose wait ended before its time limit
    int64 events = 0;
};

EventLoopStats& GetEventLoopStats();

// Start-up: the wake-up pipe.
void RegisterEventLoop();

} // namespace Qor
