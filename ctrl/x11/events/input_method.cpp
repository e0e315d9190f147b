// The input method of the locale.

#include "ctrl/x11/events/x_events.h"

#include "ctrl/x11/host/window_host.h"

#include <X11/Xlocale.h>

namespace Qor {

namespace {

// Opening the method parses the locale's compose table, a large share of the start-up:
// start-up only asks for it, and the first key press opens it.
bool input_method_requested = false;
// The server of the method went away: keys are looked up without a method until a server
// offers one again (a method of Xlib's own opened meanwhile would keep the server out).
bool awaiting_server = false;

void ServerBack(::Display*, XPointer, XPointer);
void ServerGone(XIM, XPointer, XPointer);

// The method the environment names (XMODIFIERS), which a server may serve; Xlib's own
// without one.
bool OpenServerMethod()
{
    if(!display || !XSupportsLocale())
        return false;
    // An empty modifier list takes XMODIFIERS from the environment.
    XSetLocaleModifiers("");
    input_method = XOpenIM(display, nullptr, nullptr, nullptr);
    if(input_method) {
        XIMCallback gone = { nullptr, ServerGone };
        XSetIMValues(input_method, XNDestroyCallback, &gone, nullptr);
    }
    return input_method != nullptr;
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
        XRegisterIMInstantiateCallback(display, nullptr, nullptr, nullptr, ServerBack, nullptr);
    }
}

// Xlib has closed the method and destroyed its contexts when it tells: they are only
// forgotten here, never used or destroyed again.
void ServerGone(XIM, XPointer, XPointer)
{
    input_method = nullptr;
    WindowMap& map = GetWindowMap();
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i))
            map[i].xic = nullptr;
    AwaitServer(true);
}

// A server offers a method again: every open window takes it up, the focused one focused.
void ServerBack(::Display*, XPointer, XPointer)
{
    // Not yet answering: the next offer tells again.
    if(!awaiting_server || input_method || !OpenServerMethod())
        return;
    AwaitServer(false);
    WindowMap& map = GetWindowMap();
    Window focus = GetHostState().focus_window;
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i) && map[i].ctrl)
            EnsureInputContext(map.GetWindow(i), map.GetWindow(i) == focus);
}

} // namespace

void RequestInputMethod() { input_method_requested = true; }

bool FilterInputMethodEvent(XEvent* event)
{
    // While a server is awaited, Xlib learns of a new one through events of the root window.
    return (input_method || awaiting_server) && XFilterEvent(event, X_NONE);
}

void EnsureInputContext(Window w, bool focused)
{
    if(!input_method_requested || awaiting_server || !w)
        return;
    WindowMapEntry* e = GetWindowMap().Get(w);
    if(!e || e->xic || !e->ctrl)
        return;
    if(!input_method && !OpenInputMethod()) {
        input_method_requested = false; // no method for this locale: never try again
        return;
    }
    e->xic = XCreateIC(input_method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w, nullptr);
    long filter = 0;
    XWindowAttributes a;
    if(e->xic && !XGetICValues(e->xic, XNFilterEvents, &filter, nullptr) &&
       (filter & ~KeyPressMask & ~KeyReleaseMask) && XGetWindowAttributes(display, w, &a))
        XSelectInput(display, w, a.your_event_mask | filter);
    if(e->xic && focused)
        XSetICFocus(e->xic);
}

bool OpenInputMethod()
{
    if(input_method || OpenServerMethod())
        return true;
    if(!display || !XSupportsLocale())
        return false;
    // Without the method the environment names, Xlib's own composes with the locale's table.
    XSetLocaleModifiers("@im=none");
    input_method = XOpenIM(display, nullptr, nullptr, nullptr);
    return input_method != nullptr;
}

void CloseInputMethod()
{
    input_method_requested = false;
    AwaitServer(false);
    if(input_method)
        XCloseIM(input_method);
    input_method = nullptr;
}

} // namespace Qor
