// Which host window has the X input focus, as far as the system knows, and the answers to
// focus offers and losses.

#include "ctrl/x11/host/window_host.h"

#include "ctrl/focus/focus_routing.h"
#include "ctrl/loop/caret.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/tree/global_refs.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/x11_errors.h"
#include "ctrl/x11/display/x11_queue_internal.h"
#include "foundation/process.h"

#include <X11/Xatom.h>
#include <cstring>

namespace Qor {

namespace {

void ReadKeyboardStateNow()
{
    Window root_return, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    if(XQueryPointer(display, root, &root_return, &child, &rx, &ry, &wx, &wy, &mask))
        TakeKeyboardState(mask);
    else
        ClearKeyboardState();
}

Window GetXInputFocus()
{
    Window w = 0;
    int revert = 0;
    XGetInputFocus(display, &w, &revert);
    return w;
}

// The window w names as its manager's (_NET_SUPPORTING_WM_CHECK); 0 when none.
Window CheckWindowOf(Window w)
{
    String data = ReadWindowProperty(w, AtomOf("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
    unsigned long check = 0;
    if(data.GetLength() == int(sizeof(check)))
        std::memcpy(&check, data.Begin(), sizeof(check));
    return Window(check);
}

// w's parent; 0 when w has gone (asked under an error trap).
Window ParentOf(Window w)
{
    Window root_return = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool ok = XQueryTree(display, w, &root_return, &parent, &children, &count);
    if(children)
        XFree(children);
    return ok ? parent : 0;
}

} // namespace

Window WindowManagerWindow()
{
    Window w = CheckWindowOf(root);
    if(!w)
        return 0;
    // A manager that ended leaves the root's pointer to its window, which has gone: the window
    // names itself only while its manager runs.
    bool trap = BeginErrorTrap();
    bool alive = CheckWindowOf(w) == w;
    EndErrorTrap(trap);
    return alive ? w : 0;
}

// The window with the X focus when it is another program's window, or a window inside one.
// Under a window manager only the windows it manages count (they carry WM_STATE): the focus
// also rests for a moment on the manager's own windows, and on the frame of a window of the
// program that has just closed (the focus reverts to a closed window's parent), and no program
// was chosen by the user there. Without one, any top-level window counts.
Window AnotherProgramsFocus()
{
    Window focus = GetXInputFocus();
    Window w = focus;
    if(w == X_NONE || w == PointerRoot || w == root || GetWindowMap().Get(w))
        return 0;
    bool managed = WindowManagerWindow();
    bool other = false;
    bool trap = BeginErrorTrap();
    // Trees are shallow; the bound guards a window destroyed meanwhile.
    for(int depth = 0; w && w != root && depth < 32; depth++) {
        if(GetWindowMap().Get(w) || IsClosedWindow(w)) {
            other = false;
            break;
        }
        if(!other)
            other = !managed || !ReadWindowProperty(w, AtomOf("WM_STATE"), AnyPropertyType).IsEmpty();
        Window parent = ParentOf(w);
        if(!parent) {
            other = false; // gone meanwhile: the focus has moved on from it
            break;
        }
        w = parent;
    }
    EndErrorTrap(trap);
    return other ? focus : 0;
}

namespace {

// False when the window has gone or was hidden meanwhile; then the window manager decides.
bool SetFocusToOtherProgram(Window other)
{
    bool trap = BeginErrorTrap();
    unsigned long serial = NextRequest(display);
    XSetInputFocus(display, other, RevertToParent, X_CURRENT_TIME);
    XSync(display, false);
    EndErrorTrap(trap);
    return LastTrappedErrorSerial() < serial;
}

// The root's child that holds w: under a window manager, the frame around it.
Window TopLevelOf(Window w)
{
    bool trap = BeginErrorTrap();
    // Trees are shallow; the bound guards a window destroyed meanwhile.
    for(int depth = 0; w && depth < 32; depth++) {
        Window parent = ParentOf(w);
        if(!parent || parent == root)
            break;
        w = parent;
    }
    EndErrorTrap(trap);
    return w;
}

// A window manager moves the focus on the user's click (into the window or onto its frame) or
// key combination (Alt+Tab): the pointer over the window, or a button or a modifier held, as
// the focus comes, says the user may have chosen it.
bool UserMayHaveChosen(Window w)
{
    Window root_return, child = 0;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(display, root, &root_return, &child, &rx, &ry, &wx, &wy, &mask);
    return (mask & (Button1Mask | Button2Mask | Button3Mask | ControlMask | Mod1Mask | Mod4Mask)) ||
           (child && child == TopLevelOf(w));
}

} // namespace

void GiveFocusBack(Window from, Window other)
{
    // A window manager may not follow the hand-back: fluxbox, having just focused the window
    // itself, focuses it again, and then gives the keyboard to its owner as the window goes.
    enum { WATCH_MS = 1000 };
    HostState& state = GetHostState();
    state.hand_back = {};
    // Asked of the server: the window manager's focus may not have reached the program yet.
    if(GetXInputFocus() != from)
        return;
    unsigned long serial = NextRequest(display);
    if(SetFocusToOtherProgram(other))
        state.hand_back = { other, from, serial, MonotonicMs() + WATCH_MS, false };
}

void NoteClosedWindowFocus(const XFocusChangeEvent& e)
{
    HostState::HandBack& h = GetHostState().hand_back;
    // Only the manager moves the focus onto a closing window after the hand-back: the program
    // never asks for it, and the user cannot choose a window that is going.
    if(e.type == FocusIn && h.to && e.window == h.closing && e.serial >= h.from_serial &&
       (e.detail == NotifyAncestor || e.detail == NotifyInferior || e.detail == NotifyNonlinear))
        h.manager_refocused = true;
}

bool FollowHandBack(Window w)
{
    HostState& state = GetHostState();
    HostState::HandBack& h = state.hand_back;
    if(!h.to)
        return false;
    // The queue may still hold the closing window's focus events: the focus is read from the
    // server, ahead of them.
    if(!h.manager_refocused)
        VisitQueued([](const XEvent& e) {
            if(e.type == FocusIn)
                NoteClosedWindowFocus(e.xfocus);
        });
    // Whatever happens, this focus is the last the watch looks at: the first of the program's
    // windows to get the keyboard after the manager refocused the closing one is the manager's
    // fallback as it goes; any other came from elsewhere (a taskbar, a pager, Alt+Tab).
    Window to = h.to;
    bool follow = h.manager_refocused && state.last_input_serial < h.from_serial &&
                  int32(MonotonicMs() - h.until) <= 0 && !UserMayHaveChosen(w);
    h = {};
    return follow && SetFocusToOtherProgram(to);
}

::Time FocusChangeTime()
{
    ::Time t = GetHostState().input_time;
    return t != NO_INPUT_TIME && AnotherProgramsFocus() ? t : X_CURRENT_TIME;
}

void NotifyXFocusLoss(Window w)
{
    WindowMapEntry* e = GetWindowMap().Get(w);
    if(Ctrl* c = e ? e->ctrl.Get() : nullptr)
        DropWindowFocus(c);
}

void SyncFocusFromX()
{
    HostState& state = GetHostState();
    Window w = GetXInputFocus();
    if(w == state.focus_window)
        return;
    WindowMapEntry* e = GetWindowMap().Get(w);
    if(!w || !e) {
        NotifyXFocusLoss(state.focus_window);
        state.focus_window = 0;
    }
    else if(!FollowHandBack(w)) {
        Window previous = state.focus_window;
        state.focus_window = w;
        Ctrl* c = e->ctrl;
        if(!c)
            state.focus_window = 0;
        else if(!c->IsPopup()) {
            NotifyXFocusLoss(previous);
            // A disabled window keeps pointing at the dialog that disabled it.
            if(c->IsEnabled())
                MarkLastActiveWindow(e, c);
            SyncFocusWindow(c);
        }
    }
    UpdateCaretBlink(MonotonicMs());
}

// Every window that takes the X focus is marked, so that a window disabled by a dialog it
// owns knows where to send a focus offer (AcceptWindowFocus).
void MarkLastActiveWindow(WindowMapEntry* entry, Ctrl* c)
{
    if(c && !c->IsPopup())
        GetHostState().last_active_window = c;
    // Owner chains follow open windows; the bound only keeps a damaged chain from hanging.
    for(int guard = 0; entry && guard < 10000; guard++) {
        entry->last_active = c;
        Ctrl* owner = entry->owner;
        entry = owner ? GetWindowMapEntry(*owner) : nullptr;
    }
}

namespace {

// An enabled window takes the X focus, unless it has it, and becomes the active window.
void TakeWindowFocus(Ctrl& c)
{
    if(c.IsVisibleUpward() && GetXInputFocus() != GetHostWindow(c)) {
        WeakPointer<Ctrl> alive(&c);
        // The modifiers held while the window had no focus were not seen: those of the
        // moment count (clearing them would read a held Ctrl as up until the next event).
        ReadKeyboardStateNow();
        c.FocusWindowCall();
        if(!alive)
            return;
    }
    WindowMapEntry* e = GetWindowMapEntry(c);
    if(!e || GetCtrlGlobalRefs().active_window.Get() == &c)
        return;
    MarkLastActiveWindow(e, &c);
    SyncFocusWindow(&c);
}

} // namespace

void TakeFocusForKey(Ctrl& top)
{
    WindowMapEntry* e = GetWindowMapEntry(top);
    if(!e || GetCtrlGlobalRefs().focus_ctrl || top.IsPopup())
        return;
    // The window manager may hold the X focus for a moment where it put it meanwhile (on a
    // window of its own while a dialog closes); the focus events of that move come later in
    // the queue and are followed then.
    GetHostState().focus_window = GetHostWindow(top);
    MarkLastActiveWindow(e, &top);
    SyncFocusWindow(&top);
}

void AcceptWindowFocus(Ctrl& ctrl)
{
    HostState& state = GetHostState();
    Ctrl* c = ctrl.GetRootCtrl();
    // The offer passes on from a disabled window to the dialog above it, and from that one
    // to a dialog above it in turn; windows form no cycles, the bound guards a damaged map.
    for(int guard = 0; c && guard < 64; guard++) {
        WindowMapEntry* e = GetWindowMapEntry(*c);
        if(!e)
            return;
        Window w = GetHostWindow(*c);
        // A pop-up, and a window in its first moments, give an offer back to the window that
        // has the focus, and leave it with another program that has it: a window manager
        // offers a window the focus as it maps it, and the user was not asking there. A new
        // window takes it when none has (the one that had it closed).
        if(c->HasWindowFlag() && (c->IsPopup() || state.focus_window || AnotherProgramsFocus())) {
            if(state.focus_window && state.focus_window != w)
                XSetInputFocus(display, state.focus_window, RevertToParent, FocusChangeTime());
            return;
        }
        if(c->IsEnabled()) {
            TakeWindowFocus(*c);
            return;
        }
        // A modal dialog of its own runs: the offer, and the keyboard, go to the window last
        // active among those it owns, even while the window manager has made this one the
        // active window; failing that (it never had the focus, or a dialog of its own
        // disabled it in turn), to the innermost modal dialog that keeps this one disabled.
        Ctrl* last = e->last_active;
        Ctrl* next = last && last != c && last->IsInOpenWindow() ? last->GetRootCtrl() : nullptr;
        if(!next || !next->IsEnabled())
            if(Ctrl* dialog = GetModalDialogOver(*c))
                next = dialog;
        if(!next || next == c)
            return;
        c = next;
    }
}

} // namespace Qor
