// The input method of the locale, and the server behind it as it starts, goes away and comes
// back.

#include "ctrl/x11/events/x_events.h"

#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/x11_errors.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"
#include "foundation/process.h"

#include <X11/Xlocale.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <poll.h>
#include <string>

namespace Qor {

namespace {

// Opening the method parses the locale's compose table, a large share of the start-up:
// start-up only asks for it, and the first key press opens it.
bool input_method_requested = false;
// Xlib is watched for a server that offers the method the environment names: the one in use
// went away, or it was missing when the method was opened.
bool awaiting_server = false;
// Xlib's own method, open while the named server is missing (a desktop that starts its
// programs before its input method): it composes until the server comes, then gives way.
bool stand_in = false;
// While a server's method is open, the window that owns the server's selection: once it is
// destroyed, every call that waits for the server's answer would wait for good.
Window server_window = 0;
Atom server_atom = X_NONE;

// How long an offered server may take to answer before it is asked again later: Xlib tells of
// a server only when the offer changes, and not while the program is inside Xlib.
constexpr int SERVER_ANSWER_MS = 500;
constexpr int RETRY_FIRST_MS = 100;
constexpr int RETRY_LAST_MS = 10000;
int retry_ms = RETRY_FIRST_MS;

// The contexts of closed windows that the server may still hand keys back on.
struct RetiredContext {
    Window window;
    XIC xic;
    uint32 last_ms; // when the window closed or its last key was read
};
Vector<RetiredContext> retired;
// How long the server must be quiet about a closed window before its context goes: each key
// it hands back comes within milliseconds of the one before.
constexpr int RETIRED_QUIET_MS = 1000;

void ServerBack(::Display*, XPointer, XPointer);
void ServerGone(XIM, XPointer, XPointer);
void ScheduleServerRetry();

// The selection a server of the method that XMODIFIERS names owns; None when it names none
// (or Xlib's own, "none" and "local").
Atom NamedServerAtom()
{
    const char* modifiers = getenv("XMODIFIERS");
    const char* at = modifiers ? strstr(modifiers, "@im=") : nullptr;
    if(!at)
        return X_NONE;
    at += 4;
    std::string name(at, strcspn(at, "@"));
    if(name.empty() || name == "none" || name == "local")
        return X_NONE;
    return AtomOf(("@server=" + name).c_str());
}

// Whether the owner of the server's selection answers a request for its transport within a
// time limit. Opening the method asks the same and waits for the answer without a limit: a
// server restarted again, or still starting, would hold the program for good.
bool ServerAnswers(Atom server)
{
    if(!XGetSelectionOwner(display, server))
        return false;
    uint32 asked_at = MonotonicMs();
    Window probe = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    Atom property = AtomOf("QOR_INPUT_METHOD_TRANSPORT");
    XConvertSelection(display, server, AtomOf("TRANSPORT"), property, probe, X_CURRENT_TIME);
    XFlush(display);
    bool answered = false;
    for(;;) {
        XEvent e;
        if(XCheckTypedWindowEvent(display, probe, SelectionNotify, &e)) {
            answered = e.xselection.property != X_NONE;
            break;
        }
        int left = SERVER_ANSWER_MS - int(MonotonicMs() - asked_at);
        if(left <= 0)
            break;
        pollfd p = { ConnectionNumber(display), POLLIN, 0 };
        poll(&p, 1, std::min(left, 20));
    }
    XDestroyWindow(display, probe);
    return answered;
}

int IsDestroyNoticeOf(::Display*, XEvent* e, XPointer w)
{
    return e->type == DestroyNotify && e->xdestroywindow.window == *reinterpret_cast<Window*>(w);
}

// The notice of window w's destruction, taken from the queue.
bool TakeDestroyNotice(Window w, XEvent& e)
{
    return XCheckIfEvent(display, &e, IsDestroyNoticeOf, reinterpret_cast<XPointer>(&w));
}

// The server's window tells of its destruction on this connection too, so that a call into
// the method can see it queued before it waits.
void WatchServerWindow(Window w)
{
    bool trap = BeginErrorTrap();
    XWindowAttributes a;
    if(XGetWindowAttributes(display, w, &a))
        XSelectInput(display, w, a.your_event_mask | StructureNotifyMask);
    EndErrorTrap(trap);
}

// The method of the server the environment names, when that server answers; Xlib's choice
// when the environment names none. Sets nothing.
XIM OpenServerMethod(Window& owner)
{
    owner = 0;
    if(!display || !XSupportsLocale())
        return nullptr;
    Atom server = NamedServerAtom();
    if(server && !ServerAnswers(server))
        return nullptr;
    owner = server ? XGetSelectionOwner(display, server) : 0;
    // A restarted server's window may have the id of the gone one's: a notice of the old one's
    // destruction still queued goes to Xlib now, before it could be taken for the new one's.
    XEvent notice;
    while(owner && TakeDestroyNotice(owner, notice))
        XFilterEvent(&notice, X_NONE);
    // An empty modifier list takes XMODIFIERS from the environment.
    XSetLocaleModifiers("");
    XIM im = XOpenIM(display, nullptr, nullptr, nullptr);
    if(!im)
        return nullptr;
    XIMCallback gone = { nullptr, ServerGone };
    XSetIMValues(im, XNDestroyCallback, &gone, nullptr);
    server_atom = server;
    if(owner)
        WatchServerWindow(owner);
    return im;
}

// Xlib is asked once to tell of a new server, and the request stays: taking it back from
// within its own call loses Xlib's copy of it, and taking back the last one clears every event
// selection of the root window, the toolkit's on the shared connection included.
void AwaitServer(bool await)
{
    static ::Display* asked_on = nullptr;
    awaiting_server = await && display;
    if(awaiting_server && asked_on != display) {
        asked_on = display;
        // Xlib watches for a server of the method the modifiers name at the moment: those of
        // the environment, not Xlib's own a stand-in was opened with.
        XSetLocaleModifiers("");
        XRegisterIMInstantiateCallback(display, nullptr, nullptr, nullptr, ServerBack, nullptr);
    }
}

// The method and every window's input context are forgotten, never used or destroyed again:
// Xlib has closed them when it tells, and a gone server would never answer their calls.
void ForgetServer()
{
    input_method = nullptr;
    server_window = 0;
    stand_in = false;
    WindowMap& map = GetWindowMap();
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i))
            map[i].xic = nullptr;
    retired.Clear();
    CancelTimers(&retired);
    AwaitServer(true);
    // A server restarted before the program noticed offers nothing new: it is asked at once.
    retry_ms = RETRY_FIRST_MS;
    ScheduleServerRetry();
}

void ServerGone(XIM im, XPointer, XPointer)
{
    // A method forgotten before Xlib read the notice is not the one in use any more.
    if(im == input_method)
        ForgetServer();
}

// Destroys the retired contexts, all of them or those the server has been quiet about.
void DestroyRetiredContexts(bool all)
{
    uint32 now = MonotonicMs();
    for(int i = retired.GetCount() - 1; i >= 0; i--)
        if(all || int(now - retired[i].last_ms) >= RETIRED_QUIET_MS) {
            XIC xic = retired[i].xic;
            retired.Remove(i);
            XDestroyIC(xic);
        }
    CancelTimers(&retired);
}

void DestroyQuietContexts()
{
    // A gone server is forgotten with the contexts: it would never answer their closing.
    if(!IsInputMethodServerThere())
        return;
    DestroyRetiredContexts(false);
    if(!retired.IsEmpty())
        ScheduleTimer(RETIRED_QUIET_MS, MakeCallback(DestroyQuietContexts), &retired);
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

// An offer that was not taken up (the server not answering yet, or told of inside Xlib, where
// the method cannot be opened) is taken up later, less often while it keeps failing.
void RetryServer() { ServerBack(display, nullptr, nullptr); }

void ScheduleServerRetry()
{
    CancelTimers(&retry_ms);
    ScheduleTimer(retry_ms, MakeCallback(RetryServer), &retry_ms);
    retry_ms = std::min(retry_ms * 2, RETRY_LAST_MS);
}

// A server offers a method: it replaces the stand-in, or ends the wait for one.
void ServerBack(::Display*, XPointer, XPointer)
{
    if(!awaiting_server || (input_method && !stand_in))
        return;
    Window owner = 0;
    XIM im = OpenServerMethod(owner);
    if(!im) {
        if(NamedServerAtom() && XGetSelectionOwner(display, NamedServerAtom()))
            ScheduleServerRetry();
        return;
    }
    CancelTimers(&retry_ms);
    retry_ms = RETRY_FIRST_MS;
    if(stand_in) {
        // Xlib's own method answers at once: its contexts go with it.
        DestroyRetiredContexts(true);
        WindowMap& map = GetWindowMap();
        for(int i = 0; i < map.GetCount(); i++)
            if(map.IsLinked(i) && map[i].xic) {
                XDestroyIC(map[i].xic);
                map[i].xic = nullptr;
            }
        XCloseIM(input_method);
    }
    input_method = im;
    server_window = owner;
    stand_in = false;
    AwaitServer(false);
    GiveContextsToWindows();
}

} // namespace

void RequestInputMethod() { input_method_requested = true; }

bool IsInputMethodServerThere()
{
    if(!input_method || !server_window)
        return input_method != nullptr;
    XEvent e;
    bool noticed = TakeDestroyNotice(server_window, e);
    // The notice may still be on its way, or another server may own the selection already.
    if(!noticed && XGetSelectionOwner(display, server_atom) == server_window)
        return true;
    noticed = noticed || TakeDestroyNotice(server_window, e);
    // Xlib closes the method when it reads the notice, and tells (ServerGone).
    if(noticed)
        XFilterEvent(&e, X_NONE);
    if(input_method)
        ForgetServer();
    return false;
}

bool UsesInputMethodServer() { return input_method && server_window; }

void RetireInputContext(Window w, XIC xic)
{
    // A gone server is forgotten with every context: it would never answer the closing.
    if(!IsInputMethodServerThere())
        return;
    // Xlib's own method holds no keys.
    if(!server_window) {
        XDestroyIC(xic);
        return;
    }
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

bool OfferToInputMethod(XEvent* event)
{
    bool key = event->type == KeyPress || event->type == KeyRelease;
    // A key handed to a gone server's method would wait for its answer for good.
    if(key && !IsInputMethodServerThere())
        return false;
    // While a server is awaited, Xlib learns of a new one through events of the root window.
    return (input_method || (awaiting_server && !key)) && XFilterEvent(event, X_NONE);
}

XIC CreateInputContext(Window w, long& filter)
{
    filter = 0;
    if(!IsInputMethodServerThere())
        return nullptr;
    XIC xic = XCreateIC(input_method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w, nullptr);
    // The server may have gone while it made the context: then the context is forgotten too.
    if(!xic || !IsInputMethodServerThere())
        return nullptr;
    if(XGetICValues(xic, XNFilterEvents, &filter, nullptr))
        filter = 0;
    return xic;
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
        XSetICFocus(xic);
}

bool OpenInputMethod()
{
    if(input_method)
        return true;
    if(!display || !XSupportsLocale())
        return false;
    Window owner = 0;
    if(XIM im = OpenServerMethod(owner)) {
        input_method = im;
        server_window = owner;
        return true;
    }
    // Without the method the environment names, Xlib's own composes with the locale's table.
    XSetLocaleModifiers("@im=none");
    input_method = XOpenIM(display, nullptr, nullptr, nullptr);
    server_window = 0;
    // A server named but missing may start later: it is taken up when it comes.
    stand_in = input_method && NamedServerAtom();
    if(stand_in)
        AwaitServer(true);
    return input_method != nullptr;
}

void CloseInputMethod()
{
    input_method_requested = false;
    // A gone server would never answer the closing.
    if(IsInputMethodServerThere()) {
        DestroyRetiredContexts(true);
        XCloseIM(input_method);
    }
    retired.Clear();
    CancelTimers(&retired);
    AwaitServer(false);
    CancelTimers(&retry_ms);
    retry_ms = RETRY_FIRST_MS;
    input_method = nullptr;
    server_window = 0;
    stand_in = false;
}

} // namespace Qor
