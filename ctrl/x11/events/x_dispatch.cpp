// The dispatcher of X events: the input method, the hot keys and the windows' filters come
// first, then the window's control, then the focus notices deferred during the event.

#include "ctrl/x11/events/x_events.h"

#include "ctrl/focus/focus_routing.h"
#include "ctrl/x11/clip/selection.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/dnd/dnd_loop.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/x11/loop/x_event_loop.h"
#include "ctrl/x11/paint/drawn_marks_internal.h"

#include <optional>

namespace Qor {

Vector<HotKey>& GetHotKeys()
{
    static Vector<HotKey> keys;
    return keys;
}

void ClearHotKeys() { GetHotKeys().Clear(); }

bool HasPendingEvents() { return display && XPending(display) > 0; }

namespace {

bool RunHotKey(const XKeyEvent& k)
{
    for(const HotKey& h : GetHotKeys())
        if(h.action && h.keycode == k.keycode && h.modifiers == (k.state & (ShiftMask | ControlMask | Mod1Mask))) {
            Callback action = h.action; // the callback may change the table
            action();
            return true;
        }
    return false;
}

bool RunWindowFilters(XEvent* event)
{
    WindowMap& map = GetWindowMap();
    for(int i = 0; i < map.GetCount(); i++) {
        if(!map.IsLinked(i))
            continue;
        if(Ctrl* c = map[i].ctrl; c && c->FilterWindowEvent(event))
            return true;
    }
    return false;
}

// Desktops announce changed settings through these properties: every window is repainted.
void RefreshOnSettingsChange(const XPropertyEvent& p)
{
    if(p.atom != AtomOf("_QT_SETTINGS_TIMESTAMP_") && p.atom != AtomOf("_KDE_NET_USER_TIME"))
        return;
    WindowMap& map = GetWindowMap();
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i))
            if(Ctrl* c = map[i].ctrl)
                c->Refresh();
}

} // namespace

void DispatchXEvent(XEvent* event)
{
    GetEventLoopStats().events++;
    InputMethodWaits waits;
    // First, so that no filter below can keep a change of the screen from the placements.
    FollowScreenChange(*event);
    if(TakeDrawnMarkNotice(*event))
        return;
    if(event->type == KeyPress || (event->type == FocusIn && input_method))
        EnsureInputContext(event->xany.window, event->type == KeyPress);
    // A modifier's state changes even when the event is taken before its window sees it; a
    // window the key opens or focuses carries its time.
    if(event->type == KeyPress || event->type == KeyRelease) {
        // Xlib gives an input method's commit no time: it answers the user's last input (a key,
        // or a click that ended a composition), and takes that input's time.
        bool commit = event->type == KeyPress && event->xkey.keycode == 0;
        if(commit)
            event->xkey.time = GetHostState().last_event_time;
        TakeKeyEventState(event->xkey);
        NoteKeyMoment(event->xkey);
        NoteInputTime(event->xkey.window, event->xkey.time, event->type == KeyPress && !commit, event->xkey.serial);
    }
    // The input method sees a key with the window it was typed into. A server hands its keys
    // back for that window's context, and Xlib knows a key handed back only by the filter of
    // that context: offered for another window, it is taken for a key typed anew, and the next
    // key typed then passes the server by, ahead of the keys the server still holds, which
    // come only after yet another key.
    if(OfferToInputMethod(event))
        return;
    // The notice of the program's own stamp of a key's time on its window (NoteInputTime) is
    // no news for the turn.
    std::optional<ProgramEvent> handling;
    if(!(event->type == PropertyNotify && event->xproperty.atom == AtomOf("_NET_WM_USER_TIME")))
        handling.emplace(*event);
    // A key typed into a window that closed before the key was read (a prompt answered by the
    // key before it, or the program was busy) goes where the keyboard went as the window closed,
    // as it would have at a human pace: not to the window the server's focus happens to be on
    // when the key is read (none, for a moment, under a window manager).
    if((event->type == KeyPress || event->type == KeyRelease) && !FollowKeyboard(event->xkey))
        return;
    if(event->type == FocusIn && IsClosedWindow(event->xfocus.window))
        NoteClosedWindowFocus(event->xfocus);
    if(event->type == KeyPress && RunHotKey(event->xkey))
        return;
    if(RunWindowFilters(event))
        return;
    CheckXdndReply(*event);
    // The focus moving into, within or out of our windows reaches one of them as a focus
    // event, so events of other windows (GDK's client leader announces 17 property changes
    // at start-up) need no round trip to ask where the focus is.
    // A key is the exception: it went to the window that had the X focus when it was typed,
    // and the server's focus of the moment, read for a key that waited in the queue, would
    // take the keyboard from that window before the key is delivered.
    WindowMap& map = GetWindowMap();
    int i = map.Find(event->xany.window);
    // Nor does the stamp of a key's or a click's time on the window (NoteInputTime).
    if(i >= 0 && event->type != KeyPress && event->type != KeyRelease &&
       !(event->type == PropertyNotify && event->xproperty.atom == AtomOf("_NET_WM_USER_TIME")))
        SyncFocusFromX();
    if(event->type == PropertyNotify)
        RefreshOnSettingsChange(event->xproperty);
    if(HandleSelectionEvent(*event))
        return;
    // A changed keyboard map is read again, or keys would keep their old meaning.
    if(event->type == MappingNotify && event->xmapping.request != MappingPointer) {
        NoteKeyMapChange(event->xmapping);
        XRefreshKeyboardMapping(&event->xmapping);
        ForgetModifierMap();
    }
    // Found again: the focus and settings handlers above may have opened or closed windows.
    i = map.Find(event->xany.window);
    if(i >= 0) {
        WindowMapEntry& e = map[i];
        if(Ctrl* c = e.ctrl) {
            // Exposure is the window's bookkeeping, kept also for controls whose own event
            // procedure does not pass events on to the base one.
            if(event->type == Expose || event->type == GraphicsExpose) {
                NoteExposure(e, event->xexpose, event->type == Expose);
                return;
            }
            WeakPointer<Ctrl> alive(c);
            c->HandleWindowEvent(&e, event);
            if(alive)
                c->RefreshMovedChildren();
        }
        else
            map.Unlink(i);
        ProcessDeferredFocus();
        return;
    }
    if(event->type == KeyPress)
        LogKeyWithNoPlace(event->xkey, "no window of the program has the keyboard");
    // A release outside every window while a menu held the grab gives the focus back to the
    // window that opened the menu.
    if(event->type == ButtonRelease)
        if(Ctrl* owner = GetHostState().popup_grab_owner)
            owner->SetFocus();
}

} // namespace Qor
