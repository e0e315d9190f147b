// Focus and keyboard routing: the focus moves with its notices in a fixed order (focus lost
// and its parents' notice, window deactivated, window activated, focus gained and its
// parents' notice; a move the window system reports deactivates the old window before the
// focus is lost), follows what the window system reports, and keys travel from the key hooks
// through the focus control and its parents to the access keys of the focused window.
#pragma once

#include "foundation/string.h"
#include "foundation/types.h"

namespace Qor {

class Ctrl;
class TopWindow;

void SendFocusLost(Ctrl* old, Ctrl* now);
void DeactivateOldRoot(Ctrl* old, Ctrl* now);
void SendFocusGained(Ctrl* old, Ctrl* now, bool activate);

// The window system gave its input focus to top (null: took it away).
void FocusTopControl(Ctrl* top);
void SyncFocusWindow(Ctrl* top);
void DropWindowFocus(Ctrl* top);
// A click into the active window brings the focus back from another root.
void RefocusWindow(Ctrl* top);
void ProcessDeferredFocus();

// Whether the focus notices being sent come from a window losing the keyboard or getting it
// back, not from a move inside the window: a control's FocusLost as the focus leaves for
// another window or none, its FocusGained as its window gives the focus back to it
// (WindowFocusChange). A control that resets itself as the user moves in or out (an edit
// field's selection) then stays as the user left it.
bool IsWindowFocusChange();

// While one lives (made with change true), the focus moves it spans are a window losing the
// keyboard or giving it back to the control it had when it lost it. Scopes nest.
class WindowFocusChange {
public:
    explicit WindowFocusChange(bool change = true);
    ~WindowFocusChange();
    WindowFocusChange(const WindowFocusChange&) = delete;
    WindowFocusChange& operator=(const WindowFocusChange&) = delete;

private:
    bool saved;
};

TopWindow* GetFocusTopWindow();

// Set when a key moved from a control to its parent; the access-key log line clears it.
bool& KeyPassedUp();

// True when a control took the key. count above 1 is a held key's repeats: a control that
// takes the count for the key (Ctrl::TakesKeyCount) gets it whole; for any other taker the
// key acts once and the other repeats wait to come as keys of their own (DispatchKeyRepeats).
bool DispatchKey(dword key, int count);
// The repeats of held keys waiting to come as keys of their own are the head of the input: a
// loop delivers them before it reads the window system's queue or sleeps, each to whatever has
// the focus by then (a dialog the first one opened included). Delivery stops when the
// innermost loop ends: the rest are the next loop's, as keys typed ahead are. Whether any was
// delivered.
bool DispatchKeyRepeats();
bool HasKeyRepeats();
// A character key in the default character set (31 for one it lacks); other keys unchanged.
dword ConvertKeyToCharset(dword key);
// The user-action log text of a key: CHAR and the character for a key below 0x10000, else
// KEY or KEYUP and the key's name.
String FormatKeyLogLine(dword key);

// The display text of a key, e.g. "Ctrl+Shift+F5".
String FormatKeyName(dword key);

} // namespace Qor
