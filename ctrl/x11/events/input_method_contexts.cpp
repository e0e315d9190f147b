// The windows' input contexts: created, focused, retired after their window closes, destroyed.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/host/window_host.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"

namespace Qor {
namespace InputMethodDetail {

Vector<RetiredContext> retired;

namespace {

Window focused_context = 0;

// How long the server must be quiet about a closed window before its context goes: each key
// it hands back comes within milliseconds of the one before.
constexpr int RETIRED_QUIET_MS = 1000;

} // namespace

// Destroys the retired contexts, all of them or those the server has been quiet about.
void DestroyRetiredContexts(bool all)
{
    uint32 now = MonotonicMs();
    // A server dropped meanwhile takes the rest with it.
    for(int i = retired.GetCount() - 1; i >= 0 && i < retired.GetCount(); i--)
        if(all || int(now - retired[i].last_ms) >= RETIRED_QUIET_MS) {
            XIC xic = retired[i].xic;
            retired.Remove(i);
            Watched([&] {
                XDestroyIC(xic);
                return 0;
            });
        }
    CancelTimers(&retired);
}

namespace {

void DestroyQuietContexts()
{
    // A timer's calls share one second, as an event's do.
    InputMethodWaits waits;
    // A gone server is forgotten with the contexts: it would never answer their closing.
    ForgetInputMethodServerIfGone();
    if(retired.IsEmpty())
        return;
    DestroyRetiredContexts(false);
    if(!retired.IsEmpty())
        ScheduleTimer(RETIRED_QUIET_MS, MakeCallback(DestroyQuietContexts), &retired);
}

} // namespace

// Each open window takes the method up, the focused one focused.
void GiveContextsToWindows()
{
    WindowMap& map = GetWindowMap();
    Window focus = GetHostState().focus_window;
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i) && map[i].ctrl)
            EnsureInputContext(map.GetWindow(i), map.GetWindow(i) == focus);
}

bool HasFocusedContext(Window w)
{
    WindowMapEntry* e = GetWindowMap().Get(w);
    return e && e->xic && focused_context == w;
}

} // namespace InputMethodDetail

using namespace InputMethodDetail;

void RetireInputContext(Window w, XIC xic)
{
    // A gone server is forgotten with every context: it would never answer the closing.
    ForgetInputMethodServerIfGone();
    if(!input_method)
        return;
    // Xlib's own method holds no keys.
    if(!server_window) {
        XDestroyIC(xic);
        return;
    }
    ForgetComposition(w);
    retired.Add({ w, xic, MonotonicMs() });
    CancelTimers(&retired);
    ScheduleTimer(RETIRED_QUIET_MS, MakeCallback(DestroyQuietContexts), &retired);
}

void NoteRetiredWindowKey(Window w)
{
    for(RetiredContext& r : retired)
        if(r.window == w)
            r.last_ms = MonotonicMs();
}

bool HasRetiredInputContext(Window w)
{
    for(const RetiredContext& r : retired)
        if(r.window == w)
            return true;
    return false;
}

XIC CreateInputContext(Window w, long& filter)
{
    filter = 0;
    ForgetInputMethodServerIfGone();
    if(!input_method)
        return nullptr;
    XIC xic = Watched([&] {
        return XCreateIC(input_method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w, nullptr);
    });
    ForgetComposition(w); // a window id used again composes nothing yet
    // The server may have gone while it made the context, or been dropped: then the context
    // went with it.
    if(xic)
        ForgetInputMethodServerIfGone();
    if(!xic || !input_method)
        return nullptr;
    char* failed = Watched([&] { return XGetICValues(xic, XNFilterEvents, &filter, nullptr); });
    if(!input_method)
        return nullptr;
    if(failed)
        filter = 0;
    return xic;
}

void FocusInputContext(Window w, bool focus)
{
    WindowMapEntry* e = GetWindowMap().Get(w);
    if(!e || !e->xic)
        return;
    ForgetInputMethodServerIfGone();
    // Found again: a gone server takes every context with it.
    e = GetWindowMap().Get(w);
    if(!e || !e->xic)
        return;
    XIC xic = e->xic;
    if(focus)
        focused_context = w;
    else if(focused_context == w)
        focused_context = 0;
    Watched([&] {
        if(focus)
            XSetICFocus(xic);
        else
            XUnsetICFocus(xic);
        return 0;
    });
}

void EnsureInputContext(Window w, bool focused)
{
    if(!input_method_requested || !w)
        return;
    if(awaiting_server && !input_method)
        return;
    WindowMapEntry* e = GetWindowMap().Get(w);
    if(!e || e->xic || !e->ctrl)
        return;
    if(!input_method && !OpenInputMethod()) {
        input_method_requested = false; // no method for this locale: never try again
        return;
    }
    long filter = 0;
    XIC xic = CreateInputContext(w, filter);
    // Found again: a server found gone meanwhile may have changed the map's contexts.
    e = GetWindowMap().Get(w);
    if(!xic || !e)
        return;
    e->xic = xic;
    XWindowAttributes a;
    if((filter & ~KeyPressMask & ~KeyReleaseMask) && XGetWindowAttributes(display, w, &a))
        XSelectInput(display, w, a.your_event_mask | filter);
    if(focused)
        FocusInputContext(w, true);
}

} // namespace Qor
