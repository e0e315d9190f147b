// The platform-independent side of loops: their end, the innermost loop control and the
// nested loop of a control.

#include "ctrl/loop/event_loop.h"

#include "ctrl/platform/platform.h"
#include "ctrl/tree/global_refs.h"
#include "foundation/assert.h"

namespace Qor {

// Ends loops by clearing the control's in-loop flag, forwards loop questions to the installed
// platform, and runs a control as a temporary modal child. The innermost loop control is handed
// out by reference, so a caller can replace it.
Ctrl*& LoopCtrl()
{
    static Ctrl* ctrl = nullptr;
    return ctrl;
}

bool ProcessPendingEventsCall() { return GetPlatform().ProcessPendingEvents(); }

bool IsPaintingWindowCall() { return GetPlatform().IsPaintingWindow(); }

int RequestDrawnMarkCall() { return GetPlatform().RequestDrawnMark(); }

bool IsDrawnBeforeInputCall(int mark) { return mark <= 0 || GetPlatform().IsDrawnBeforeInput(mark); }

void WakeEventLoop() {}

void Ctrl::EndLoop()
{
    SetInLoop(false);
    WakeEventLoop();
}

void Ctrl::EndLoop(int code)
{
    SetInLoop(false);
    SetExitCode(code);
    WakeEventLoop();
}

bool Ctrl::IsCurrentLoopCtrl() const { return LoopCtrl() == this; }

void LocalLoop::CancelInteraction() { EndLoop(); }

void LocalLoop::Run()
{
    QOR_ASSERT(master, "a local loop run without a master");
    master->AppendChild(*this);
    // Saved before SetFocus takes the focus away, and held weakly because the loop's handlers may
    // destroy that control.
    WeakPointer<Ctrl> focus = GetCtrlGlobalRefs().focus_ctrl;
    SetCapture();
    SetFocus();
    EventLoopCall(this);
    // Leaves the master's tree before the old focus returns.
    Detach();
    if(focus)
        focus->SetFocus();
}

} // namespace Qor
