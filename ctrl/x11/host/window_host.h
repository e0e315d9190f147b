// The X window host: the map from X window ids to the controls that own them, the host
// windows' life, the pointer and keyboard state, the pointer grabs, the bookkeeping of the
// X input focus and the mouse cursor.
#pragma once

#include "ctrl/input/typing_place.h"
#include "ctrl/x11/display/x11_display.h"
#include "ctrl/tree/ctrl_class.h"
#include "draw/image/image.h"
#include "foundation/key_index.h"
#include "foundation/owned_array.h"
#include "foundation/pte.h"

namespace Qor {

// What an input method server may still be composing in a window: the server shows a
// composition itself and commits it only later (at the next key, or when asked to end it),
// when the focus may have moved to another control.
struct Composition {
    WeakPointer<Ctrl> ctrl; // had the focus when the window's last key went to the server
    bool open = false;      // the server took a key since it last let one through
    // The last key the server took types a character: an end then finds a composition open
    // unless the server dropped it. Other keys (Shift+space toggling the script, Backspace)
    // may leave nothing composing, and an end after them tells nothing about the server.
    bool typed = false;
    // The focus left ctrl and the server was asked to end the composition, but its commit did
    // not come in the wait: when it comes before any other key of the window, it is ctrl's,
    // typed at place (where ctrl's cursor was as the focus left) when ctrl types at places.
    bool handing_over = false;
    TypingPlace place;
};

struct WindowMapEntry {
    WeakPointer<Ctrl> ctrl; // empty once the control is destroyed
    bool exposed = false;   // had its first Expose; only exposed windows are repainted
    Vector<Rect> invalid;   // window coordinates, kept merged
    WeakPointer<Ctrl> owner;
    WeakPointer<Ctrl> last_active; // most recently activated among it and what it owns
    XIC xic = nullptr;
    Composition composition; // of xic's server
    // Opened while another program had the keyboard: that program's window, and the first
    // request serial from which a key or click shows that the user gave it to the program.
    Window keyboard_was = 0;
    unsigned long keyboard_ours_from = 0;
};

class WindowMap {
public:
    int GetCount() const { return ids.GetCount(); }
    bool IsLinked(int i) const { return !ids.IsUnlinked(i); }
    Window GetWindow(int i) const { return ids[i]; }
    WindowMapEntry& operator[](int i) { return entries[i]; }
    int Find(Window w) const { return w ? ids.Find(w) : -1; }
    WindowMapEntry* Get(Window w);
    // A fresh entry for w, in the first unlinked slot or appended.
    WindowMapEntry& Add(Window w);
    // The key becomes 0 and the slot free for reuse.
    void Unlink(int i);

private:
    KeyIndex<unsigned long> ids;
    OwnedArray<WindowMapEntry> entries;
};

WindowMap& GetWindowMap();

// The bits of HostState::keyboard_state. Shift and Control are those of an X state mask; Alt
// stands for whichever modifier the key map gives the Alt and Meta keys (AltModifierMask).
enum : int {
    KEYBOARD_SHIFT = 0x01,
    KEYBOARD_CTRL = 0x04,
    KEYBOARD_ALT = 0x08,
};

// The bits of HostState::held_modifier_keys that belong to each modifier: Shift_L and Shift_R;
// Control_L and Control_R; Meta and Alt, left and right, and ISO_Prev_Group.
enum : int {
    HELD_SHIFT_KEYS = 0x003,
    HELD_CTRL_KEYS = 0x00C,
    HELD_ALT_KEYS = 0x1F0,
};

// A window this program closed whose events may still wait in the queue: remembered until the
// loop reads an event the server sent after the window went (its serial at or past the
// destroy's) and its input context is gone, when nothing addressed to it can come any more.
struct ClosedWindow {
    Window window;
    Window keyboard_to; // ClosedWindows::KeyboardTo
    unsigned long destroy_serial = ~0ul;
    // An input method server's context, kept while the server may still hand keys typed into
    // the window back (RetireInputContext), and when the last key of the window was read.
    XIC xic = nullptr;
    uint32 key_ms = 0;
};

class ClosedWindows {
public:
    // Where the keyboard went as w closed: a window of the program, 0 when it stayed where
    // the server put it, HANDED_BACK when the program gave it back to another program.
    static constexpr Window HANDED_BACK = ~Window(0);

    void Add(Window w, Window keyboard_to) { windows.Add({ w, keyboard_to }); }
    // The request that destroys w is the next one.
    void NoteDestroy(Window w, unsigned long serial);
    ClosedWindow* Find(Window w);
    bool Contains(Window w) { return Find(w); }
    int GetCount() const { return windows.GetCount(); }
    ClosedWindow& operator[](int i) { return windows[i]; }
    Window KeyboardTo(Window w)
    {
        const ClosedWindow* c = Find(w);
        return c ? c->keyboard_to : 0;
    }
    // The loop read an event of this serial in the queue's order.
    void ForgetBefore(unsigned long serial);

private:
    Vector<ClosedWindow> windows;
};

// No time known: before the first input event, and the time Xlib gives an input method's
// commit (a key press of keycode 0), which the dispatcher replaces with the time of the input
// it answers. A time of the server is never zero: zero is its CurrentTime.
constexpr ::Time NO_INPUT_TIME = 0;

struct HostState {
    Point pointer_screen_pos = Point(INT_NULL, INT_NULL);
    int keyboard_state = 0;     // KEYBOARD_SHIFT, KEYBOARD_CTRL, KEYBOARD_ALT
    int held_modifier_keys = 0; // which modifier keys are down, one bit each (left, right...)
    int button_state = 0;       // 0x100 button 1, 0x200 button 2, 0x400 button 3
    int pointer_button_count = 3;
    ::Time last_event_time = NO_INPUT_TIME; // of the last input event that had a time
    ::Time input_time = NO_INPUT_TIME;      // of the last key press, click or window manager's focus offer
    Window grab_window = 0;
    int popup_grab_count = 0;
    WeakPointer<Ctrl> popup_grab_owner;
    Window focus_window = 0;
    WeakPointer<Ctrl> last_active_window; // the top-level window that last took the X focus
    unsigned long last_input_serial = 0;  // of the last key or click that reached a window
    // The other program GiveFocusBack handed the keyboard back to, as a window of the program
    // closed. A window manager that focuses the closing window after the hand-back may then
    // give the keyboard to its owner as it goes: that move alone is undone.
    struct HandBack {
        Window to = 0;
        Window closing = 0;
        unsigned long from_serial = 0; // the hand-back's request; the user's input from then on ends the watch
        uint32 until = 0;
        bool manager_refocused = false; // the manager focused the closing window after the hand-back
    } hand_back;
    ClosedWindows closed_windows;
    Image cursor_image;
    Cursor cursor_x = 0;
    int compositor = -1; // unknown until asked
    bool painting_window = false;
};

HostState& GetHostState();

WindowMapEntry* GetWindowMapEntry(const Ctrl& c);
Vector<Ctrl*> GetTopCtrls();
Ctrl* GetOwnerOf(const Ctrl& c);
Window GetParentHostWindow(const Ctrl& c);
Window GetHostWindow(const Ctrl& c);
Ctrl* GetFocusTopCtrl();
bool IsInFocusWindow(const Ctrl& c);
bool HasXFocus(const Ctrl& c);

// Whether w is a window this program closed whose events may still wait in the queue.
bool IsClosedWindow(Window w);
// A key read from the queue, typed into a window that has closed since, is readdressed to where
// the keyboard went as that window closed, followed on through the windows that have closed in
// turn; failing that, to the window with the focus now. False, said in the log, when the
// keyboard went back to another program.
bool FollowKeyboard(XKeyEvent& k);
// Where the keys typed into window w go: w while it is open, else as FollowKeyboard readdresses
// them; 0 when the keyboard went back to another program.
Window KeysGoTo(Window w);
// Says in the log that the key press, lost, had no place to go, and why.
void LogKeyWithNoPlace(const XKeyEvent& k, const char* why);

void CreateHostWindow(Ctrl& c, Ctrl* owner, bool popup, bool save_under);
void CreateWindowCall(Ctrl& c, Ctrl* owner, bool popup, bool save_under);
void DestroyHostWindow(Ctrl& c);
void OpenPopup(Ctrl& c, Ctrl* owner, bool save_under, bool activate, bool, bool);

void ShowHostWindow(Ctrl& c, bool show);
bool EnableHostWindow(Ctrl& c, bool enable);
void ActivateHostWindow(Ctrl& c);
bool FocusHostWindow(Ctrl& c);
void SetHostWindowRect(Ctrl& c, const Rect& r);
void InvalidateUncoveredArea(Ctrl& c);
void UpdateHostWindow(Ctrl& c);
void UpdateHostWindowRect(Ctrl& c, const Rect& r);
void ScrollHostWindow(Ctrl& c, const Rect& r, int dx, int dy);
void InvalidateHostWindowArea(Ctrl& top, const Rect& r);
// Paints the listed areas of the control's window now.
void PaintHostWindow(Ctrl& c, Vector<Rect>& invalid);

bool GrabPointer(Ctrl& c);
bool ReleasePointerGrab(Ctrl& c);
void ReleaseAnyPointerGrab();
bool HoldsPointerGrab(const Ctrl& c);
void ReleasePopupGrab();
void EndPopupGrab(Ctrl& c);

// The time a focus change of the program carries. While the X focus is in one of its own
// windows, or in none that another program holds (a window manager's own, the frame of a
// window just closed), the change is the program's own business and happens now; while it is
// in another program's, it carries the time of the input event that asked for it (a key
// press, a click or a window manager's offer; a pointer passing over a window asks for
// nothing), so that the server refuses it when the user moved to that program after the event
// (a window opened late by a key typed while the program was busy, or by a timer).
::Time FocusChangeTime();
// The window manager's own window (_NET_SUPPORTING_WM_CHECK); 0 when none runs.
Window WindowManagerWindow();
// The window with the X focus when it is another program's (not one of the program's, nor
// none, the root, a window manager's own, or the frame a closed window of the program leaves);
// else 0.
Window AnotherProgramsFocus();
// Gives the X focus back to another program's window, which had it before a window manager
// gave it to from, a window of the program the user did not ask for and that is about to close;
// nothing when from does not have it. For a moment after, a window manager that focuses from
// again and then gives the keyboard to one of the program's windows as from goes is answered
// the same way (FollowHandBack); any other move (the user's, by a taskbar, a pager, Alt+Tab)
// is left alone.
void GiveFocusBack(Window from, Window other);
// Whether the X focus, come to w, one of the program's windows, went back to the other program
// as GiveFocusBack follows it.
bool FollowHandBack(Window w);
// A focus event of a window that has closed: the window manager's move to it after a hand-back
// is noted.
void NoteClosedWindowFocus(const XFocusChangeEvent& e);
// An input event's time, which a focus change it asks for carries; a key press or a click
// (user_activity) also becomes the _NET_WM_USER_TIME of its top-level window w, so that a
// window manager compares it with the user's activity elsewhere, and its serial tells that the
// keyboard was the program's when the server sent it. NO_INPUT_TIME changes nothing: the last
// real time stays.
void NoteInputTime(Window w, ::Time time, bool user_activity, unsigned long serial = 0);
void NotifyXFocusLoss(Window w);
void SyncFocusFromX();
void AcceptWindowFocus(Ctrl& c);
void MarkLastActiveWindow(WindowMapEntry* entry, Ctrl* c);
// A key came to top, an enabled window (a disabled one passes its keys to its modal dialog),
// while no control has the focus: top had the X focus when the key was typed, and takes the
// keyboard back for it without asking the server.
void TakeFocusForKey(Ctrl& top);

Point GetMousePosition();
bool IsShiftDown();
bool IsCtrlDown();
bool IsAltDown();
bool IsLeftButtonDown();
bool IsRightButtonDown();
bool IsMiddleButtonDown();
// The keyboard state becomes the Shift, Control and Alt bits of an X state mask.
void TakeKeyboardState(unsigned x_state);
// Meta and Alt, left and right: the keys that hold the Alt modifier.
inline bool IsMetaOrAltKeysym(KeySym key) { return key >= 0xFFE7 && key <= 0xFFEA; }
// The modifier bits (Mod1Mask ... Mod5Mask) the key map gives the Alt and Meta keys; Mod1Mask
// when it gives them none. Read from the server once and again after a change of the map.
unsigned AltModifierMask();
void ForgetModifierMap();
void ClearKeyboardState();

void SetMouseCursor(const Image& image);
bool IsCompositorRunning();
void SetWindowOpacity(Ctrl& c, int alpha);
// The root window's _NET_SUPPORTED, read at start-up into an index (again on each call).
void ReadSupportedHints();
// Whether the window manager lists the hint; read first when start-up did not.
bool IsHintSupported(const char* name);
bool IsMoveResizeAvailable();
void StartWmMoveResize(Ctrl& c);
class PixelBuffer;
void FitDragImageForCompositor(PixelBuffer& buffer);
String GetPunctuationKeyName(dword key);
String GetPlatformDescription(const Ctrl& c);

// Hooks a back end may give the platform-independent core (a top window's screen origin, a
// block on refreshes, per-control platform data). X11 needs none of them: each does nothing,
// and no code calls them.
void AdjustTopScreenOrigin(Ctrl* top, Point& p);
bool IsRefreshBlocked();
void InitCtrlPlatformData();

} // namespace Qor
