// X event dispatch and translation: the input method, global hot keys and the filters of the
// open windows see every event first; then the window's control gets it through its event
// procedure, which turns keys (through the input method, with auto-repeat folded into a
// count) and pointer events (with double clicks and compressed motion) into the key and
// mouse codes of the routing.
#pragma once

#include "ctrl/x11/display/x11_display.h"
#include "ctrl/tree/ctrl_class.h"
#include "foundation/callback.h"

namespace Qor {

// The double-click state of the X event procedure.
struct ClickState {
    uint32 last_click_time = 0x80000000u; // bit 31 flipped: the next press is no double click
    Point last_click_pos = Point(INT_NULL, INT_NULL);
    Window last_click_window = 0;
    unsigned last_click_button = 0;
};

ClickState& GetClickState();

// The longest interval between two presses of a double click, and how far the pointer may
// move in between.
constexpr uint32 DOUBLE_CLICK_MS = 799;
constexpr int DOUBLE_CLICK_SLOP = 4;

// Global hot keys: X keycode, modifier mask (Shift 0x01, Control 0x04, Mod1 0x08), callback.
struct HotKey {
    unsigned keycode = 0;
    unsigned modifiers = 0;
    Callback action;
};

Vector<HotKey>& GetHotKeys();
void ClearHotKeys();

bool HasPendingEvents();

// An exposed area joins the window's invalid areas; an Expose (not a GraphicsExpose) also
// marks the window as shown, so that it is painted from then on.
void NoteExposure(WindowMapEntry& entry, const XExposeEvent& x, bool first_paint);
// The event procedure of a control's window (the base of HandleWindowEvent).
void HandleWindowEventBase(Ctrl& c, WindowMapEntry* entry, XEvent* event);
// Its key part: the key codes (or characters) of a key event go to DispatchKey.
void TranslateKeyEvent(Ctrl& c, WindowMapEntry* entry, XEvent& event);

// A key event's modifiers become the keyboard state, and a modifier key's own press or release
// updates it; run for every key event before anything can take it (the input method, a
// disabled window), so that no release is missed.
void TakeKeyEventState(const XKeyEvent& k);

// A key map's change is read as its notice is handled, in queue order with the keys (typing
// tools bind a keycode for a moment); a key of a changed keycode keeps the keysyms it had when
// the key was made, also when the input method hands it back later.
void NoteKeyMapChange(const XMappingEvent& m);
void NoteKeyMoment(const XKeyEvent& k);
// The keysym key k had when it was made, when the map has changed since as Xlib sees it;
// NoSymbol otherwise.
KeySym KeysymOfItsMoment(const XKeyEvent& k);

// The key code of a keysym in the translation table (keypad, Tab, Return...), 0 for none.
dword LookupKeyTable(KeySym key);
// The key code for a key event after the lookup, with the key flags of the modifiers held;
// 0 when it is delivered as characters.
dword MakeKeyCode(KeySym key, int ch, int keyboard_state, bool release);

// Reads the text an input context committed, the whole of it: a buffer too small is grown
// and the lookup asked again. status receives the lookup status.
using Utf8Lookup = int (*)(XIC xic, XKeyPressedEvent* event, char* buffer, int size, KeySym* key, Status* status);
String LookupInputText(XIC xic, XKeyPressedEvent& event, KeySym& key, int& status,
                       Utf8Lookup lookup = Xutf8LookupString);

// Opens the input method of the locale (Xlib's own, with the locale's compose table, unless
// the environment names another); the locale must be set before. False without one.
bool OpenInputMethod();
void CloseInputMethod();
// Start-up asks for the input method without opening it: the first key press opens it and
// gives its window an input context (focused when the window has the focus); once open,
// a window without a context gets one at its next focus.
void RequestInputMethod();
void EnsureInputContext(Window w, bool focused);
// A new input context of the method in use for window w, with the events its filter wants
// beside keys; null without a method or when its server is gone.
XIC CreateInputContext(Window w, long& filter);
// Ends the input context of closed window w (in ClosedWindows already). A server's context
// stays with w's record until the server has been quiet about the window for a moment: the
// server may still hold keys typed into it, and destroying it then leaves those keys, and
// every key typed after them, waiting at the server until the next key comes.
void RetireInputContext(Window w, XIC xic);
// The step before every call that waits for a server's answer: a server whose window no longer
// owns its selection, or whose destruction is queued, is forgotten, with the method and every
// window's input context, as when Xlib tells of it. A caller holding a context or a map entry
// looks it up again afterwards.
void ForgetInputMethodServerIfGone();
// Gives window w's input context the focus, or takes it away (FocusIn, FocusOut, a closing
// window giving the focus back). Like every call that waits for the server, it waits at most a
// second: a server that lets it wait longer is stopped or hung, and is dropped as a gone one is.
void FocusInputContext(Window w, bool focus);
// Whether the method in use is a server's, not Xlib's own.
bool UsesInputMethodServer();
// The keyboard focus leaves control c: a server still composing what was typed into it is asked
// to end the composition, and the text it commits for it goes to c, also when it comes after
// the move (GiveCommitToComposer). Costs a round trip only while a server's composition is open.
void EndInputComposition(Ctrl& c);
// Types the text of a commit (a press of keycode 0) that comes after the wait for it ended into
// the control it was composed in, where c's cursor was as the focus left (TypesAtPlace), also
// when the focus came back to it; a control gone takes the text with it. False when the text
// is the focus's.
bool GiveCommitToComposer(const XKeyEvent& k, const WString& text);
// Offers an event to the input method (and to the program's watch for a server: a server's
// answer to its question is taken here); true when it took the event. A method whose server
// goes away or gets stuck is forgotten with every window's input context, and keys are looked
// up without one until a server answers again: then every open window takes it up.
bool OfferToInputMethod(XEvent* event);
// Whether the input method holds an input typed into window w that the program read and has not
// delivered yet: a key at the server, or an input waiting behind one.
bool InputMethodHoldsInputOf(Window w);
// Whether e is a window manager's ping (_NET_WM_PING); AnswerPing answers it when it is.
bool IsPing(const XEvent& e);
bool AnswerPing(const XEvent& e);
// Answers the pings queued now, taken out of the queue; the other events stay there in order.
// For a wait on another program that dispatches nothing: the manager may ping meanwhile.
void AnswerQueuedPings();
// How long the program's end waits for an input method server, all calls together: the
// compositions of the windows that close, then the closing of the method.
constexpr int INPUT_METHOD_END_MS = 200;
// While it lives, the calls that wait for an input method server (each at most LIMIT_MS) share
// one limit: made for each event dispatched, so that a user never waits longer than that for
// one event, however many calls it makes. A call made once the limit is spent still waits
// least_ms, in which a server that answers does answer and is kept; the program's end, which
// keeps no server, gives none. LIMIT_MS leaves the event's own work room within a second.
class InputMethodWaits {
public:
    static constexpr int LIMIT_MS = 900;
    static constexpr int LEAST_MS = 50;
    explicit InputMethodWaits(int limit_ms = LIMIT_MS, int least_ms = LEAST_MS);
    ~InputMethodWaits();
    InputMethodWaits(const InputMethodWaits&) = delete;
    InputMethodWaits& operator=(const InputMethodWaits&) = delete;

private:
    int outer, outer_least;
};

} // namespace Qor
