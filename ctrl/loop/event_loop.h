// Loops: one loop function serves the outermost loop and every nested one. A loop runs for
// a control until its in-loop flag is cleared (Ctrl::EndLoop) or its window closes; the
// caller reads the control's exit code afterwards. The window system installs the loop.
#pragma once

#include "ctrl/tree/ctrl_class.h"
#include "ctrl/window_ops/window_ops.h"

namespace Qor {

// The control of the innermost running loop; null while no loop with a control runs.
Ctrl*& LoopCtrl();

// Keeps the interface alive during long work; false without a window system.
bool ProcessPendingEventsCall();
// Whether a window is being painted; false without a window system. Work that would open
// windows or run events waits until the paint is done.
bool IsPaintingWindowCall();
// A paint's drawing reaches the screen after the program sent it, and input made meanwhile
// was aimed at what the screen showed before. From inside a paint: the number of a mark that
// follows this paint to the window system (0 without one).
int RequestDrawnMarkCall();
// Whether the screen showed what was painted before that mark when the input being handled
// was made; true without a window system, and for mark 0.
bool IsDrawnBeforeInputCall(int mark);
// Would wake a waiting loop; nothing to do with one thread: a loop ended by a handler or a
// timer tests its end before it waits again.
void WakeEventLoop();

// A nested loop on behalf of master: it takes the capture and the focus, and ends when the
// capture is cancelled.
class LocalLoop : public Ctrl {
public:
    LocalLoop() = default;
    ~LocalLoop() override = default;

    void CancelInteraction() override;
    LocalLoop& SetMaster(Ctrl& m)
    {
        master = &m;
        return *this;
    }
    void Run();

private:
    Ctrl* master = nullptr;
};

} // namespace Qor
