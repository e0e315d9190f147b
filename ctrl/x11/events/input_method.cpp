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
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>

namespace Qor {

namespace {

// Opening the method parses the locale's compose table, a large share of the start-up:
// start-up only asks for it, and the first key press opens it.
bool input_method_requested = false;
// The program watches for a server that offers the method the environment names: the one in
// use went away, or it was missing when the method was opened.
bool awaiting_server = false;
// Xlib's own method, open while the named server is missing (a desktop that starts its
// programs before its input method): it composes until the server comes, then gives way.
bool stand_in = false;
// While a server's method is open, the window that owns the server's selection: once it is
// destroyed, every call that waits for the server's answer would wait for good.
Window server_window = 0;
Atom server_atom = X_NONE;

// A server is asked for its transport, as Xlib asks it, before its method is opened: opening
// it waits for every answer. The first opening (at the first key) waits this long for the
// answer; later the answer is an event like any other, and a server that gives none is asked
// again from a timer, less often each time.
constexpr int SERVER_ANSWER_MS = 200;
constexpr int RETRY_FIRST_MS = 100;
constexpr int RETRY_LAST_MS = 10000;
int retry_ms = RETRY_FIRST_MS;
// The window the answers come to, kept for the display's life: a server answering a window
// destroyed meanwhile gets an error for it.
::Display* probe_display = nullptr;
Window probe_window = 0;

// How long one wait of Xlib for the server's answer may last: past it the server is taken for
// stuck (stopped, or hung) and dropped as if it had gone.
constexpr int CALL_LIMIT_MS = 1000;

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

void ServerGone(XIM, XPointer, XPointer);
void ShowServerWindowGone(Window w);
void ScheduleServerRetry();

// Every call into Xlib that waits for the server's answer (XIM waits in XIfEvent, without a
// limit) runs under this watch. A thread of its own, on a connection of its own, waits with
// it: when the server's window is destroyed meanwhile, or the call is still waiting at the
// limit, it sends this program what ends Xlib's wait with a failure, again at every further
// limit:
// - a message of the XIM transport that names a property no window has: the wait for the
//   server's message takes it, and the reading of the property fails;
// - while the method opens, the answer "no conversion" to every window Xlib made for the call,
//   which ends its waits for the server's selection answers, and an answer to its connection
//   request naming a window of the program's as the server's: the request that follows waits
//   for an answer, and the message above ends that wait.
// The call then returns, failing, and the server is dropped (DropStuckServer).
class CallWatch {
public:
    ~CallWatch()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            quit = true;
        }
        wake.notify_one();
        if(thread.joinable())
            thread.join();
        if(c)
            xcb_disconnect(c);
    }

    void Begin(bool opening, Window server)
    {
        if(!Connect())
            return;
        // Windows made from here on are the call's own (an id is spent on it only then).
        XID first_id = opening ? XAllocID(display) : 0;
        std::lock_guard<std::mutex> hold(lock);
        armed = true;
        released = false;
        this->opening = opening;
        this->server = server;
        watched = 0; // selected again: a notice older than that may be of a gone window with the same id
        made_from = uint32(first_id);
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(CALL_LIMIT_MS);
        if(!timing)
            wake.notify_one();
    }

    // Whether the call was released. Its releasing messages are taken from the queue, so that
    // no later wait of Xlib takes them.
    bool End()
    {
        bool was_released;
        {
            std::lock_guard<std::mutex> hold(lock);
            if(!armed)
                return false;
            armed = false;
            was_released = released;
        }
        if(was_released) {
            // The watch's own round trip has passed its messages to the server: one of this
            // connection's now finds them all queued.
            XSync(display, false);
            XEvent e;
            while(XCheckIfEvent(display, &e, IsRelease, reinterpret_cast<XPointer>(this)))
                ;
        }
        return was_released;
    }

private:
    std::mutex lock;
    std::condition_variable wake;
    std::thread thread;
    bool armed = false, timing = false, released = false, opening = false, quit = false;
    std::chrono::steady_clock::time_point deadline;
    uint32 made_from = 0;
    Window server = 0, watched = 0; // the server's window; the one whose destruction is heard
    uint16_t watched_from = 0;      // the request after which its notices count
    // The watch's connection, for this display; the releasing messages go to release_window.
    ::Display* connected_to = nullptr;
    xcb_connection_t* c = nullptr;
    Window release_window = 0;
    Atom protocol = X_NONE, connect = X_NONE, nowhere = X_NONE;

    static int IsRelease(::Display*, XEvent* e, XPointer self)
    {
        const CallWatch& w = *reinterpret_cast<const CallWatch*>(self);
        if(e->type == ClientMessage)
            return e->xclient.window == w.release_window;
        return e->type == SelectionNotify && e->xselection.send_event && e->xselection.property == X_NONE &&
               e->xselection.requestor >= w.made_from && e->xselection.requestor - w.made_from < 0x10000;
    }

    bool Connect()
    {
        if(connected_to == display)
            return c != nullptr;
        std::unique_lock<std::mutex> hold(lock);
        if(c)
            xcb_disconnect(c);
        connected_to = display;
        c = xcb_connect(DisplayString(display), nullptr);
        if(xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            c = nullptr;
            return false;
        }
        XSetWindowAttributes a;
        a.override_redirect = true;
        release_window =
            XCreateWindow(display, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect, &a);
        protocol = AtomOf("_XIM_PROTOCOL");
        connect = AtomOf("_XIM_XCONNECT");
        nowhere = AtomOf("QOR_INPUT_METHOD_NOWHERE");
        XFlush(display);
        if(!thread.joinable())
            thread = std::thread([this] { Watch(); });
        return true;
    }

    void Watch()
    {
        std::unique_lock<std::mutex> hold(lock);
        for(;;) {
            timing = false;
            wake.wait(hold, [this] { return armed || quit; });
            if(quit)
                return;
            timing = true;
            while(armed && !quit) {
                auto now = std::chrono::steady_clock::now();
                if(now >= deadline || (server && ServerWindowGone(hold))) {
                    Release();
                    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(CALL_LIMIT_MS);
                }
                else if(!server)
                    wake.wait_until(hold, deadline);
            }
        }
    }

    // Whether the server's window is destroyed, heard within a short wait (the lock is let go
    // meanwhile).
    bool ServerWindowGone(std::unique_lock<std::mutex>& hold)
    {
        if(watched != server) {
            watched = server;
            uint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            watched_from =
                uint16_t(xcb_change_window_attributes(c, xcb_window_t(watched), XCB_CW_EVENT_MASK, &mask).sequence);
            xcb_flush(c);
        }
        int left = int(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        pollfd p = { xcb_get_file_descriptor(c), POLLIN, 0 };
        hold.unlock();
        poll(&p, 1, std::clamp(left, 0, 20));
        hold.lock();
        bool gone = false;
        while(xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if((e->response_type & 0x7F) == XCB_DESTROY_NOTIFY && uint16_t(e->sequence - watched_from) < 0x8000)
                gone = gone || reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window == xcb_window_t(watched);
            free(e);
        }
        return gone && armed;
    }

    // Under the lock: the caller's End waits until the messages are out.
    void Release()
    {
        released = true;
        if(opening) {
            xcb_client_message_event_t m = {};
            m.response_type = XCB_CLIENT_MESSAGE;
            m.format = 32;
            m.window = xcb_window_t(release_window);
            m.type = xcb_atom_t(connect);
            m.data.data32[0] = uint32(release_window);
            xcb_send_event(c, false, m.window, 0, reinterpret_cast<const char*>(&m));
        }
        xcb_client_message_event_t m = {};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = xcb_window_t(release_window);
        m.type = xcb_atom_t(protocol);
        m.data.data32[0] = 20;
        m.data.data32[1] = uint32(nowhere);
        // An empty mask sends the event to the window's maker: this program.
        xcb_send_event(c, false, m.window, 0, reinterpret_cast<const char*>(&m));
        if(opening) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(root)), nullptr);
            int n = tree ? xcb_query_tree_children_length(tree) : 0;
            const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
            for(int i = 0; i < n; i++)
                if(children[i] >= made_from && children[i] - made_from < 0x10000) {
                    xcb_selection_notify_event_t e = {};
                    e.response_type = XCB_SELECTION_NOTIFY;
                    e.requestor = children[i];
                    e.time = XCB_CURRENT_TIME;
                    xcb_send_event(c, false, children[i], 0, reinterpret_cast<const char*>(&e));
                }
            free(tree);
        }
        // A round trip: the server has the messages before End reads the queue.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        // Errors (a window gone meanwhile) are of no interest.
        while(xcb_generic_event_t* e = xcb_poll_for_event(c))
            free(e);
    }
};

CallWatch& GetCallWatch()
{
    static CallWatch watch;
    return watch;
}

void DropStuckServer();

// Runs a call that may wait for the server under the watch; a call released drops the server,
// with every window's input context: callers look theirs up again.
template <class Call>
auto Watched(Call call)
{
    GetCallWatch().Begin(false, server_window);
    auto result = call();
    if(GetCallWatch().End())
        DropStuckServer();
    return result;
}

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

// Asks the server that owns the selection for its transport as Xlib's XOpenIM asks it, into a
// property named like the target (some servers answer nothing else). False when no server
// owns it. The answer comes as a SelectionNotify to the probe window (IsServerAnswer).
bool AskServer(Atom server)
{
    if(!server || !XGetSelectionOwner(display, server))
        return false;
    if(probe_display != display || !probe_window) {
        probe_display = display;
        probe_window = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    }
    Atom transport = AtomOf("TRANSPORT");
    XConvertSelection(display, server, transport, transport, probe_window, X_CURRENT_TIME);
    XFlush(display);
    return true;
}

// An answer to AskServer: true when it names a transport (and so the server is listening).
bool TakeServerAnswer(const XSelectionEvent& e)
{
    XDeleteProperty(display, probe_window, AtomOf("TRANSPORT"));
    return e.property != X_NONE;
}

bool IsServerAnswer(const XEvent& e)
{
    return e.type == SelectionNotify && probe_window && e.xselection.requestor == probe_window &&
           probe_display == display;
}

// Whether the server answers within a limit: before the method is first opened.
bool ServerAnswers(Atom server)
{
    if(!AskServer(server))
        return false;
    uint32 asked_at = MonotonicMs();
    for(;;) {
        XEvent e;
        if(XCheckTypedWindowEvent(display, probe_window, SelectionNotify, &e))
            return TakeServerAnswer(e.xselection);
        int left = SERVER_ANSWER_MS - int(MonotonicMs() - asked_at);
        if(left <= 0)
            return false;
        pollfd p = { ConnectionNumber(display), POLLIN, 0 };
        poll(&p, 1, std::min(left, 20));
    }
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

// Whether the notice of window w's destruction is queued; it stays there.
bool IsDestroyNoticeQueued(Window w)
{
    struct Look {
        Window w;
        bool seen;
    } look = { w, false };
    XEvent e;
    XCheckIfEvent(
        display, &e,
        [](::Display*, XEvent* e, XPointer p) {
            Look& l = *reinterpret_cast<Look*>(p);
            l.seen = l.seen || (e->type == DestroyNotify && e->xdestroywindow.window == l.w);
            return 0;
        },
        reinterpret_cast<XPointer>(&look));
    return look.seen;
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

// The method of the server the environment names, when that server answers (answered: it did
// already); Xlib's choice when the environment names none. Sets nothing.
XIM OpenServerMethod(Window& owner, bool answered = false)
{
    owner = 0;
    if(!display || !XSupportsLocale())
        return nullptr;
    Atom server = NamedServerAtom();
    if(server && !answered && !ServerAnswers(server))
        return nullptr;
    owner = server ? XGetSelectionOwner(display, server) : 0;
    // A restarted server's window may have the id of the gone one's: a notice of the old one's
    // destruction still queued goes to Xlib now, before it could be taken for the new one's.
    XEvent notice;
    while(owner && TakeDestroyNotice(owner, notice))
        XFilterEvent(&notice, X_NONE);
    // An empty modifier list takes XMODIFIERS from the environment.
    XSetLocaleModifiers("");
    bool released = false;
    XIM im = nullptr;
    if(server) {
        // Only the limit ends it: Xlib's undoing of an opening is not to be hurried.
        GetCallWatch().Begin(true, 0);
        im = XOpenIM(display, nullptr, nullptr, nullptr);
        released = GetCallWatch().End();
    }
    else
        im = XOpenIM(display, nullptr, nullptr, nullptr);
    if(im && released) {
        // Opened in part: Xlib is shown the server's window gone, and drops it without asking.
        ShowServerWindowGone(owner);
        im = nullptr;
    }
    if(!im)
        return nullptr;
    XIMCallback gone = { nullptr, ServerGone };
    XSetIMValues(im, XNDestroyCallback, &gone, nullptr);
    server_atom = server;
    if(owner)
        WatchServerWindow(owner);
    return im;
}

// The program watches for a server itself, and never lets Xlib open a method on its own
// (Xlib's watch opens it inside XFilterEvent, waiting without a limit): a server announces
// itself in the root window's XIM_SERVERS, and is asked for its transport then and from a
// timer; its answer opens its method (OfferToInputMethod).
void AwaitServer(bool await)
{
    static ::Display* watched = nullptr;
    awaiting_server = await && display;
    if(!awaiting_server) {
        CancelTimers(&retry_ms);
        return;
    }
    if(watched != display) {
        watched = display;
        // Added to what the program selects on the root already; never taken away again.
        XWindowAttributes a;
        if(XGetWindowAttributes(display, root, &a))
            XSelectInput(display, root, a.your_event_mask | PropertyChangeMask);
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

// A server that let a call wait past the limit is stopped or hung: it is dropped as a gone one
// is, and taken up again once it answers.
void DropStuckServer()
{
    if(!input_method || !server_window)
        return;
    ShowServerWindowGone(server_window);
    if(input_method && server_window)
        ForgetServer();
}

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

void DestroyQuietContexts()
{
    // A gone server is forgotten with the contexts: it would never answer their closing.
    ForgetInputMethodServerIfGone();
    if(retired.IsEmpty())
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

// A server awaited is asked again from a timer, less often while no answer comes.
void RetryServer()
{
    if(!awaiting_server)
        return;
    AskServer(NamedServerAtom());
    ScheduleServerRetry();
}

void ScheduleServerRetry()
{
    CancelTimers(&retry_ms);
    ScheduleTimer(retry_ms, MakeCallback(RetryServer), &retry_ms);
    retry_ms = std::min(retry_ms * 2, RETRY_LAST_MS);
}

// A server awaited answered: its method replaces the stand-in, or ends the wait for one.
void TakeUpServer()
{
    if(!awaiting_server || (input_method && !stand_in))
        return;
    Window owner = 0;
    XIM im = OpenServerMethod(owner, true);
    if(!im)
        return; // asked again from the timer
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

// The events of the watch for a server: its answers (taken), and changes of the root window's
// list of servers, which a server starting makes (it is asked at once).
bool WatchForServer(const XEvent& e)
{
    if(IsServerAnswer(e)) {
        if(TakeServerAnswer(e.xselection))
            TakeUpServer();
        return true;
    }
    if(awaiting_server && e.type == PropertyNotify && e.xproperty.window == root &&
       e.xproperty.atom == AtomOf("XIM_SERVERS")) {
        retry_ms = RETRY_FIRST_MS;
        AskServer(NamedServerAtom());
        ScheduleServerRetry();
    }
    return false;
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
            Watched([&] { return XFilterEvent(&e, X_NONE); });
            if(!UsesInputMethodServer())
                return false; // dropped: it was stuck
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
    if(!e || !e->xic)
        return;
    ForgetInputMethodServerIfGone();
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
    char* text = Watched([&] { return Xutf8ResetIC(xic); });
    if(!UsesInputMethodServer())
        return; // dropped: it was stuck
    if(text) {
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
    // After the round trip, a notice of the window's destruction sent before is queued: a
    // restarted server may own the selection with the gone one's window id.
    return XGetSelectionOwner(display, server_atom) == server_window && !IsDestroyNoticeQueued(server_window);
}

void ForgetInputMethodServerIfGone()
{
    if(!UsesInputMethodServer() || IsInputMethodServerThere())
        return;
    // Xlib closes the method when it reads the notice, and tells (ServerGone); without the
    // notice it is shown one, so that it takes its filters off the windows too.
    XEvent e;
    if(TakeDestroyNotice(server_window, e))
        XFilterEvent(&e, X_NONE);
    else
        ShowServerWindowGone(server_window);
    if(input_method)
        ForgetServer();
}

bool UsesInputMethodServer() { return input_method && server_window; }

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

bool OfferToInputMethod(XEvent* event)
{
    if(WatchForServer(*event))
        return true;
    if(!input_method)
        return false;
    if(!UsesInputMethodServer())
        return XFilterEvent(event, X_NONE); // Xlib's own method answers at once
    bool key = event->type == KeyPress || event->type == KeyRelease;
    if(key) {
        // A key handed to a gone server's method would wait for its answer for good.
        ForgetInputMethodServerIfGone();
        if(!input_method)
            return false;
    }
    // Keys, and the server's messages, may make Xlib wait for the server.
    bool taken = key || event->type == ClientMessage ? Watched([&] { return XFilterEvent(event, X_NONE); })
                                                     : XFilterEvent(event, X_NONE);
    // A server dropped meanwhile lost the key: it is the program's own again.
    if(!UsesInputMethodServer())
        return false;
    if(CanEndComposition(*event))
        NoteServerKey(event->xkey.window, taken);
    return taken;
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
