// How long another X client has kept silent through a wait for it. A loaded machine makes a
// client that answers late: a moment in which its process ran or waits to run, or the X server
// that carries its answer waits to run, is one of work, not of silence, and one in which this
// program waited to run is neither. A client whose process is unknown (on another machine) is
// timed by the clock.
#pragma once

#include "foundation/string.h"

#include "ctrl/x11/display/xlib.h"

namespace Qor {

// The X server's process, when it runs on this machine; else 0.
int XServerProcess();

class OwnerSilence {
public:
    // The wait for the client that made window w starts now.
    explicit OwnerSilence(Window w);
    // Whether the wait is over: the client kept silent for silent_ms, its process ended, or
    // limit_ms passed however busy it kept.
    bool IsOver(int silent_ms, int limit_ms) { return GetLeftMs(silent_ms, limit_ms) <= 0; }
    // As IsOver, the time the wait has left at most: a wait that sleeps no longer than that
    // ends when it is over, not up to a sleep later. 0 when it is over.
    int GetLeftMs(int silent_ms, int limit_ms);
    // The client sent something: its silence starts again, and so do the limit and GetStepHeldMs.
    void Restart();
    // The client's process as the first look found it; 0 before, or when it is unknown.
    int GetProcess() const { return owner.pid; }
    // The time since the wait began, less the longest time in which the client, the X server or
    // this program waited to run (as the looks of IsOver found it): a starved machine's, not the
    // client's. Restart does not reset it.
    int GetHeldMs() const;
    // The same since the last Restart: how long the client has owed its next answer.
    int GetStepHeldMs() const;

private:
    struct Process {
        int pid = 0;                         // 0: unknown
        int64 active = 0;                    // ns the process ran or waited to run, at the last look
        int64 waited = 0, first_waited = -1; // ns it waited to run, at the last and the first look
        int64 step_waited = -1;              // and at the last look before the last Restart
        bool runnable = false;
    };
    static bool Look(Process& p, bool& ended);
    int HeldSince(uint32 from, int64 Process::*waited_then) const;

    Window window;
    bool looked = false; // the processes are found at the first look: a prompt answer needs none
    Process owner, server, self;
    uint32 begin, start, last; // the wait's, the step's, the last look's
    int silent = 0;
    bool ended = false;
};

} // namespace Qor
