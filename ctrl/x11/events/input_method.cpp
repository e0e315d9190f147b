// The input method of the locale: opened, offered events, forgotten with a server gone or stuck, closed.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/display/x11_errors.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/timer/timer.h"

#include <X11/Xlocale.h>
#include <X11/Xutil.h>
#include <algorithm>

namespace Qor {
namespace InputMethodDetail {

bool input_method_requested = false;
bool stand_in = false;
Window server_window = 0;

namespace {

// A key was last read while its window's context had no filter (OfferToInputMethod).
bool mark_left = false;

// The selection the server whose method is open owns.
Atom server_atom = X_NONE;

bool IsDestroyNoticeOf(const XEvent& e, Window w) { return e.type == DestroyNotify && e.xdestroywindow.window == w; }

void ServerGone(XIM im, XPointer, XPointer)
{
    // A method forgotten before Xlib read the notice is not the one in use any more.
    if(im == input_method)
        ForgetServer();
}

// The method is forgotten with the contexts and compositions and what was learned of its server.
void ForgetMethod(bool await_server)
{
    input_method = nullptr;
    mark_left = false;
    server_window = 0;
    stand_in = false;
    ForgetContexts();
    end_answers = EndAnswers();
    retry_ms = RETRY_FIRST_MS;
    AwaitServer(await_server);
}

} // namespace

void SelectMore(Window w, long mask)
{
    bool trap = BeginErrorTrap();
    XWindowAttributes a;
    if(XGetWindowAttributes(display, w, &a))
        XSelectInput(display, w, a.your_event_mask | mask);
    EndErrorTrap(trap);
}

// The method of the server the environment names, when that server answers (answered: it did
// already); Xlib's choice when the environment names none. Sets nothing.
XIM OpenServerMethod(Window& owner, bool answered)
{
    owner = 0;
    if(!display || !XSupportsLocale())
        return nullptr;
    Atom server = NamedServerAtom();
    if(server && !answered && !ServerAnswers(server, SERVER_ANSWER_MS))
        return nullptr;
    owner = server ? XGetSelectionOwner(display, server) : 0;
    // A restarted server's window may have the id of the gone one's: a notice of the old one's
    // destruction still queued goes to Xlib now, before it could be taken for the new one's.
    XEvent notice;
    while(owner && TakeQueued(notice, [&](const XEvent& e) { return IsDestroyNoticeOf(e, owner); }))
        XFilterEvent(&notice, X_NONE);
    // An empty modifier list takes XMODIFIERS from the environment.
    XSetLocaleModifiers("");
    // A server's opening is watched; only the limit ends it: Xlib's undoing of an opening is not
    // to be hurried.
    GetCallWatch().Begin(server != X_NONE, 0);
    XIM im = XOpenIM(display, nullptr, nullptr, nullptr);
    bool released = GetCallWatch().End();
    if(im && released) {
        // Opened in part: Xlib is shown the server's window gone, and drops it without asking.
        ShowServerWindowGone(owner);
        im = nullptr;
    }
    if(!im) {
        GetCallWatch().Stop();
        return nullptr;
    }
    XIMCallback gone = { nullptr, ServerGone };
    XSetIMValues(im, XNDestroyCallback, &gone, nullptr);
    server_atom = server;
    // The server's window tells of its destruction on this connection too, so that a call into
    // the method can see it queued before it waits.
    if(owner)
        SelectMore(owner, StructureNotifyMask);
    return im;
}

// The method and every window's input context are forgotten, never used or destroyed again:
// Xlib has closed them when it tells, and a gone server would never answer their calls.
void ForgetServer()
{
    ForgetMethod(true);
    // What it held is the program's own again: it is read anew, without the server.
    ReturnHeldKeys();
    // A server restarted before the program noticed offers nothing new: it is asked at once.
    ScheduleServerRetry();
    // The watch's thread and connection go with the server (a call watched ends first).
    if(!GetCallWatch().IsWatching())
        GetCallWatch().Stop();
}

// Xlib is handed the destruction of the server's window w as if the server had gone: it then
// closes the method and its contexts without a word to the server, takes its filters off the
// program's windows, and tells (ServerGone).
void ShowServerWindowGone(Window w)
{
    XEvent e = {};
    e.xdestroywindow.type = DestroyNotify;
    e.xdestroywindow.send_event = true;
    e.xdestroywindow.display = display;
    e.xdestroywindow.event = w;
    e.xdestroywindow.window = w;
    XFilterEvent(&e, X_NONE);
}

void AnswerQueuedPings()
{
    for(XEvent ping; TakeQueued(ping, IsPing);)
        AnswerPing(ping);
}

// A server gone, or stuck (stopped or hung: it let a call wait past the limit), is dropped, and
// taken up again once it answers.
void DropStuckServer()
{
    if(!input_method || !server_window)
        return;
    ShowServerWindowGone(server_window);
    if(input_method && server_window)
        ForgetServer();
}

} // namespace InputMethodDetail

using namespace InputMethodDetail;

void RequestInputMethod() { input_method_requested = true; }

bool IsInputMethodServerThere()
{
    if(!input_method || !server_window)
        return input_method != nullptr;
    // After the round trip, a notice of the window's destruction sent before is queued: a
    // restarted server may own the selection with the gone one's window id.
    return XGetSelectionOwner(display, server_atom) == server_window &&
           !IsQueued([](const XEvent& e) { return IsDestroyNoticeOf(e, server_window); });
}

void ForgetInputMethodServerIfGone()
{
    // A notice of the window's destruction still queued goes to Xlib before the next opening.
    if(UsesInputMethodServer() && !IsInputMethodServerThere())
        DropStuckServer();
}

bool UsesInputMethodServer() { return input_method && server_window; }

bool OfferToInputMethod(XEvent* event)
{
    if(WatchForServer(*event))
        return true;
    if(!input_method)
        return false;
    if(!UsesInputMethodServer())
        return XFilterEvent(event, X_NONE); // Xlib's own method answers at once
    if(event->type != KeyPress && event->type != KeyRelease) {
        if(event->type != ClientMessage)
            return XFilterEvent(event, X_NONE);
        // The server's messages may make Xlib wait for it.
        if(!Watched([&] { return XFilterEvent(event, X_NONE); }) || !UsesInputMethodServer())
            return false;
        NoteServerMessage();
        return true;
    }
    XKeyEvent& k = event->xkey;
    NoteRetiredWindowKey(k.window);
    // A key put back to be read again without the server.
    if(IsPassingKey(*event))
        return false;
    // The first key of a burst times the server's pace: how long it may be silent over keys.
    if(event->type == KeyPress && !HoldsKeys())
        TimeServerPace();
    // Held from here on: a server found gone or dropped while the key is offered gives it
    // back, behind the keys it held before, to be read again. The server's hand-back of a key
    // held is that key: it is held once.
    bool held_now = HoldKey(*event);
    // A key handed to a gone server's method would wait for its answer for good.
    ForgetInputMethodServerIfGone();
    if(!input_method)
        return true;
    // A key whose wait for the answer was cut short (its event's time was spent) was sent all
    // the same: the server has it, and hands it back or composes it.
    auto filter = [&] { return Watched([&] { return XFilterEvent(event, X_NONE); }) || GetCallWatch().WasReleased(); };
    bool taken = filter();
    // A server dropped meanwhile gave the key back, to be read again.
    if(!UsesInputMethodServer())
        return true;
    // Xlib marks a hand-back it puts on the queue, and lets the next key its filter sees pass
    // unasked, taking it for that hand-back. A key read while its window's context is unfocused
    // reaches no filter: the mark stays, and the next key typed into the focused context would
    // pass the server by, ahead of the keys the server still holds. The first offer took the
    // mark away: offered again, it goes to the server, behind them.
    bool filtered = HasFocusedContext(k.window);
    if(filtered && mark_left && held_now && !taken) {
        taken = filter();
        if(!UsesInputMethodServer())
            return true;
    }
    mark_left = !filtered;
    if(taken) {
        if(CanEndComposition(*event))
            NoteServerKey(k, true);
        return true;
    }
    if(held_now)
        DropLastHeldKey();
    // Handed back out of order (a release before its press): it comes again, in order.
    bool again = OrderHandedBackKey(*event);
    // A key handed back after the server took keys typed later (End, then letters at once)
    // ends nothing: they may compose.
    if(!NoteKeyAnswered(k) && CanEndComposition(*event))
        NoteServerKey(k, false);
    return again;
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
    if(stand_in) {
        AwaitServer(true);
        ScheduleServerRetry();
    }
    return input_method != nullptr;
}

void CloseInputMethod()
{
    // A server in use answers its closing within milliseconds: one that does not is not waited
    // for long (a program ending with a stopped server ends at once), nor longer than the end
    // it is part of has left.
    InputMethodWaits waits(std::min(INPUT_METHOD_END_MS, ServerWaitLeftMs()));
    input_method_requested = false;
    // A gone server would never answer the closing, a stuck one is not waited for.
    ForgetInputMethodServerIfGone();
    if(input_method)
        DestroyRetiredContexts(true);
    if(XIM im = input_method) {
        GetCallWatch().Begin(false, server_window);
        XCloseIM(im);
        GetCallWatch().End();
    }
    // Windows still open type on without a context, as before the method was asked for.
    ForgetMethod(false);
    ForgetHeldKeys();
    // No server in use: the watch's connection and thread go until one is.
    GetCallWatch().Stop();
}

} // namespace Qor
