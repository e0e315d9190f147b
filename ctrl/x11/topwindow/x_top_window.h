// A TopWindow on X11: the open sequence, the window-manager hints, protocols and state,
// the client leader and the placement record.
#pragma once

#include "ctrl/x11/display/x11_display.h"
#include "ctrl/topwindow/top_window.h"

#include <X11/Xutil.h>

namespace Qor {

struct TopWindowHints {
    XSizeHints* size = nullptr;
    XWMHints* wm = nullptr;
    XClassHint* class_hint = nullptr;
};

// The largest plausible frame widths the window manager reported so far; all 0 until then.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool IsKnown() const { return left || right || top || bottom; }
};

// Wider frames than these are taken for a wrong report.
constexpr FrameExtents LARGEST_PLAUSIBLE_FRAME{ 16, 16, 64, 48 };

FrameExtents& GetFrameExtents();
// Takes _NET_FRAME_EXTENTS values (left, right, top, bottom) when they are plausible.
void TakeFrameExtents(const Vector<int>& values);
void TakeFrameExtents(const FrameExtents& f);
// The frame the window manager reports around w in _NET_FRAME_EXTENTS; false when it reports
// none, or none plausible.
bool ReadFrameExtents(Window w, FrameExtents& f);
// The 1 x 1 window that carries the client-leader properties; made on first use.
Window GetClientLeader();

// Placement of a window that opens: each lies wholly inside the work area of one monitor.
// The next place of the cascade of windows that open with no place of their own, two thirds
// of the monitor (the whole screen without one) in size.
Rect DefaultWindowRect();
Rect DefaultWindowRect(const Rect& monitor);
void ResetDefaultWindowCascade();
// The rectangle that says which monitor a window without owner opens on: its own when it has
// a place, else the pointer's.
Rect PlacementProbe(TopWindow& w);
void CentreOnWorkArea(TopWindow& w);
void CentreOnWorkArea(TopWindow& w, const Rect& area);
// Where a window that opens wants to be (centred on its owner, its own place, or the next of
// the cascade), the work area it must lie in and its minimum size before it was fitted there.
struct OpenPlace {
    Rect wanted;
    Rect area;
    Size min_size;
};
// Places the window inside the limits for the largest frame seen so far.
OpenPlace PlaceOnOpen(TopWindow& w, Ctrl* owner);
// Puts the window at p.wanted moved inside limits, its minimum size lowered where it is cut.
void FitOnOpen(TopWindow& w, const OpenPlace& p, const Rect& limits);
// A work area less a window manager's frame.
Rect FrameLimits(const Rect& area, const FrameExtents& f);
// The same for the largest frame reported so far (a usual frame's before one was reported).
Rect PlacementLimits(const Rect& area);
// r moved inside limits; where it is larger, its top-left corner inside and its far edges cut.
Rect FitWindowRect(Rect r, const Rect& limits);

// The longest an opening waits for the window manager, its waits together (the frame it will
// give, the map, the focus), by the clock: a manager stopped, busy or being replaced does not
// hold the program's events past a second, however slowly a busy machine runs the wait.
enum : int { TOP_WINDOW_MANAGER_WAIT_MS = 900 };
// The longest of that wait for a window manager to tell the frame it will give a window: they
// answer in a few milliseconds.
enum : int { FRAME_EXTENTS_WAIT_MS = 250 };

void OpenTopWindow(TopWindow& w, Ctrl* owner);
void SyncTopWindowHints(TopWindow& w);
void SyncTopWindowState(TopWindow& w);
// The state requests of SyncTopWindowState without writing the hints again.
void SendTopWindowState(TopWindow& w);
void SyncTopWindowSizeHints(TopWindow& w);
// Puts the size limits into the size hints when they differ from those sent last; true then.
bool TakeTopWindowSizeLimits(TopWindow& w);
void SyncTopWindowTitle(TopWindow& w);
void HandleTopWindowEvent(TopWindow& w, WindowMapEntry* entry, XEvent* event);
void SerializeTopWindowPlacement(TopWindow& w, Stream& s, bool reminimize);
// A _NET_WM_STATE request to the root window about w.
void SendNetWmState(Window w, long action, Atom first, Atom second);

} // namespace Qor
