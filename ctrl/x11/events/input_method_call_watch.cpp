// The call watch: a thread that releases a call into Xlib waiting for a stuck or gone input method server.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/display/x11_atoms.h"

#include <cstdlib>
#include <algorithm>
#include <poll.h>

namespace Qor {
namespace InputMethodDetail {

namespace {

// How long one wait of Xlib for the server's answer may last: past it the server is taken for
// stuck (stopped, or hung) and dropped as if it had gone.
constexpr int CALL_LIMIT_MS = 1000;

} // namespace

CallWatch::~CallWatch()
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

void CallWatch::Begin(bool opening, Window server)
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
bool CallWatch::End()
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

int CallWatch::IsRelease(::Display*, XEvent* e, XPointer self)
{
    const CallWatch& w = *reinterpret_cast<const CallWatch*>(self);
    if(e->type == ClientMessage)
        return e->xclient.window == w.release_window;
    return e->type == SelectionNotify && e->xselection.send_event && e->xselection.property == X_NONE &&
           e->xselection.requestor >= w.made_from && e->xselection.requestor - w.made_from < 0x10000;
}

bool CallWatch::Connect()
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

void CallWatch::Watch()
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

CallWatch& GetCallWatch()
{
    static CallWatch watch;
    return watch;
}

} // namespace InputMethodDetail
} // namespace Qor
