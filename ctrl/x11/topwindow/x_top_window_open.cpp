// Opening a TopWindow on X11: placement, the window-manager properties set once, the
// bounded waits for the window manager, frame extents and the client leader.

#include "ctrl/x11/topwindow/x_top_window.h"

#include "ctrl/defaults/ctrl_defaults.h"
#include "ctrl/input/button_tracking.h"
#include "ctrl/tree/host_window_record.h"
#include "ctrl/settings/gui_settings.h"
#include "ctrl/timer/timer.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/x11_queue_internal.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/x11/loop/x_event_loop.h"
#include "foundation/callback_action.h"
#include "foundation/ini.h"
#include "foundation/process.h"
#include "foundation/process_environment.h"

#include <X11/Xatom.h>
#include <algorithm>
#include <unistd.h>

namespace Qor {

FrameExtents& GetFrameExtents()
{
    static FrameExtents extents;
    return extents;
}

namespace {

bool ReadFrameExtents(const Vector<int>& v, FrameExtents& f)
{
    // Compared unsigned, so a negative width counts as huge.
    const FrameExtents& most = LARGEST_PLAUSIBLE_FRAME;
    if(v.GetCount() < 4 || unsigned(v[0]) > unsigned(most.left) || unsigned(v[1]) > unsigned(most.right) ||
       unsigned(v[2]) > unsigned(most.top) || unsigned(v[3]) > unsigned(most.bottom))
        return false;
    f = FrameExtents{ v[0], v[1], v[2], v[3] };
    return true;
}

} // namespace

bool ReadFrameExtents(Window w, FrameExtents& f)
{
    return ReadFrameExtents(ReadWindowPropertyInts(w, AtomOf("_NET_FRAME_EXTENTS"), AnyPropertyType), f);
}

void TakeFrameExtents(const FrameExtents& n)
{
    FrameExtents& f = GetFrameExtents();
    f.left = std::max(f.left, n.left);
    f.right = std::max(f.right, n.right);
    f.top = std::max(f.top, n.top);
    f.bottom = std::max(f.bottom, n.bottom);
}

void TakeFrameExtents(const Vector<int>& v)
{
    FrameExtents f;
    if(ReadFrameExtents(v, f))
        TakeFrameExtents(f);
}

namespace {

int& Cascade()
{
    static int cascade = -1;
    if(cascade < 0)
        cascade = std::min(screen_size.cx / 10, 50);
    return cascade;
}

void SetCardinal(Window w, const char* name, Atom type, long value)
{
    XChangeProperty(display, w, AtomOf(name), type, 32, PropModeReplace, reinterpret_cast<byte*>(&value), 1);
}

void ClearWindowFlag(Ctrl* c) { c->SetWindowFlag(false); }

// Of the manager's wait, the focus of a mapped window is waited for this long at most: one the
// manager does not focus (opened while another program has the keyboard) costs no more.
constexpr int FOCUS_WAIT_MS = 500;

// What is left of the opening's wait for the manager, begun at since.
int ManagerWaitLeftMs(uint32 since) { return std::max(0, TOP_WINDOW_MANAGER_WAIT_MS - int(MonotonicMs() - since)); }

bool WaitWindowEvent(Window w, long mask, XEvent& e, int ms)
{
    return WaitForEvent(
        [&] {
            AnswerQueuedPings();
            return XCheckWindowEvent(display, w, mask, &e);
        },
        ms);
}

// Asks the window manager which frame it will give win, before win is mapped: its hints are
// set by then, and the frame follows them (a resizable window may get a thicker foot). False
// when the manager does not offer that or did not answer in time. One that left the question
// unanswered (fluxbox lists it, yet never answers) is not asked again: it slows one opening.
// The wait is part of the opening's wait for the manager, begun at since.
bool RequestFrameExtents(Window win, FrameExtents& f, uint32 since)
{
    static Window silent = 0;
    static ::Display* silent_on = nullptr;
    Window manager = WindowManagerWindow();
    if(!manager || (manager == silent && display == silent_on) || !IsHintSupported("_NET_REQUEST_FRAME_EXTENTS"))
        return false;
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = AtomOf("_NET_REQUEST_FRAME_EXTENTS");
    e.xclient.format = 32;
    XSendEvent(display, root, false, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    Atom extents = AtomOf("_NET_FRAME_EXTENTS");
    auto notice = [&](const XEvent& q) { return IsPropertyNotice(q, win, extents); };
    auto answer = [&] {
        AnswerQueuedPings();
        return TakeQueued(e, notice);
    };
    int wait_ms = std::min<int>(FRAME_EXTENTS_WAIT_MS, ManagerWaitLeftMs(since));
    if(!WaitForEvent(answer, wait_ms)) {
        // A wait the opening cut short (an input method server took its time) tells nothing
        // of the manager.
        if(wait_ms == FRAME_EXTENTS_WAIT_MS) {
            silent = manager;
            silent_on = display;
        }
        return false;
    }
    return ReadFrameExtents(win, f);
}

void AwaitWindowManager(TopWindow& w, Window win, bool placed, uint32 since)
{
    XEvent e;
    WaitWindowEvent(win, VisibilityChangeMask, e, ManagerWaitLeftMs(since));
    // Mapped: the manager has chosen whether to focus the window (an offer may still be on its
    // way), and a window that declined input accepts it from now on.
    if(!w.hints->wm->input) {
        w.hints->wm->input = true;
        w.SyncHints();
    }
    w.SetWindowFlag(true);
    CancelTimers(&w.grace_timer);
    ScheduleTimer(500, MakeCallbackArg(ClearWindowFlag, static_cast<Ctrl*>(&w)), &w.grace_timer);
    w.FocusWindowCall();
    WeakPointer<Ctrl> alive(&w);
    // By the clock: rounds counted would stretch on a busy machine, each round trip and sleep
    // waiting to run.
    uint32 focus_since = MonotonicMs();
    while(alive && w.IsOpen()) {
        XSync(display, false);
        AnswerQueuedPings();
        if(placed)
            while(XCheckTypedWindowEvent(display, win, ConfigureNotify, &e)) {
                // The window manager's first placement of the window itself does not count.
                if(e.xconfigure.window != win)
                    DispatchXEvent(&e);
            }
        if(XCheckTypedWindowEvent(display, win, FocusIn, &e)) {
            DispatchXEvent(&e);
            if(e.xfocus.window == win)
                break;
        }
        if(ManagerWaitLeftMs(since) == 0 || int(MonotonicMs() - focus_since) >= FOCUS_WAIT_MS)
            break;
        usleep(10000);
    }
}

} // namespace

Window GetClientLeader()
{
    static Window leader = 0;
    static ::Display* made_on = nullptr;
    if(leader && made_on == display)
        return leader;
    leader = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    made_on = display;
    SetCardinal(leader, "WM_CLIENT_LEADER", XA_WINDOW, long(leader));
    SetCardinal(leader, "_NET_WM_PID", XA_CARDINAL, long(getpid()));
    return leader;
}

void ResetDefaultWindowCascade() { Cascade() = std::min(screen_size.cx / 10, 50); }

Rect DefaultWindowRect() { return DefaultWindowRect(GetScreenRect()); }

Rect DefaultWindowRect(const Rect& monitor)
{
    int& c = Cascade();
    Size ms = monitor.GetSize();
    int w = 2 * ms.cx / 3;
    int h = 2 * ms.cy / 3;
    int at = c;
    c = at + 10;
    int pos;
    if(c + w + 49 < ms.cx && c + h + 49 < ms.cy)
        pos = at + 30;
    else {
        c = 0;
        pos = 20;
    }
    return Rect(monitor.left + pos, monitor.top + pos, monitor.left + pos + w, monitor.top + pos + h);
}

Rect FrameLimits(const Rect& area, const FrameExtents& f)
{
    return Rect(area.left + f.left, area.top + f.top, area.right - f.right, area.bottom - f.bottom);
}

Rect PlacementLimits(const Rect& area)
{
    // Until a window manager told its frame, room for a usual one: a title bar above, thin
    // borders elsewhere.
    const FrameExtents& f = GetFrameExtents();
    return FrameLimits(area, f.IsKnown() ? f : FrameExtents{ 8, 8, 32, 8 });
}

Rect FitWindowRect(Rect r, const Rect& limits)
{
    // Moved in from the far edges first, then from the near ones, so that a window larger
    // than the limits keeps its top-left corner inside and is cut at the far edges, where the
    // dialog buttons sit inside the window's own layout.
    if(r.right > limits.right)
        r.Offset(limits.right - r.right, 0);
    if(r.left < limits.left)
        r.Offset(limits.left - r.left, 0);
    if(r.bottom > limits.bottom)
        r.Offset(0, limits.bottom - r.bottom);
    if(r.top < limits.top)
        r.Offset(0, limits.top - r.top);
    r.right = std::max(r.left, std::min(r.right, limits.right));
    r.bottom = std::max(r.top, std::min(r.bottom, limits.bottom));
    return r;
}

void CentreOnWorkArea(TopWindow& w) { CentreOnWorkArea(w, GetWorkAreaFor(PlacementProbe(w))); }

void CentreOnWorkArea(TopWindow& w, const Rect& area)
{
    Rect r = w.GetRectInParent();
    if(!r.IsEmpty() && (r.left || r.top))
        return;
    if(!r.IsEmpty()) {
        int cx = std::min(r.Width(), area.Width());
        int cy = std::min(r.Height(), area.Height());
        int x = area.left + ((area.Width() - cx) >> 1);
        int y = area.top + ((area.Height() - cy) >> 1);
        r = Rect(x, y, x + cx, y + cy);
    }
    else
        r = DefaultWindowRect(GetMonitorFor(area));
    w.SetRect(r);
}

Rect PlacementProbe(TopWindow& w)
{
    // A window given a place stays on the monitor of that place; one without opens on the
    // monitor the user is looking at, the pointer's.
    Rect r = w.GetRectInParent();
    if(!r.IsEmpty() && (r.left || r.top))
        return r;
    Point p = QueryPointerOnScreen();
    return Rect(p.x, p.y, p.x + 1, p.y + 1);
}

OpenPlace PlaceOnOpen(TopWindow& w, Ctrl* owner)
{
    // A dialog goes on the monitor of its owner, wholly inside that monitor's work area.
    OpenPlace p;
    p.area = GetWorkAreaFor(owner ? owner->GetRectOnScreen() : PlacementProbe(w));
    CentreOnWorkArea(w, p.area);
    p.wanted = w.GetRectInParent();
    if(owner) {
        Rect o = owner->GetRectOnScreen();
        Size sz = p.wanted.GetSize();
        p.wanted = Rect(Point(o.left + ((o.Width() - sz.cx) >> 1), o.top + ((o.Height() - sz.cy) >> 1)), sz);
    }
    p.min_size = w.MinimumSize();
    FitOnOpen(w, p, PlacementLimits(p.area));
    return p;
}

void FitOnOpen(TopWindow& w, const OpenPlace& p, const Rect& limits)
{
    Rect r = FitWindowRect(p.wanted, limits);
    Size lowered(std::min(p.min_size.cx, r.Width()), std::min(p.min_size.cy, r.Height()));
    if(lowered != w.MinimumSize())
        w.SetMinSize(lowered);
    w.SetRect(r);
}

void OpenTopWindow(TopWindow& w, Ctrl* owner)
{
    if(!display)
        return;
    if(GetAutoAccessKeysWhenNone() == 0 || w.CollectAccessKeys() < 2)
        w.AutoAssignAccessKeys();
    if(user_log_flag.Get())
        LogUserAction("   OPEN " + DescribeCtrl(&w));
    SkipHeldClick();
    // The waits for the window manager below are counted from here: the events that came
    // meanwhile wait for the whole opening.
    uint32 manager_since = MonotonicMs();
    bool placed = owner || !w.GetRectInParent().IsEmpty();
    OpenPlace place = PlaceOnOpen(w, owner);
    CreateWindowCall(w, owner, false, false);
    Window win = GetHostWindow(w);
    if(!win)
        return;
    XSetWMProperties(display, win, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    w.sent_min.cx = w.sent_max.cx = INT_NULL;
    w.sent_title.Clear();
    // Opened while another program has the keyboard (a timer opened it, or a key typed before
    // the user moved away), the window declines input as it maps, as it asks by its user time
    // 0 (CreateHostWindow) not to be focused: a window manager that focuses every new window
    // whatever its user time (fluxbox) then only offers it the focus (WM_TAKE_FOCUS), which
    // it declines in its first moments (AcceptWindowFocus). A program's first window, before
    // any input, takes the keyboard.
    WindowMapEntry* entry = GetWindowMapEntry(w);
    w.hints->wm->input = !(entry && entry->keyboard_was && GetHostState().input_time != NO_INPUT_TIME && w.IsVisible());
    // The hints are written once, with their final values, before the window manager first
    // looks at the window.
    w.SyncIcon();
    w.SyncHints();
    XSizeHints* size = w.hints->size;
    size->win_gravity = StaticGravity;
    auto set_size_hints = [&] {
        // The limits taken now or sent already (a minimum size lowered to fit sends them).
        TakeTopWindowSizeLimits(w);
        size->flags = PPosition | PSize | PWinGravity | (w.sent_min.cx != INT_NULL ? PMinSize | PMaxSize : 0);
        Rect r = w.GetRectInParent();
        size->x = r.left;
        size->y = r.top;
        size->width = r.Width();
        size->height = r.Height();
        XSetWMNormalHints(display, win, size);
    };
    if(owner)
        XSetTransientForHint(display, win, GetHostWindow(*owner->GetRootCtrl()));
    set_size_hints();
    Atom protocols[] = { AtomOf("WM_DELETE_WINDOW"), AtomOf("WM_TAKE_FOCUS"), AtomOf("_NET_WM_PING") };
    XSetWMProtocols(display, win, protocols, 3);
    String title = ExecutableTitle();
    XClassHint* cls = w.hints->class_hint;
    cls->res_name = const_cast<char*>(title.Begin());
    cls->res_class = const_cast<char*>(title.Begin());
    XSetClassHint(display, win, cls);
    cls->res_name = cls->res_class = nullptr;
    // Window managers give windows frames of their own (openbox gives a fixed-size window a
    // 1 px foot, a resizable one 5 px): the window is placed again for its own frame, known
    // before the map where the manager tells it.
    // Asked only where it matters: a window that fits even inside the largest frame believed
    // cannot cross the area with its own, and a manager that never answers costs a wait.
    FrameExtents own;
    Rect inside_any = FrameLimits(place.area, LARGEST_PLAUSIBLE_FRAME);
    if(!inside_any.Contains(place.wanted) && RequestFrameExtents(win, own, manager_since)) {
        TakeFrameExtents(own);
        Rect before = w.GetRectInParent();
        FitOnOpen(w, place, FrameLimits(place.area, own));
        if(w.GetRectInParent() != before)
            set_size_hints();
    }
    WeakPointer<Ctrl> alive(&w);
    w.ShowWindowCall(w.IsVisible());
    if(alive && w.IsVisible() && w.IsOpen())
        AwaitWindowManager(w, win, placed, manager_since);
    if(!alive || !w.IsOpen())
        return;
    if(placed) {
        // Where the manager did not tell the frame before the map, it is known now.
        Rect limits;
        if(ReadFrameExtents(win, own) && !(limits = FrameLimits(place.area, own)).Contains(w.GetRectInParent()))
            FitOnOpen(w, place, limits);
        else
            w.SetWindowRectCall(w.GetRectInParent());
    }
    w.RestoreFocus();
    if(!alive)
        return;
    w.NotifyStateChange(STATE_OPEN);
    if(!alive || !w.IsOpen())
        return;
    if(ReadFrameExtents(win, own))
        TakeFrameExtents(own);
    if(HostWindowRecord* host = w.GetHostRecord())
        host->owner = owner;
    Window leader = GetClientLeader();
    SetCardinal(win, "_NET_WM_PID", XA_CARDINAL, long(getpid()));
    SetCardinal(win, "WM_CLIENT_LEADER", XA_WINDOW, long(leader));
    SendTopWindowState(w);
}

} // namespace Qor
