// Input that waits in the queue, as it does after the program was busy for a moment, over a
// slow connection or from a fast typist: XTest events sent with no round trip between them
// and read into the connection's queue together while the program is busy, so that its
// loop comes to all of them at once. They are sent inside the window system's own loop,
// whose turns read the pointer and modifiers of the moment as a program's do (the Pump
// helpers of input_window.h dispatch without such turns).
#pragma once

#include "tests/support/x11/input_window.h"

#include <functional>
#include <sys/types.h>
#include <vector>

namespace QorTest {

// One XTest event: a key (by keysym), a pointer button, or a pointer move to a point on
// the screen; or a pause between events.
struct FakeInput {
    enum Kind { KEY, BUTTON, MOTION, PAUSE } kind;
    unsigned long code = 0; // keysym, button or milliseconds
    bool press = false;
    Qor::Point to;
};

inline FakeInput KeyDown(KeySym key) { return { FakeInput::KEY, key, true, {} }; }
inline FakeInput KeyUp(KeySym key) { return { FakeInput::KEY, key, false, {} }; }
inline FakeInput ButtonDown(unsigned button = 1) { return { FakeInput::BUTTON, button, true, {} }; }
inline FakeInput ButtonUp(unsigned button = 1) { return { FakeInput::BUTTON, button, false, {} }; }
// The typist rests before the next event (a Typist goes on stopping the program meanwhile).
inline FakeInput Pause(int ms) { return { FakeInput::PAUSE, (unsigned long)ms, false, {} }; }
// A move to p in window w (its place on the screen is asked when the event is made, before
// anything is sent).
FakeInput MoveTo(Window w, Qor::Point p);

// The events of one burst: sent with no round trip between them.
using Burst = std::vector<FakeInput>;

// Sends one burst from inside the loop (a timer or a handler), waits until the server has
// it, and keeps the program busy for busy_ms, so that the loop's next turn finds it all
// queued.
void QueueBurst(const Burst& events, int busy_ms);

// Runs the event loop of loop, as a modal run does, and sends the bursts from its timers:
// each is read into the queue with one round trip after its last event, the program is
// kept busy for busy_ms, and the next burst waits until the loop has handled this one.
// After the last burst the loop ends as soon as done answers true; at limit_ms it ends
// anyway, with a test failure. The answer: whether done answered true.
bool RunQueuedInput(Qor::Ctrl& loop, const std::vector<Burst>& bursts, std::function<bool()> done, int limit_ms = 5000,
                    int busy_ms = 200);

// A fast typist, or a typing tool, that does not wait for the program: a process of its own
// plays the events pause_ms apart on a connection of its own while the program runs on, and
// ends with the object at the latest.
class Typist {
public:
    // A busy program besides: with stop_ms, the program (this process) is stopped for
    // stop_ms every period_ms while the events are played, as a save or a listing keeps it
    // from reading, and let go on again at the end.
    Typist(const Burst& events, int pause_ms, int stop_ms = 0, int period_ms = 0);
    ~Typist();
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;

    // Whether every event has been played (the process ended having sent them all).
    bool Done();
    // The process that types.
    pid_t GetPid() const { return pid; }

private:
    pid_t pid = -1;
    bool done = false;
};

} // namespace QorTest
