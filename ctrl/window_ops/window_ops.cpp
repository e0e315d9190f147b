// The weak callbacks of the window operations and their dispatch point: the control tree's
// way to the window system's operations on a top-level control.

#include "ctrl/window_ops/window_ops.h"

#include "ctrl/platform/platform.h"
#include "ctrl/tree/ctrl_class.h"
#include "ctrl/window_ops/window_ops_internal.h"
#include "foundation/callback_action.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace Qor {

namespace {

// Runs the window system's operation with the stored arguments while the control exists. A
// control asks for itself and the callback runs at once, so the target is never gone there;
// the weak hold keeps a callback that outlives its control from reaching it.
template <class... A>
class WeakWindowOpAction : public CallbackAction {
public:
    using Op = void (WindowPlatform::*)(Ctrl&, A...);
    WeakWindowOpAction(Ctrl* target, Op op, A... args) : target(target), op(op), args(args...) {}
    void Run() override
    {
        if(Ctrl* c = target.Get())
            std::apply([&](A... a) { (GetPlatform().*op)(*c, a...); }, args);
    }
    bool CanRun() override { return target.Get() != nullptr; }

private:
    WeakPointer<Ctrl> target;
    Op op;
    std::tuple<std::decay_t<A>...> args; // copies, as the caller's may not outlive a queued call
};

template <class... A>
void RunWeak(Ctrl* c, void (WindowPlatform::*op)(Ctrl&, A...), A... args)
{
    Callback cb(new WeakWindowOpAction<A...>(c, op, args...));
    RunOnGuiThread(cb);
}

void WaitForEventsOp(int ms) { GetPlatform().WaitForEvents(ms); }
void RunEventLoopOp(Ctrl* owner) { GetPlatform().RunEventLoop(owner); }

} // namespace

void RunOnGuiThread(Callback& cb) { cb.Run(); }

Callback MakeWeakWindowOp(Ctrl* c, void (WindowPlatform::*op)(Ctrl& c))
{
    return Callback(new WeakWindowOpAction<>(c, op));
}

// A control calls these with itself, alive; the null test serves callers without a control
// (tests), answering the starting value without reaching the window system.
bool EnableWindowOf(Ctrl* c, bool enable) { return c ? GetPlatform().EnableWindow(*c, enable) : enable; }

bool FocusWindowOf(Ctrl* c) { return c && GetPlatform().FocusWindow(*c); }

void WaitForEventsCall(int ms)
{
    Callback cb = MakeCallbackArg(WaitForEventsOp, ms);
    RunOnGuiThread(cb);
}

void EventLoopCall(Ctrl* owner)
{
    Callback cb = MakeCallbackArg(RunEventLoopOp, owner);
    RunOnGuiThread(cb);
}

void OpenPopupCall(Ctrl& c, Ctrl* owner, bool save_under, bool activate)
{
    GetPlatform().OpenPopup(c, owner, save_under, activate);
}

Rect GetWorkAreaAtCall(Point p) { return GetPlatform().GetWorkAreaAt(p); }

// A control without a window: the window system answers as for none (Platform's base).
void Ctrl::DestroyWindowCall() { RunWeak(this, &WindowPlatform::DestroyWindow); }
void Ctrl::ShowWindowCall(bool show) { RunWeak(this, &WindowPlatform::ShowWindow, show); }
void Ctrl::UpdateWindowCall() { RunWeak(this, &WindowPlatform::UpdateWindow); }
void Ctrl::ActivateWindowCall() { RunWeak(this, &WindowPlatform::ActivateWindow); }
bool Ctrl::EnableWindowCall(bool enable) { return EnableWindowOf(this, enable); }
bool Ctrl::FocusWindowCall() { return FocusWindowOf(this); }
void Ctrl::SetWindowRectCall(const Rect& r) { RunWeak<const Rect&>(this, &WindowPlatform::SetWindowRect, r); }
void Ctrl::UpdateWindowRectCall(const Rect& r) { RunWeak<const Rect&>(this, &WindowPlatform::UpdateWindowRect, r); }

void Ctrl::ScrollWindowCall(const Rect& r, int dx, int dy)
{
    RunWeak<const Rect&, int, int>(this, &WindowPlatform::ScrollWindow, r, dx, dy);
}

} // namespace Qor
