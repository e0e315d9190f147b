// The window map and the host's process-wide state, and the queries over them.

#include "ctrl/x11/host/window_host.h"

#include "ctrl/tree/global_refs.h"
#include "ctrl/tree/host_window_record.h"
#include "ctrl/x11/events/x_events.h"

#include "foundation/log.h"

#include <X11/XKBlib.h>
#include <cstdio>

namespace Qor {

WindowMapEntry* WindowMap::Get(Window w)
{
    int i = Find(w);
    return i >= 0 ? &entries[i] : nullptr;
}

WindowMapEntry& WindowMap::Add(Window w)
{
    int i = ids.Put(w);
    if(i == entries.GetCount())
        return entries.Add();
    return entries.Set(i, new WindowMapEntry);
}

void WindowMap::Unlink(int i)
{
    ids.Set(i, 0);
    ids.Unlink(i);
}

WindowMap& GetWindowMap()
{
    static WindowMap map;
    return map;
}

HostState& GetHostState()
{
    static HostState state;
    return state;
}

Window GetHostWindow(const Ctrl& c) { return c.GetHostRecord() ? c.GetHostRecord()->window : 0; }

WindowMapEntry* GetWindowMapEntry(const Ctrl& c) { return GetWindowMap().Get(GetHostWindow(c)); }

Vector<Ctrl*> GetTopCtrls()
{
    Vector<Ctrl*> out;
    WindowMap& map = GetWindowMap();
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i))
            if(Ctrl* c = map[i].ctrl; c && !c->GetParent())
                out.Add(c);
    return out;
}

Ctrl* GetOwnerOf(const Ctrl& c)
{
    if(!c.IsInOpenWindow())
        return nullptr;
    WindowMapEntry* e = GetWindowMapEntry(*c.GetRootCtrl());
    return e ? e->owner.Get() : nullptr;
}

Window GetParentHostWindow(const Ctrl& c)
{
    for(const Ctrl* q = c.GetParent(); q; q = q->GetParent())
        if(q->HasHostWindow())
            return GetHostWindow(*q);
    return 0;
}

Ctrl* GetFocusTopCtrl()
{
    Ctrl* focus = GetCtrlGlobalRefs().focus_ctrl;
    return focus ? focus->GetRootCtrl() : nullptr;
}

bool IsInFocusWindow(const Ctrl& c)
{
    const Ctrl* top = c.FindTopWindowCtrl();
    if(!top)
        top = c.GetRootCtrl();
    return top && GetCtrlGlobalRefs().active_window.Get() == top;
}

bool HasXFocus(const Ctrl& c)
{
    Window w = GetHostWindow(c);
    return w && w == GetHostState().focus_window;
}

void ClosedWindows::NoteDestroy(Window w, unsigned long serial)
{
    for(ClosedWindow& c : windows)
        if(c.window == w)
            c.destroy_serial = serial;
}

ClosedWindow* ClosedWindows::Find(Window w)
{
    for(ClosedWindow& c : windows)
        if(w && c.window == w)
            return &c;
    return nullptr;
}

// A window's server may still hand keys typed into it back after its destroy (they keep
// their old serial): its record stays with its input context. Inputs read before the serial
// but held by the input method (at the server, or waiting behind keys there) are still to come.
void ClosedWindows::ForgetBefore(unsigned long serial)
{
    for(int i = windows.GetCount() - 1; i >= 0; i--)
        if(serial >= windows[i].destroy_serial && !windows[i].xic && !InputMethodHoldsInputOf(windows[i].window))
            windows.Remove(i);
}

bool IsClosedWindow(Window w) { return GetHostState().closed_windows.Contains(w); }

Window KeysGoTo(Window w)
{
    ClosedWindows& closed = GetHostState().closed_windows;
    Window from = w;
    // The keyboard goes from a closing window to one open then, which, closed in turn, has a
    // record at least as long: the chain ends. The bound guards an id the server reused.
    for(int n = 0; n <= closed.GetCount() && closed.Contains(w); n++)
        w = closed.KeyboardTo(w);
    if(w == ClosedWindows::HANDED_BACK)
        return 0;
    Window to = w && GetWindowMap().Get(w) ? w : GetHostState().focus_window;
    return w != from && to ? to : from;
}

bool FollowKeyboard(XKeyEvent& k)
{
    Window to = KeysGoTo(k.window);
    if(!to) {
        if(k.type == KeyPress)
            LogKeyWithNoPlace(k, "its window closed and the keyboard went back to another program");
        return false;
    }
    k.window = to;
    return true;
}

void LogKeyWithNoPlace(const XKeyEvent& k, const char* why)
{
    char line[160];
    snprintf(line, sizeof(line), "A key (keycode %u, state 0x%x) typed into window 0x%lx is lost: %s\n", k.keycode,
             k.state, k.window, why);
    CurrentLog().Put(line);
}

Point GetMousePosition() { return GetHostState().pointer_screen_pos; }
bool IsShiftDown() { return GetHostState().keyboard_state & KEYBOARD_SHIFT; }
bool IsCtrlDown() { return GetHostState().keyboard_state & KEYBOARD_CTRL; }
bool IsAltDown() { return GetHostState().keyboard_state & KEYBOARD_ALT; }
bool IsLeftButtonDown() { return GetHostState().button_state & 0x100; }

bool IsRightButtonDown()
{
    const HostState& s = GetHostState();
    return s.button_state & (s.pointer_button_count >= 3 ? 0x400 : 0x200);
}

bool IsMiddleButtonDown()
{
    const HostState& s = GetHostState();
    return s.pointer_button_count >= 3 && (s.button_state & 0x200);
}

namespace {

// The mask read, and the connection it was read on (0: not read yet).
struct AltMask {
    unsigned mask = 0;
    ::Display* read_on = nullptr;
};

AltMask& AltMaskCache()
{
    static AltMask cache;
    return cache;
}

} // namespace

unsigned AltModifierMask()
{
    AltMask& cache = AltMaskCache();
    if(cache.mask && cache.read_on == display)
        return cache.mask;
    unsigned found = 0;
    if(display)
        if(XModifierKeymap* map = XGetModifierMapping(display)) {
            for(int m = Mod1MapIndex; m <= Mod5MapIndex; m++)
                for(int i = 0; i < map->max_keypermod; i++) {
                    KeyCode code = map->modifiermap[m * map->max_keypermod + i];
                    if(code && IsMetaOrAltKeysym(XkbKeycodeToKeysym(display, code, 0, 0)))
                        found |= 1u << m;
                }
            XFreeModifiermap(map);
        }
    cache.mask = found ? found : Mod1Mask;
    cache.read_on = display;
    return cache.mask;
}

void ForgetModifierMap() { AltMaskCache().mask = 0; }

void TakeKeyboardState(unsigned x_state)
{
    HostState& s = GetHostState();
    bool alt = x_state & AltModifierMask();
    s.keyboard_state = (x_state & ShiftMask ? KEYBOARD_SHIFT : 0) | (x_state & ControlMask ? KEYBOARD_CTRL : 0) |
                       (alt ? KEYBOARD_ALT : 0);
    // A modifier the state reports up has none of its keys held, whatever was missed.
    if(!(x_state & ShiftMask))
        s.held_modifier_keys &= ~HELD_SHIFT_KEYS;
    if(!(x_state & ControlMask))
        s.held_modifier_keys &= ~HELD_CTRL_KEYS;
    if(!alt)
        s.held_modifier_keys &= ~HELD_ALT_KEYS;
}

void ClearKeyboardState()
{
    GetHostState().keyboard_state = 0;
    GetHostState().held_modifier_keys = 0;
}

void AdjustTopScreenOrigin(Ctrl*, Point&) {}
bool IsRefreshBlocked() { return false; }
void InitCtrlPlatformData() {}

} // namespace Qor
