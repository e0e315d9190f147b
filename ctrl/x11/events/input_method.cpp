// The input method of the locale, and the server behind it as it starts, goes away and comes
// back.

#include "ctrl/x11/events/x_events.h"

#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/x11_errors.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/timer/timer.h"
#include "ctrl/tree/global_refs.h"
#include "foundation/callback_action.h"
#include "foundation/charset.h"
#include "foundation/process.h"

#include <X11/XKBlib.h>
#include <X11/Xlocale.h>
#include <X11/Xutil.h>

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

// What a server may still be composing in a window: the server shows a composition itself and
// commits it only later (at the next key, or when asked to end it), when the focus may have
// moved to another control.
struct Composition {
    Window window = 0;
    WeakPointer<Ctrl> ctrl; // had the focus when the window's last key went to the server
    bool open = false;      // the server took a key since it last let one through
    // The focus left ctrl and the server was asked to end the composition, but its commit did
    // not come in the wait: when it comes before any other key of the window, it is ctrl's.
    bool handing_over = false;
    uint32 asked_ms = 0;
};
Vector<Composition> compositions;
// A focus move waits for the commit of the composition it ends, so that the text reaches the
// control as it was (an edit field forgets its cursor when it loses the focus). Nothing tells
// whether the server still composes anything: a key it took may have left nothing (a
// composition erased, or committed by the key), and then no commit comes. So the wait is
// bounded by how fast the server answered before, ten times over, and at least
// COMMIT_WAIT_LEAST_MS (ibus answers in 3 to 20 ms, but a loaded machine may hold it up for
// longer); at most COMMIT_WAIT_MS, and that long before its first answer. A commit later still
// is the control's until HAND_OVER_MS.
constexpr int COMMIT_WAIT_MS = 500;
constexpr int COMMIT_WAIT_LEAST_MS = 200;
constexpr int HAND_OVER_MS = 1000;
// What the server in use did when asked to end a composition. A server that drops the
// composition instead (fcitx5 does) is waited for no more once ENDS_TO_LEARN ends in a row
// brought nothing and none ever brought text: a click after typing then moves the focus at
// once. A commit that comes after all still reaches its control (GiveCommitToComposer).
struct EndAnswers {
    int slowest_commit_ms = -1; // of the commits that answered an end
    int ends_without_text = 0;  // in a row, before the first that brought text
    bool brings_text = false;
};
EndAnswers end_answers;
constexpr int ENDS_TO_LEARN = 2;

bool IsEndWorthWaitingFor() { return end_answers.brings_text || end_answers.ends_without_text < ENDS_TO_LEARN; }

void NoteEndAnswer(bool text)
{
    end_answers.brings_text = end_answers.brings_text || text;
    end_answers.ends_without_text = text ? 0 : end_answers.ends_without_text + 1;
}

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
    compositions.Clear();
    end_answers = EndAnswers();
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

Composition* FindComposition(Window w)
{
    for(Composition& c : compositions)
        if(c.window == w)
            return &c;
    return nullptr;
}

void ForgetComposition(Window w)
{
    for(int i = compositions.GetCount() - 1; i >= 0; i--)
        if(compositions[i].window == w)
            compositions.Remove(i);
}

Composition& CompositionOf(Window w)
{
    if(Composition* c = FindComposition(w))
        return *c;
    Composition& c = compositions.Add();
    c.window = w;
    return c;
}

// Whether a key event can begin or end a composition: a press of a key that is no modifier. A
// commit comes as a press of keycode 0, and the server passes a lone modifier (Shift, the Ctrl
// of a Ctrl+click) and releases back while it still composes.
bool CanEndComposition(const XEvent& e)
{
    return e.type == KeyPress && e.xkey.keycode &&
           !IsModifierKey(XkbKeycodeToKeysym(display, KeyCode(e.xkey.keycode), 0, 0));
}

// A server's key of window w was taken by the server or let through: a key let through ends
// the composition before it (the server commits it first). Either ends a hand-over: a commit
// after it may be of what the key began for the control with the focus now.
void NoteServerKey(Window w, bool taken)
{
    Composition& c = CompositionOf(w);
    c.handing_over = false;
    c.open = taken;
    if(taken)
        c.ctrl = GetCtrlGlobalRefs().focus_ctrl.Get();
}

// Composed text typed into a control: to it and its parents, as the focus would get it, but
// without the shortcuts a composed character is not.
void TypeComposedText(Ctrl& into, const WString& text)
{
    WeakPointer<Ctrl> alive(&into);
    for(int i = 0; i < text.GetLength() && alive; i++)
        for(Ctrl* c = alive.Get(); c && !c->ProcessKey(dword(text[i]), 1); c = c->GetParent())
            ;
}

int IsCommitTo(::Display*, XEvent* e, XPointer w)
{
    return e->type == KeyPress && e->xkey.keycode == 0 && e->xkey.window == *reinterpret_cast<Window*>(w);
}

// The messages of Xlib's transport to an input method server (its replies and commits).
int IsServerMessage(::Display*, XEvent* e, XPointer atoms)
{
    const Atom* a = reinterpret_cast<const Atom*>(atoms);
    return e->type == ClientMessage && (e->xclient.message_type == a[0] || e->xclient.message_type == a[1]);
}

// Waits a while for the server's commit to window w and types it into c. Only
// the server's messages are read meanwhile: every other event stays queued, in its order.
bool TakeCommit(Window w, XIC xic, Ctrl& c)
{
    const Atom atoms[2] = { AtomOf("_XIM_PROTOCOL"), AtomOf("_XIM_MOREDATA") };
    uint32 start = MonotonicMs();
    int& slowest = end_answers.slowest_commit_ms;
    int limit = slowest < 0 ? COMMIT_WAIT_MS : std::clamp(10 * slowest, COMMIT_WAIT_LEAST_MS, COMMIT_WAIT_MS);
    for(;;) {
        XEvent e;
        if(XCheckIfEvent(display, &e, IsCommitTo, reinterpret_cast<XPointer>(&w))) {
            slowest = std::max(slowest, int(MonotonicMs() - start));
            // A server gone meanwhile took its contexts with it.
            WindowMapEntry* entry = GetWindowMap().Get(w);
            if(!entry || entry->xic != xic)
                return false;
            KeySym key = 0;
            int status = 0;
            WString text = DecodeUtf8(LookupInputText(xic, e.xkey, key, status));
            if(status == XLookupChars)
                TypeComposedText(c, text);
            return true;
        }
        if(XCheckIfEvent(display, &e, IsServerMessage, reinterpret_cast<XPointer>(const_cast<Atom*>(atoms)))) {
            XFilterEvent(&e, X_NONE);
            continue;
        }
        int left = limit - int(MonotonicMs() - start);
        if(left <= 0) {
            // The server composed nothing after all, or drops a composition it is asked to end
            // (fcitx5 does): the waits to come need not be the longest.
            slowest = std::max(slowest, 0);
            return false;
        }
        pollfd p = { ConnectionNumber(display), POLLIN, 0 };
        poll(&p, 1, std::min(left, 20));
    }
}

} // namespace

void EndInputComposition(Ctrl& from)
{
    if(!UsesInputMethodServer())
        return;
    Composition* c = nullptr;
    for(Composition& k : compositions)
        if(k.open && k.ctrl.Get() == &from)
            c = &k;
    if(!c)
        return;
    Window w = c->window;
    c->open = false;
    WindowMapEntry* e = GetWindowMap().Get(w);
    if(!e || !e->xic || !IsInputMethodServerThere())
        return;
    // Found again: a server found gone forgets every context and composition.
    e = GetWindowMap().Get(w);
    c = FindComposition(w);
    if(!e || !e->xic || !c)
        return;
    c->handing_over = true;
    c->asked_ms = MonotonicMs();
    // A server may give the text back at once; ibus commits it after, as its answer.
    XIC xic = e->xic;
    WeakPointer<Ctrl> alive(&from);
    if(char* text = Xutf8ResetIC(xic)) {
        WString composed = DecodeUtf8(text);
        XFree(text);
        TypeComposedText(from, composed);
        if(!composed.IsEmpty()) {
            NoteEndAnswer(true);
            return; // the whole composition
        }
    }
    if(!alive || !IsEndWorthWaitingFor())
        return;
    bool committed = TakeCommit(w, xic, from);
    NoteEndAnswer(committed);
    if(committed)
        if(Composition* k = FindComposition(w))
            k->handing_over = false;
}

bool GiveCommitToComposer(const XKeyEvent& k, const WString& text)
{
    Composition* c = k.keycode == 0 ? FindComposition(k.window) : nullptr;
    if(!c || !c->handing_over)
        return false;
    c->handing_over = false;
    NoteEndAnswer(true); // late, but the server does give the text up
    Ctrl* composer = c->ctrl;
    if(!composer || composer == GetCtrlGlobalRefs().focus_ctrl.Get() ||
       int(MonotonicMs() - c->asked_ms) >= HAND_OVER_MS)
        return false;
    TypeComposedText(*composer, text);
    return true;
}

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

bool OfferToInputMethod(XEvent* event)
{
    bool key = event->type == KeyPress || event->type == KeyRelease;
    // A key handed to a gone server's method would wait for its answer for good.
    if(key && !IsInputMethodServerThere())
        return false;
    // While a server is awaited, Xlib learns of a new one through events of the root window.
    bool taken = (input_method || (awaiting_server && !key)) && XFilterEvent(event, X_NONE);
    if(server_window && CanEndComposition(*event))
        NoteServerKey(event->xkey.window, taken);
    return taken;
}

XIC CreateInputContext(Window w, long& filter)
{
    filter = 0;
    if(!IsInputMethodServerThere())
        return nullptr;
    XIC xic = XCreateIC(input_method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w, nullptr);
    ForgetComposition(w); // a window id used again composes nothing yet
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
    compositions.Clear();
    end_answers = EndAnswers();
    CancelTimers(&retired);
    AwaitServer(false);
    CancelTimers(&retry_ms);
    retry_ms = RETRY_FIRST_MS;
    input_method = nullptr;
    server_window = 0;
    stand_in = false;
}

} // namespace Qor
