// The input method and the windows' contexts: opened, offered events, forgotten with a server, closed.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"

#include <algorithm>

namespace Qor {
namespace InputMethodDetail {

namespace {

char quiet_timer; // the timer's identity

// How long the server must be quiet about a closed window before its context goes.
constexpr int RETIRED_QUIET_MS = 1000;

// The method and contexts are forgotten, never used again: a gone server would never answer.
void ForgetServer()
{
    bool answered = GetCallWatch().CallsAnswered() != method.answered_at_opening;
    ForgetMethod(true);
    if(!answered)
        method.server.OpeningFailed();
    ReturnHeldKeys();
    // A server restarted before the program noticed announces nothing new: it is asked at once.
    ScheduleServerRetry();
    // The watch goes with the server, after a call watched ends.
    if(!GetCallWatch().IsWatching())
        GetCallWatch().Stop();
}

void ServerGone(XIM im, XPointer, XPointer)
{
    if(im == input_method) // not one forgotten before Xlib read the notice
        ForgetServer();
}

// Xlib, shown the server's window destroyed, closes the method without a word to it (ServerGone).
void ShowServerWindowGone(Window w)
{
    XEvent e = {};
    e.xdestroywindow = { DestroyNotify, 0, true, display, w, w };
    XFilterEvent(&e, X_NONE);
}

// Destroys the closed windows' contexts, all or those the server was quiet about; true when some
// are kept.
bool DestroyRetiredContexts(bool all)
{
    CancelTimers(&quiet_timer);
    ClosedWindows& closed = GetHostState().closed_windows;
    uint32 now = MonotonicMs();
    bool kept = false;
    for(int i = 0; i < closed.GetCount(); i++)
        if(XIC xic = closed[i].xic; xic && (all || int(now - closed[i].key_ms) >= RETIRED_QUIET_MS)) {
            closed[i].xic = nullptr;
            Watched([&] { XDestroyIC(xic); });
        }
        else
            kept = kept || xic;
    return kept;
}

void DestroyQuietContexts()
{
    // A timer's calls share one second, as an event's do.
    InputMethodWaits waits;
    ForgetInputMethodServerIfGone();
    if(DestroyRetiredContexts(false))
        ScheduleTimer(RETIRED_QUIET_MS, MakeCallback(DestroyQuietContexts), &quiet_timer);
}

} // namespace

// The named server's method and window once it answers (answered: it did); Xlib's when none. Sets nothing.
std::pair<XIM, Window> OpenServerMethod(bool answered)
{
    Atom server = NamedServerAtom();
    if(server && !answered && !ServerAnswers(server, SERVER_ANSWER_MS))
        return {};
    Window owner = server ? XGetSelectionOwner(display, server) : 0;
    // A restarted server's window may have the gone one's id: the old one's notice goes first.
    XEvent notice;
    while(owner && TakeQueued(notice, [&](const XEvent& e) { return IsDestroyNoticeOf(e, owner); }))
        XFilterEvent(&notice, X_NONE);
    // An empty modifier list takes XMODIFIERS from the environment.
    XSetLocaleModifiers("");
    if(server)
        method.server.BeginOpening();
    // Only the limit ends an opening: Xlib's undoing of one is not to be hurried.
    GetCallWatch().Begin(server != X_NONE, 0);
    XID from = (XNoOp(display), XAllocID(display)); // an id is taken once a request followed the last one
    XIM im = XOpenIM(display, nullptr, nullptr, nullptr);
    method.opened = { from, (XNoOp(display), XAllocID(display)) };
    bool released = GetCallWatch().End();
    if(im && released) {
        // Opened in part: Xlib drops it without asking.
        ShowServerWindowGone(owner);
        im = nullptr;
    }
    if(server && !im)
        method.server.OpeningFailed();
    if(!im) {
        GetCallWatch().Stop();
        return {};
    }
    method.answered_at_opening = GetCallWatch().CallsAnswered();
    XIMCallback gone = { nullptr, ServerGone };
    XSetIMValues(im, XNDestroyCallback, &gone, nullptr);
    method.server_atom = server;
    // A call into the method sees the window's destruction queued before it waits.
    if(owner)
        SelectMore(owner, StructureNotifyMask);
    return { im, owner };
}

void UseMethod(XIM im, Window owner)
{
    input_method = im;
    method.windows = method.opened;
    method.server_window = owner;
    method.server.Use(owner != 0);
}

// The method is forgotten with every context and composition, and what was learned of its server.
void ForgetMethod(bool await_server)
{
    method.server.Forget();
    input_method = nullptr;
    method.server_window = 0;
    method.windows = {};
    method.stand_in = false;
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
    method.end_answers = EndAnswers();
    AwaitServer(await_server);
}

// A server gone or stuck is dropped, and taken up again once it answers.
void DropStuckServer()
{
    if(!UsesInputMethodServer())
        return;
    ShowServerWindowGone(method.server_window);
    if(UsesInputMethodServer())
        ForgetServer();
    method.server.Drop();
}

XIC LiveContextOf(Window w)
{
    WindowMapEntry* e = GetWindowMap().Get(w);
    if(!e || !e->xic)
        return nullptr;
    ForgetInputMethodServerIfGone();
    return e->xic; // none once a gone server took it
}

} // namespace InputMethodDetail

using namespace InputMethodDetail;

namespace {

// The window of the modal dialog that disables window w and takes its keys; else w.
Window ModalDialogOver(Window w)
{
    WindowMapEntry* e = GetWindowMap().Get(w);
    TopWindow* over = e && e->ctrl && !e->ctrl->GetParent() ? GetModalDialogOver(*e->ctrl) : nullptr;
    Window to = over ? GetHostWindow(*over) : 0;
    return to && GetWindowMap().Get(to) ? to : w;
}

} // namespace

void RequestInputMethod()
{
    method.requested = true;
    TakeKeysApart();
}

void ForgetInputMethodServerIfGone()
{
    // The window's destruction is queued after the round trip: a restarted server may have its id.
    if(UsesInputMethodServer() &&
       (XGetSelectionOwner(display, method.server_atom) != method.server_window ||
        IsQueued([](const XEvent& e) { return IsDestroyNoticeOf(e, method.server_window); })))
        DropStuckServer();
}

bool UsesInputMethodServer() { return method.server.InUse(); }

bool OfferToInputMethod(XEvent* event)
{
    if(WatchForServer(*event))
        return true;
    if(!input_method)
        return false;
    // Xlib frees a method whose goodbye it stopped waiting for, still listening: late words there are no method's.
    Atom type = event->type == ClientMessage ? event->xclient.message_type : X_NONE;
    if(type && (type == AtomOf("_XIM_PROTOCOL") || type == AtomOf("_XIM_MOREDATA")) &&
       (event->xany.window <= method.windows.first || event->xany.window >= method.windows.second))
        return true;
    // A server makes Xlib wait only over keys and its messages.
    bool key = event->type == KeyPress || event->type == KeyRelease;
    // A click acts after the keys typed before it, and ends what composes where it was typed.
    bool pointer = event->type == ButtonPress || event->type == ButtonRelease || event->type == MotionNotify;
    if(pointer && UsesInputMethodServer() && ReadInput(*event, false) == WAIT)
        return true;
    if(event->type == ButtonPress && event->xbutton.button <= Button3 && UsesInputMethodServer())
        EndCompositionAt(event->xbutton.window);
    if(!UsesInputMethodServer() || (!key && event->type != ClientMessage))
        return XFilterEvent(event, X_NONE);
    if(!key) {
        if(!Watched([&] { return XFilterEvent(event, X_NONE); }) || !UsesInputMethodServer())
            return false;
        NoteServerMessage();
        return true;
    }
    XKeyEvent& k = event->xkey;
    // The kept context of a closed window is not quiet yet.
    if(ClosedWindow* closed = GetHostState().closed_windows.Find(k.window))
        closed->key_ms = MonotonicMs();
    // A key typed into a window closed or disabled since goes where the keyboard went, to the modal dialog over it
    // (FollowKeyboard, SendKeyToModalDialog): it is offered through that window's context, so that the letters typed
    // ahead of a dialog compose there with those typed into it. The server's keys stay with their context.
    if(Window to = KeysGoTo(k.window); to && (to = ModalDialogOver(to)) != k.window && RedirectKey(*event, to)) {
        EnsureInputContext(to, true);
        if(method.focused_context != to && LiveContextOf(to))
            FocusInputContext(to, true);
        // A server dropped meanwhile gave the key back if it waited: it is read again, not twice.
        if(!UsesInputMethodServer())
            return IsQueued([&](const XEvent& e) { return IdentityOf(e) == IdentityOf(*event); }) ||
                   XFilterEvent(event, X_NONE);
    }
    WindowMapEntry* entry = GetWindowMap().Get(k.window);
    // Any other closed or disabled window's keys go without the server.
    bool bypass = !entry || (entry->ctrl && !entry->ctrl->IsEnabled());
    bool filtered = !bypass && entry->xic && method.focused_context == k.window;
    Route route = ReadInput(*event, filtered, bypass);
    if(route == PASS || route == WAIT)
        return route == WAIT;
    // Held from here on: a server gone meanwhile (its window's notice behind the keys) gives it back.
    if(IsQueued([](const XEvent& e) { return IsDestroyNoticeOf(e, method.server_window); }))
        DropStuckServer();
    if(!input_method)
        return true;
    bool taken = false;
    bool commit = IsCommit(*event);
    uint32 answers = SyncRepliesRead();
    for(int offers = route == HOLD_PAST_MARK && !commit ? 2 : 1; offers > 0 && !taken; offers--) {
        // A key whose wait was cut short (the event's time spent) was sent all the same. A commit is the server's text,
        // never a key it takes: Xlib forwards one whose mark a key filtered ahead of it took.
        bool filtered = Watched([&] { return XFilterEvent(event, X_NONE); });
        taken = !commit && (filtered || GetCallWatch().WasReleased());
        // A server dropped meanwhile gave the key back, to be read again.
        if(!UsesInputMethodServer())
            return true;
    }
    bool again = NoteOffered(*event, taken, route != GO, SyncRepliesRead() != answers);
    // A key handed back after the server took later ones (End, then letters) ends nothing.
    bool overtaken = !taken && NoteKeyAnswered(*event);
    if(!overtaken && CanEndComposition(*event))
        NoteServerKey(k, taken);
    return taken || again;
}

bool OpenInputMethod()
{
    if(input_method)
        return true;
    if(!display || !XSupportsLocale())
        return false;
    if(auto [im, owner] = OpenServerMethod(); im) {
        UseMethod(im, owner);
        return true;
    }
    // Without the named server, Xlib's own method composes with the locale's table.
    XSetLocaleModifiers("@im=none");
    input_method = XOpenIM(display, nullptr, nullptr, nullptr);
    // A server named but missing may start later: it is taken up when it comes.
    method.stand_in = input_method && NamedServerAtom();
    if(method.stand_in) {
        AwaitServer(true);
        ScheduleServerRetry();
    }
    return input_method != nullptr;
}

void CloseInputMethod()
{
    // A server answers its closing within milliseconds: one that does not is not waited for long.
    InputMethodWaits waits(std::min(INPUT_METHOD_END_MS, ServerWaitLeftMs()), 0);
    method.requested = false;
    ForgetInputMethodServerIfGone();
    if(input_method)
        DestroyRetiredContexts(true);
    // The end's time spent, Xlib closes the method without asking.
    if(UsesInputMethodServer() && ServerWaitLeftMs() == 0)
        ShowServerWindowGone(method.server_window);
    if(XIM im = input_method) {
        GetCallWatch().Begin(false, method.server_window);
        XCloseIM(im);
        GetCallWatch().End();
    }
    // Windows still open type on without a context, as before the method was asked for.
    ForgetMethod(false);
    ForgetHeldKeys();
    GetCallWatch().Stop();
}

void RetireInputContext(Window w, XIC xic)
{
    ForgetInputMethodServerIfGone();
    if(!input_method)
        return;
    // Xlib's own method holds no keys.
    if(!method.server_window) {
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

XIC CreateInputContext(Window w, long& filter)
{
    filter = 0;
    ForgetInputMethodServerIfGone();
    if(!input_method)
        return nullptr;
    XIC xic = Watched([&] {
        return XCreateIC(input_method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w, nullptr);
    });
    // A server gone or dropped while it made the context took it along.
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
        method.focused_context = w;
    else if(method.focused_context == w)
        method.focused_context = 0;
    // fcitx5 keeps a context's held keys, unfocused meanwhile, until its next unfocus.
    if(focus || !HoldsKeys())
        Watched([&] { focus ? XSetICFocus(xic) : XUnsetICFocus(xic); });
}

void EnsureInputContext(Window w, bool focused)
{
    if(!method.requested || !w || (method.awaiting_server && !input_method))
        return;
    WindowMapEntry* e = GetWindowMap().Get(w);
    if(!e || e->xic || !e->ctrl)
        return;
    if(!OpenInputMethod()) {
        method.requested = false; // no method for this locale: never try again
        return;
    }
    long filter = 0;
    e->xic = CreateInputContext(w, filter);
    if(!e->xic)
        return;
    if(filter & ~KeyPressMask & ~KeyReleaseMask)
        SelectMore(w, filter);
    if(focused)
        FocusInputContext(w, true);
}

} // namespace Qor
