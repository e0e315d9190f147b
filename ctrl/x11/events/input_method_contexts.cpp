// The windows' input contexts: created, focused, retired after their window closes, destroyed.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/host/window_host.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"

namespace Qor {
namespace InputMethodDetail {

namespace {

Window focused_context = 0;
char quiet_timer; // the identity of the timer that destroys the contexts of closed windows

// How long the server must be quiet about a closed window before its context goes: each key
// it hands back comes within milliseconds of the one before.
constexpr int RETIRED_QUIET_MS = 1000;

void DestroyQuietContexts()
{
    // A timer's calls share one second, as an event's do.
    InputMethodWaits waits;
    // A gone server is forgotten with the contexts: it would never answer their closing.
    ForgetInputMethodServerIfGone();
    if(DestroyRetiredContexts(false))
        ScheduleTimer(RETIRED_QUIET_MS, MakeCallback(DestroyQuietContexts), &quiet_timer);
}

} // namespace

bool DestroyRetiredContexts(bool all)
{
    CancelTimers(&quiet_timer);
    ClosedWindows& closed = GetHostState().closed_windows;
    uint32 now = MonotonicMs();
    bool kept = false;
    // A server dropped meanwhile takes the rest with it.
    for(int i = 0; i < closed.GetCount(); i++)
        if(XIC xic = closed[i].xic; xic && (all || int(now - closed[i].key_ms) >= RETIRED_QUIET_MS)) {
            closed[i].xic = nullptr;
            Watched([&] { XDestroyIC(xic); });
        }
        else
            kept = kept || xic;
    return kept;
}

void ForgetContexts()
{
    WindowMap& map = GetWindowMap();
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i)) {
            map[i].xic = nullptr;
            map[i].composition = Composition();
        }
    ClosedWindows& closed = GetHostState().closed_windows;
    for(int i = 0; i < closed.GetCount(); i++)
        closed[i].xic = nullptr;
    CancelTimers(&quiet_timer);
}

// Each open window takes the method up, the focused one focused.
void GiveContextsToWindows()
{
    WindowMap& map = GetWindowMap();
    Window focus = GetHostState().focus_window;
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i) && map[i].ctrl)
            EnsureInputContext(map.GetWindow(i), map.GetWindow(i) == focus);
}

XIC LiveContextOf(Window w)
{
    WindowMapEntry* e = GetWindowMap().Get(w);
    if(!e || !e->xic)
        return nullptr;
    ForgetInputMethodServerIfGone();
    e = GetWindowMap().Get(w);
    return e ? e->xic : nullptr;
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
    ClosedWindow* closed = GetHostState().closed_windows.Find(w);
    QOR_ASSERT(closed, "a window's input context is retired once the window is recorded closed");
    closed->xic = xic;
    closed->key_ms = MonotonicMs();
    CancelTimers(&quiet_timer);
    ScheduleTimer(RETIRED_QUIET_MS, MakeCallback(DestroyQuietContexts), &quiet_timer);
}

void NoteRetiredWindowKey(Window w)
{
    if(ClosedWindow* closed = GetHostState().closed_windows.Find(w))
        closed->key_ms = MonotonicMs();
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
    XIC xic = LiveContextOf(w);
    if(!xic)
        return;
    if(focus)
        focused_context = w;
    else if(focused_context == w)
        focused_context = 0;
    Watched([&] { focus ? XSetICFocus(xic) : XUnsetICFocus(xic); });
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
    if(filter & ~KeyPressMask & ~KeyReleaseMask)
        SelectMore(w, filter);
    if(focused)
        FocusInputContext(w, true);
}

} // namespace Qor
