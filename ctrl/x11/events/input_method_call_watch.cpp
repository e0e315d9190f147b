// The call watch: a thread that releases a call into Xlib waiting for a stuck or gone input method server.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/display/x11_atoms.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <span>
#include <sys/socket.h>

// Last: it defines much that other headers do not expect (XESetWireToEvent is declared there).
#include <X11/Xlibint.h>
#undef min
#undef max

namespace Qor {
namespace InputMethodDetail {

namespace {

constexpr int RELEASE_AGAIN_MS = 20;

// Xlib's own conversions from the wire, by type, of the events whose conversion is wrapped.
using Conversion = Bool (*)(::Display*, XEvent*, xEvent*);
Conversion xlib_conversion[LASTEvent] = {};

Bool Convert(::Display* d, XEvent* e, xEvent* wire)
{
    Conversion xlib = xlib_conversion[wire->u.u.type & 0x7F];
    return xlib && xlib(d, e, wire);
}

Bool TakeSelectionAnswer(::Display* d, XEvent* e, xEvent* wire)
{
    return Convert(d, e, wire) && !GetCallWatch().HoldBackRefusal(*e);
}

// Keys sent at once (a typing tool) share a serial and a time, which a server's hand-back carries: each key
// read gets a serial of its own, below the last of its millisecond, so no key typed anew seems a hand-back.
Bool TakeKey(::Display* d, XEvent* e, xEvent* wire)
{
    static ::Time last_time = 0;
    static unsigned long last_serial = 0;
    if(!Convert(d, e, wire))
        return false;
    if(e->xkey.time == last_time && last_serial > 0)
        e->xkey.serial = std::min(e->xkey.serial, last_serial - 1);
    last_time = e->xkey.time;
    last_serial = e->xkey.serial;
    return true;
}

// A server's answer that ends Xlib's wait over a key sent synchronously (uim-xim): XIM_SYNC_REPLY. Counted as Xlib
// reads it, within the wait; a conversion may ask the X server nothing, so the atom is taken before.
constexpr char XIM_SYNC_REPLY = 62;
Atom xim_protocol = X_NONE;
uint32 sync_replies = 0;

Bool TakeServerMessage(::Display* d, XEvent* e, xEvent* wire)
{
    if(!Convert(d, e, wire))
        return false;
    if(e->xclient.message_type == xim_protocol && e->xclient.format == 8 && e->xclient.data.b[0] == XIM_SYNC_REPLY)
        sync_replies++;
    return true;
}

void Wrap(int type, Conversion wrap)
{
    if(Conversion previous = XESetWireToEvent(display, type, wrap); previous != wrap)
        xlib_conversion[type] = previous;
}

} // namespace

// Xlib converts a whole read at once: the burst behind the key opening the method comes with it.
void TakeKeysApart()
{
    for(int type : { KeyPress, KeyRelease })
        if(display)
            Wrap(type, TakeKey);
}

uint32 SyncRepliesRead() { return sync_replies; }

int ServerWaitLeftMs() { return method.wait_left_ms < 0 ? CALL_LIMIT_MS : method.wait_left_ms; }

void SpendServerWait(int ms)
{
    if(method.wait_left_ms >= 0)
        method.wait_left_ms = std::max(0, method.wait_left_ms - std::max(ms, 0));
}

// The display may be closed by now: only the thread and the watch's own connection end.
CallWatch::~CallWatch()
{
    connected_to = nullptr;
    Stop();
}

void CallWatch::Stop()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        quit = true;
        // The connection's end ends the thread's poll: the program's end does not wait for it.
        if(c)
            shutdown(xcb_get_file_descriptor(c), SHUT_RDWR);
    }
    wake.notify_one();
    if(thread.joinable())
        thread.join();
    std::unique_lock<std::mutex> hold(lock);
    quit = armed = false;
    if(c)
        xcb_disconnect(std::exchange(c, nullptr));
    Window w = connected_to && connected_to == display ? release_window : 0;
    connected_to = nullptr;
    release_window = 0;
    // Outside the lock: Xlib's conversion takes it.
    hold.unlock();
    if(w) {
        XDestroyWindow(display, w);
        // Without a server, no answer is held back.
        if(xlib_conversion[SelectionNotify])
            XESetWireToEvent(display, SelectionNotify, xlib_conversion[SelectionNotify]);
    }
}

void CallWatch::Begin(bool opening, Window server)
{
    // Xlib's own method never waits.
    if((!opening && !server) || !Connect())
        return;
    // Windows made from here on are the call's own (an id is spent on it only then).
    XID first_id = opening ? XAllocID(display) : 0;
    int limit = method.server.Get() == ServerState::SILENT ? 0 : std::max(ServerWaitLeftMs(), method.wait_least_ms);
    switches_before = server && !opening ? ServerSwitches() : 0;
    std::lock_guard<std::mutex> hold(lock);
    armed = true;
    released = false;
    this->opening = opening;
    this->server = server;
    watched = 0; // selected again: a notice older than that may be of a gone window with the same id
    made_from = uint32(first_id);
    began = std::chrono::steady_clock::now();
    deadline = began + std::chrono::milliseconds(limit);
    wake.notify_one();
}

// The releasing messages are taken from the queue, so that no later wait of Xlib takes them.
bool CallWatch::End()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        last_released = armed && released;
        if(!std::exchange(armed, false))
            return false;
    }
    auto now = std::chrono::steady_clock::now();
    SpendServerWait(int(std::chrono::duration_cast<std::chrono::milliseconds>(now - began).count()));
    if(!last_released) {
        calls_answered++;
        NoteServerAnswer(); // or the call did not wait for it
    }
    else {
        // After the watch's round trip, one of this connection's finds its messages queued.
        XSync(display, false);
        XEvent e;
        while(TakeQueued(e, [this](const XEvent& q) {
            if(q.type == ClientMessage)
                return q.xclient.window == release_window;
            return q.type == SelectionNotify && q.xselection.send_event && IsOpeningWindow(q.xselection.requestor);
        }))
            ;
        // The program's end (no least wait) keeps no server: one released is not asked again.
        method.server.CallReleased(method.wait_least_ms == 0 ||
                                   now - answered >= std::chrono::milliseconds(CALL_LIMIT_MS));
    }
    return last_released;
}

// A server gone has no switches. One stopped as the call began switches once as it stops.
bool CallWatch::LeftStuck() const
{
    uint64 now = ServerSwitches();
    return last_released && method.server.Get() == ServerState::SILENT &&
           !(switches_before && now && now - switches_before > 1);
}

void CallWatch::NoteServerAnswer()
{
    method.server.Answered();
    answered = std::chrono::steady_clock::now();
}

bool CallWatch::HoldBackRefusal(const XEvent& e)
{
    if(e.type != SelectionNotify || e.xselection.property != X_NONE)
        return false;
    std::lock_guard<std::mutex> hold(lock);
    if(!armed || !opening || e.xselection.target != transport || !IsOpeningWindow(e.xselection.requestor))
        return false;
    deadline = std::chrono::steady_clock::now();
    wake.notify_one();
    return true;
}

bool CallWatch::Connect()
{
    if(connected_to == display)
        return c != nullptr;
    Stop();
    xcb_connection_t* to = xcb_connect(DisplayString(display), nullptr);
    if(xcb_connection_has_error(to)) {
        xcb_disconnect(to);
        connected_to = display; // not tried again on this display
        return false;
    }
    XSetWindowAttributes a;
    a.override_redirect = true;
    Window w = XCreateWindow(display, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect, &a);
    // The thread is not running: the atoms need no lock.
    protocol = AtomOf("_XIM_PROTOCOL");
    connect = AtomOf("_XIM_XCONNECT");
    nowhere = AtomOf("QOR_INPUT_METHOD_NOWHERE");
    locales = AtomOf("LOCALES");
    transport = AtomOf("TRANSPORT");
    Wrap(SelectionNotify, TakeSelectionAnswer);
    xim_protocol = protocol;
    Wrap(ClientMessage, TakeServerMessage);
    XFlush(display);
    std::lock_guard<std::mutex> hold(lock);
    connected_to = display;
    c = to;
    release_window = w;
    thread = std::thread([this] { Watch(); });
    return true;
}

void CallWatch::Watch()
{
    std::unique_lock<std::mutex> hold(lock);
    while(!quit) {
        wake.wait(hold, [this] { return armed || quit; });
        while(armed && !quit) {
            if(std::chrono::steady_clock::now() >= deadline || (server && ServerWindowGone(hold))) {
                Release();
                // A call may wait again (closing waits for each context): it is released again.
                deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(RELEASE_AGAIN_MS);
            }
            else if(!server)
                wake.wait_until(hold, deadline);
        }
    }
}

// Whether the server's window is destroyed, heard within a short wait (the lock let go).
bool CallWatch::ServerWindowGone(std::unique_lock<std::mutex>& hold)
{
    if(watched != server) {
        watched = server;
        uint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        watched_from =
            uint16_t(xcb_change_window_attributes(c, xcb_window_t(watched), XCB_CW_EVENT_MASK, &mask).sequence);
        xcb_flush(c);
    }
    int left =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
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
void CallWatch::Release()
{
    released = true;
    // An empty mask sends the event to the window's maker: this program.
    auto send = [this](Atom type, uint32 data0, uint32 data1) {
        xcb_client_message_event_t m = {};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = xcb_window_t(release_window);
        m.type = xcb_atom_t(type);
        m.data.data32[0] = data0;
        m.data.data32[1] = data1;
        xcb_send_event(c, false, m.window, 0, reinterpret_cast<const char*>(&m));
    };
    if(opening)
        send(connect, uint32(release_window), 0);
    send(protocol, 20, uint32(nowhere));
    if(opening)
        AnswerOpeningWindows();
    // A round trip: the server has the messages before End reads the queue.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Errors (a window gone meanwhile) are of no interest.
    while(xcb_generic_event_t* e = xcb_poll_for_event(c))
        free(e);
}

// Under the lock: each window Xlib made for the opening gets the answers that end its waits.
void CallWatch::AnswerOpeningWindows()
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(root)), nullptr);
    int n = tree ? xcb_query_tree_children_length(tree) : 0;
    const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
    for(xcb_window_t w : std::span(children, n)) {
        if(!IsOpeningWindow(w))
            continue;
        for(auto [name, value] : { std::pair(locales, "@locale="), std::pair(transport, "@transport=X/") })
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, xcb_atom_t(name), xcb_atom_t(name), 8,
                                uint32(strlen(value)), value);
        xcb_selection_notify_event_t e = {}; // its time XCB_CURRENT_TIME
        e.response_type = XCB_SELECTION_NOTIFY;
        e.requestor = w;
        e.target = e.property = xcb_atom_t(transport);
        xcb_send_event(c, false, w, 0, reinterpret_cast<const char*>(&e));
    }
    free(tree);
}

CallWatch& GetCallWatch()
{
    static CallWatch watch;
    return watch;
}

} // namespace InputMethodDetail

// An event handled inside another's (a dialog's loop) has a limit of its own, not the outer one's.
InputMethodWaits::InputMethodWaits(int limit_ms, int least_ms)
    : outer(std::exchange(InputMethodDetail::method.wait_left_ms, limit_ms)),
      outer_least(std::exchange(InputMethodDetail::method.wait_least_ms, least_ms))
{}

InputMethodWaits::~InputMethodWaits()
{
    InputMethodDetail::method.wait_left_ms = outer;
    InputMethodDetail::method.wait_least_ms = outer_least;
}

} // namespace Qor
