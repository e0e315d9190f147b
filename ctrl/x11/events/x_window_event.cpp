// The base event procedure of a control's window: exposure, configuration, buttons with
// double clicks, compressed motion, the wheel (up and down, and sideways) and the input-method
// focus.

#include "ctrl/x11/events/x_events.h"

#include "ctrl/focus/focus_routing.h"
#include "ctrl/input/button_tracking.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/dnd/xdnd_target.h"
#include "ctrl/x11/host/window_host.h"
#include "draw/utils/rect_list.h"

#include <algorithm>
#include <cstdlib>

namespace Qor {

ClickState& GetClickState()
{
    static ClickState state;
    return state;
}

void NoteExposure(WindowMapEntry& entry, const XExposeEvent& x, bool first_paint)
{
    if(first_paint)
        entry.exposed = true;
    AddRectMerging(entry.invalid, Rect(x.x, x.y, x.x + x.width, x.y + x.height));
}

namespace {

constexpr unsigned ANY_BUTTON_MASK = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

void Configure(Ctrl& c, const XConfigureEvent& e)
{
    Window to = c.GetParent() ? GetParentHostWindow(c) : root;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, e.window, to, 0, 0, &x, &y, &child);
    Rect r(x, y, x + e.width, y + e.height);
    if(r != c.GetRectInParent())
        c.AdoptRect(r);
}

// The mouse code of a press or release of an X button, with the held-button bit it sets or
// clears; -1 for buttons that are no mouse button (the wheel).
int ButtonCode(unsigned button, int action, int& bit)
{
    HostState& s = GetHostState();
    switch(button) {
    case 1:
        bit = 0x100;
        return action + MOUSE_LEFT;
    case 3:
        bit = 0x400;
        return action + MOUSE_RIGHT;
    case 2:
        bit = 0x200;
        return action + (s.pointer_button_count > 2 ? MOUSE_MIDDLE : MOUSE_RIGHT);
    default:
        bit = 0;
        return -1;
    }
}

// A second press of the same button in the same window within the double-click time is a
// double click; a press of another button or in another window starts a new click.
int ClickAction(const XButtonEvent& e)
{
    ClickState& k = GetClickState();
    uint32 time = uint32(e.time);
    if(k.last_click_window == e.window && k.last_click_button == e.button &&
       time - k.last_click_time <= DOUBLE_CLICK_MS) {
        k.last_click_time = time + 0x80000000u;
        return MOUSE_DOUBLE;
    }
    k.last_click_time = time;
    k.last_click_pos = GetHostState().pointer_screen_pos;
    k.last_click_window = e.window;
    k.last_click_button = e.button;
    return MOUSE_DOWN;
}

void ButtonPressed(Ctrl& c, const XButtonEvent& e)
{
    WeakPointer<Ctrl> alive(&c);
    HostState& s = GetHostState();
    // A click that waited in the queue keeps the Shift, Ctrl and Alt it was made with.
    TakeKeyboardState(e.state);
    // A press with no button held means the swallowed click has ended even when its release
    // never came here and no motion came between (a tap at the same place).
    if(GetButtonTracking().swallow_clicks && !(e.state & ANY_BUTTON_MASK)) {
        s.button_state = int(e.state);
        ResetMouseState();
    }
    // The focus the click gives carries its time.
    NoteInputTime(e.window, e.time, true, e.serial);
    if(!HasXFocus(c) && !c.IsPopup())
        c.FocusWindowCall();
    if(!alive)
        return;
    RefocusWindow(&c);
    if(!alive)
        return;
    s.pointer_screen_pos = Point(e.x_root, e.y_root);
    ReleaseAnyPointerGrab();
    s.button_state = int(e.state);
    if(GetButtonTracking().swallow_clicks)
        return;
    int bit;
    if(ButtonCode(e.button, 0, bit) < 0)
        return; // the wheel is reported on release
    int event = ButtonCode(e.button, ClickAction(e), bit);
    s.button_state |= bit;
    DispatchMouseEvent(&c, event, Point(e.x, e.y), 0, dword(e.time));
    if(alive)
        c.AfterInputEvent();
}

void ButtonReleased(Ctrl& c, const XButtonEvent& e)
{
    WeakPointer<Ctrl> alive(&c);
    HostState& s = GetHostState();
    s.pointer_screen_pos = Point(e.x_root, e.y_root);
    s.button_state = int(e.state);
    TakeKeyboardState(e.state);
    NoteInputTime(e.window, e.time, false);
    int bit;
    int event = ButtonCode(e.button, MOUSE_UP, bit);
    int zdelta = 0;
    s.button_state &= ~bit;
    if(e.button == 4 || e.button == 5) {
        event = MOUSE_WHEEL;
        zdelta = e.button == 4 ? 120 : -120;
    }
    // A tilted wheel or a touchpad's sideways scroll: 6 is left, 7 right.
    if(e.button == 6 || e.button == 7) {
        event = MOUSE_HWHEEL;
        zdelta = e.button == 6 ? 120 : -120;
    }
    if(event < 0)
        return;
    if(GetButtonTracking().swallow_clicks)
        ResetMouseState();
    else
        DispatchMouseEvent(&c, event, Point(e.x, e.y), zdelta, dword(e.time));
    if(alive)
        c.AfterInputEvent();
}

void PointerMoved(Ctrl& c, XEvent& event)
{
    // Only the latest position counts, but a move never overtakes a press or a release:
    // only the moves queued right behind this one are merged.
    XEvent next;
    while(XPending(display)) {
        XPeekEvent(display, &next);
        if(next.type != MotionNotify || next.xmotion.window != event.xmotion.window)
            break;
        XNextEvent(display, &event);
    }
    const XMotionEvent& e = event.xmotion;
    HostState& s = GetHostState();
    // The buttons first: a release that went to a disabled window or to another client left
    // a button marked held, and the reset would keep swallowing the next click.
    s.button_state = int(e.state);
    TakeKeyboardState(e.state); // a drag's Ctrl or Shift as it moves
    ResetMouseState();
    s.pointer_screen_pos = Point(e.x_root, e.y_root);
    NoteInputTime(e.window, e.time, false);
    ClickState& k = GetClickState();
    if(k.last_click_pos.x == INT_NULL ||
       std::max(std::abs(e.x_root - k.last_click_pos.x), std::abs(e.y_root - k.last_click_pos.y)) > DOUBLE_CLICK_SLOP)
        k.last_click_time = uint32(e.time) + 0x80000000u;
    DispatchMouseEvent(&c, MOUSE_MOVE, Point(e.x, e.y), 0);
    UpdateMouseCursor();
}

// A key typed into a window before a modal dialog of the program disabled it (the key that
// opened the dialog came first, or the program was busy) waited in the queue for that
// window: it goes to the focus of the innermost modal dialog, where it would have gone at
// a human pace.
void SendKeyToModalDialog(Ctrl& c, WindowMapEntry* entry, XEvent& event)
{
    TopWindow* dialog = c.GetParent() ? nullptr : GetModalDialogOver(c);
    if(dialog && !dialog->HasFocusInTree()) {
        WeakPointer<Ctrl> alive(dialog);
        WindowFocusChange returning;
        dialog->RestoreFocus();
        dialog = alive ? dialog : nullptr;
    }
    if(dialog && dialog->HasFocusInTree())
        TranslateKeyEvent(c, entry, event);
    else if(event.type == KeyPress)
        LogKeyWithNoPlace(event.xkey, "its window is disabled and no modal dialog takes keys");
}

} // namespace

void HandleWindowEventBase(Ctrl& c, WindowMapEntry* entry, XEvent* event)
{
    switch(event->type) {
    case Expose:
    case GraphicsExpose:
        if(entry)
            NoteExposure(*entry, event->xexpose, event->type == Expose);
        return;
    case ConfigureNotify:
        Configure(c, event->xconfigure);
        return;
    case EnterNotify:
    case LeaveNotify:
        // After a leave no motion event tells where the pointer went; the pointer-left check
        // of the next timer step reads it from here.
        GetHostState().pointer_screen_pos = Point(event->xcrossing.x_root, event->xcrossing.y_root);
        return;
    default:
        break;
    }
    // A disabled window still answers a drag (it takes nothing), so that the source need not
    // wait for each answer in vain.
    if(!c.GetParent() && HandleXdndMessage(&c, entry, *event))
        return;
    // A disabled window takes no input; only keys typed ahead into a modal dialog move on.
    if(!c.IsEnabled()) {
        if(event->type == KeyPress || event->type == KeyRelease)
            SendKeyToModalDialog(c, entry, *event);
        return;
    }
    switch(event->type) {
    case KeyPress:
    case KeyRelease:
        if(!c.GetParent())
            TakeFocusForKey(c);
        TranslateKeyEvent(c, entry, *event);
        break;
    case ButtonPress:
        ButtonPressed(c, event->xbutton);
        break;
    case ButtonRelease:
        ButtonReleased(c, event->xbutton);
        break;
    case MotionNotify:
        PointerMoved(c, *event);
        break;
    case FocusIn:
    case FocusOut:
        // A focus-out of detail NotifyPointer tells of the pointer's window as the keyboard
        // leaves the pointer root: it comes with the focus set on that same window (a click
        // into a window the pointer is in) and, handled after its focus-in, would leave the
        // window's keys passing its server by.
        if(entry && !(event->type == FocusOut && event->xfocus.detail == NotifyPointer))
            FocusInputContext(event->xfocus.window, event->type == FocusIn);
        break;
    default:
        break;
    }
}

} // namespace Qor
