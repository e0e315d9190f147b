// Host windows: created for a top-level control, destroyed with its window, and pop-ups
// with their pointer grab.

#include "ctrl/x11/host/window_host.h"

#include "ctrl/input/button_tracking.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/tree/global_refs.h"
#include "ctrl/tree/host_window_record.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/x11_errors.h"
#include "ctrl/x11/events/x_events.h"
#include "draw/look/sys_colors.h"

#include <X11/Xatom.h>
#include <algorithm>
#include <iterator>

namespace Qor {

namespace {

void SetAtomProperty(Window w, const char* property, Atom value)
{
    long v = long(value);
    XChangeProperty(display, w, AtomOf(property), XA_ATOM, 32, PropModeReplace, reinterpret_cast<byte*>(&v), 1);
}

void SetUserTime(Window w, ::Time time)
{
    long t = long(time);
    XChangeProperty(display, w, AtomOf("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<byte*>(&t), 1);
}

} // namespace

void NoteInputTime(Window w, ::Time time, bool user_activity, unsigned long serial)
{
    if(time == NO_INPUT_TIME)
        return;
    HostState& state = GetHostState();
    state.last_event_time = time;
    if(user_activity) {
        state.input_time = time;
        state.last_input_serial = std::max(state.last_input_serial, serial);
    }
    WindowMapEntry* e = user_activity ? GetWindowMap().Get(w) : nullptr;
    if(Ctrl* c = e ? e->ctrl.Get() : nullptr; c && !c->IsPopup())
        SetUserTime(w, time);
}

void CreateHostWindow(Ctrl& c, Ctrl* owner, bool popup, bool save_under)
{
    HostState& state = GetHostState();
    if(state.grab_window) {
        XUngrabPointer(display, X_CURRENT_TIME);
        XFlush(display);
        state.grab_window = 0;
    }
    XSetWindowAttributes a = {};
    a.background_pixel = ColorToPixel(SysColorPaper());
    a.background_pixmap = X_NONE;
    a.bit_gravity = ForgetGravity;
    a.override_redirect = popup;
    a.save_under = save_under;
    // Without a compositor the window has no background: the server never clears it, so
    // a repaint shows no flash of the paper colour.
    unsigned long mask =
        (IsCompositorRunning() ? CWBackPixel : CWBackPixmap) | CWBitGravity | CWOverrideRedirect | CWSaveUnder;
    // Opened while the user is in another program, the window gives the keyboard to its owner
    // as it closes only when the user comes back meanwhile.
    Window keyboard_was = popup ? 0 : AnotherProgramsFocus();
    unsigned long keyboard_ours_from = keyboard_was ? NextRequest(display) : 0;
    c.SetOpenFlag(true);
    Rect r = c.GetRectInParent();
    Window w =
        XCreateWindow(display, root, r.left, r.top, unsigned(std::max(r.Width(), 1)), unsigned(std::max(r.Height(), 1)),
                      0, CopyFromParent, InputOutput, CopyFromParent, mask, &a);
    if(!w)
        X11Fatal("XCreateWindow failed !");
    WindowMapEntry& e = GetWindowMap().Add(w);
    e.ctrl = &c;
    e.owner = owner;
    e.keyboard_was = keyboard_was;
    e.keyboard_ours_from = keyboard_ours_from;
    long filter = 0;
    if(input_method)
        e.xic = CreateInputContext(w, filter);
    HostWindowRecord* host = new HostWindowRecord;
    host->window = w;
    c.SetHostRecord(host);
    // Crossings too: a pointer that leaves a window gives no motion event there, and a resting
    // loop learns of the leave only from the server.
    long mask_events = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |
                       LeaveWindowMask | PointerMotionMask | ExposureMask | VisibilityChangeMask | StructureNotifyMask |
                       FocusChangeMask | PropertyChangeMask;
    XSelectInput(display, w, mask_events | filter);
    long version = 5;
    XChangeProperty(display, w, AtomOf("XdndAware"), XA_ATOM, 32, PropModeReplace, reinterpret_cast<byte*>(&version),
                    1);
    c.CancelInteraction();
    // No motion event comes until the pointer moves: a window opened under a resting pointer
    // learns here what lies under it.
    if(Point m = state.pointer_screen_pos; r.Contains(m))
        DispatchMouseEvent(&c, MOUSE_MOVE, Point(m.x - r.left, m.y - r.top), 0);
    if(popup)
        SetAtomProperty(w, "_NET_WM_WINDOW_TYPE", AtomOf("_NET_WM_WINDOW_TYPE_POPUP_MENU"));
    // The time of the input that opened the window: a window manager focuses it only when the
    // user has not moved to another window since. While the user is in another program the
    // window was not asked for there (a timer opened it, or a key typed before the user moved
    // away): zero asks never to focus it. Before any input it carries none, so that the first
    // window of a program just started takes the keyboard.
    else if(state.input_time != NO_INPUT_TIME)
        SetUserTime(w, keyboard_was ? 0 : state.input_time);
    c.ResolveLayout(2);
}

void CreateWindowCall(Ctrl& c, Ctrl* owner, bool popup, bool save_under)
{
    CreateHostWindow(c, owner, popup, save_under);
}

void DestroyHostWindow(Ctrl& c)
{
    HostWindowRecord* host = c.GetHostRecord();
    if(!host || !c.IsOpen())
        return;
    HostState& state = GetHostState();
    WindowMap& map = GetWindowMap();
    InvalidateUncoveredArea(c);
    Window w = host->window;
    // Asked of the server as well: a window manager's focus that came while the program was
    // busy is still queued, and the keys typed meanwhile follow the server's focus.
    Window server_focus = 0;
    int revert = 0;
    if(w && w != state.focus_window && !c.IsPopup())
        XGetInputFocus(display, &server_focus, &revert);
    bool had_focus = w && (w == state.focus_window || w == server_focus);
    Window keyboard_was_on = state.focus_window;
    // Owned windows (pop-ups, dialogs) go first.
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i) && map[i].owner.Get() == &c)
            if(Ctrl* q = map[i].ctrl; q && q->IsInOpenWindow())
                q->DestroyWindowCall();
    EndPopupGrab(c);
    WeakPointer<Ctrl> owner;
    // The keyboard goes back to the owner only when it was the program's as the window opened,
    // or the user gave it since. Else a window manager focused a window opened late, and the
    // keyboard goes back to the program the user was in.
    Window other = 0;
    XIC xic = nullptr;
    int i = map.Find(w);
    if(i >= 0) {
        WindowMapEntry& e = map[i];
        owner = e.owner;
        if(state.last_input_serial < e.keyboard_ours_from)
            other = e.keyboard_was;
        e.invalid.Clear();
        std::swap(xic, e.xic);
    }
    c.SetOpenFlag(false);
    if(state.focus_window == w)
        state.focus_window = 0;
    if(state.grab_window == w)
        state.grab_window = 0;
    // The keys typed into the window that still wait in the queue follow the keyboard.
    Window owner_window = owner ? GetHostWindow(*owner) : 0;
    state.closed_windows.Add(w, other                       ? ClosedWindows::HANDED_BACK
                                : had_focus && owner_window ? owner_window
                                : keyboard_was_on != w      ? keyboard_was_on
                                                            : 0);
    // Kept with the window's record while its server may still hand keys typed into it back.
    if(xic)
        RetireInputContext(w, xic);
    if(i >= 0) {
        map[i].ctrl = nullptr;
        map.Unlink(i);
    }
    host->window = 0;
    // Before the window goes: the server then never has another window (a window manager's
    // frame) to send the keys typed on to, and the manager none to choose.
    if(other)
        GiveFocusBack(w, other);
    else if(had_focus && owner)
        AcceptWindowFocus(*owner);
    state.closed_windows.NoteDestroy(w, NextRequest(display));
    XDestroyWindow(display, w);
    FocusInputContext(state.focus_window, true);
    c.SetHostRecord(nullptr);
    delete host;
    SyncFocusFromX();
}

void OpenPopup(Ctrl& c, Ctrl* owner, bool save_under, bool activate, bool, bool)
{
    HostState& state = GetHostState();
    Ctrl* owner_root = owner ? owner->GetRootCtrl() : GetFocusTopCtrl();
    c.SetWindowFlag(true);
    CreateWindowCall(c, owner_root, true, save_under);
    if(activate) {
        // Every pop-up that asks for the grab is counted, so closing a nested pop-up keeps
        // the grab of the pop-up below it; only the first one grabs.
        if(state.popup_grab_count > 0) {
            state.popup_grab_count++;
            c.SetPopupGrabFlag(true);
        }
        else if(owner_root && owner_root->HasHostWindow()) {
            int result = XGrabPointer(display, GetHostWindow(*owner_root), true,
                                      ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                                          PointerMotionMask,
                                      GrabModeAsync, GrabModeAsync, X_NONE, X_NONE, X_CURRENT_TIME);
            if(result == GrabSuccess) {
                state.popup_grab_count = 1;
                state.popup_grab_owner = owner_root->FindTopWindowCtrl();
                c.SetPopupGrabFlag(true);
            }
        }
    }
    if(c.HasHostWindow())
        c.SetPopupFlag(true);
    if(c.IsVisible())
        c.ShowWindowCall(true);
    if(activate && c.IsEnabled())
        c.SetFocus();
    if(HostWindowRecord* host = c.GetHostRecord())
        host->owner = owner;
    c.NotifyStateChange(STATE_OPEN);
}

void ReleasePopupGrab()
{
    HostState& state = GetHostState();
    if(state.popup_grab_count <= 0)
        return;
    if(--state.popup_grab_count == 0) {
        XUngrabPointer(display, X_CURRENT_TIME);
        XFlush(display);
        state.popup_grab_owner = nullptr;
    }
}

void EndPopupGrab(Ctrl& c)
{
    if(!c.HasPopupGrab())
        return;
    ReleasePopupGrab();
    c.SetPopupGrabFlag(false);
}

bool GrabPointer(Ctrl& c)
{
    HostState& state = GetHostState();
    if(!c.IsEnabled() || !c.HasHostWindow() || !c.IsVisibleUpward())
        return false;
    Window w = GetHostWindow(c);
    if(state.grab_window == w)
        return true;
    if(XGrabPointer(display, w, false,
                    ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask | PointerMotionMask,
                    GrabModeAsync, GrabModeAsync, X_NONE, X_NONE, X_CURRENT_TIME) != GrabSuccess)
        return false;
    state.grab_window = w;
    return true;
}

bool ReleasePointerGrab(Ctrl& c)
{
    HostState& state = GetHostState();
    Window w = GetHostWindow(c);
    if(!w || w != state.grab_window)
        return false;
    XUngrabPointer(display, X_CURRENT_TIME);
    XFlush(display);
    state.grab_window = 0;
    return true;
}

void ReleaseAnyPointerGrab()
{
    HostState& state = GetHostState();
    if(!state.grab_window)
        return;
    XUngrabPointer(display, X_CURRENT_TIME);
    XFlush(display);
    state.grab_window = 0;
}

bool HoldsPointerGrab(const Ctrl& c)
{
    Window w = GetHostWindow(c);
    return w && w == GetHostState().grab_window;
}

} // namespace Qor
