// Screens users have besides one monitor at 96 dpi, made on a private server: monitors set
// with the xrandr program as a user sets them, dots per inch in the root window's resources.
#pragma once

#include "tests/support/x11/xvfb_server.h"

#include "foundation/values/rect.h"

#include <string>
#include <vector>

namespace QorTest {

// The two monitors of a 2304 x 1024 screen: L 1280 x 1024 at (0, 0), holding the screen's
// output, and R 1024 x 768 at (1280, 0); the strip right of L and below R is on neither.
inline constexpr int TWO_MONITOR_SCREEN_CX = 2304;
inline constexpr int TWO_MONITOR_SCREEN_CY = 1024;
inline const Qor::Rect LEFT_MONITOR(0, 0, 1280, 1024);
inline const Qor::Rect RIGHT_MONITOR(1280, 0, 2304, 768);

// The screen a test changes while the program runs: Xvfb cannot grow past the size it started
// with, so it starts this large and is shrunk before the program starts.
inline constexpr int LARGE_SCREEN_CX = 3000;
inline constexpr int LARGE_SCREEN_CY = 1200;

// Runs xrandr on the display with the arguments; false (with a failure that shows its
// output) when it failed or did not end within limit_ms.
bool RunXrandr(const std::string& display, const std::vector<std::string>& args, int limit_ms = 20000);
// Sets the two monitors above on a server whose screen is 2304 x 1024.
bool SetTwoMonitors(const std::string& display);

// Sets the screen's size as `xrandr --fb` does. Xvfb's one output cannot take a smaller mode:
// to shrink the screen below it, the output is switched off first, and the smaller screen is
// then shown whole by no monitor (as by one). `xrandr --fb` grows it back with its output.
bool SetScreenSize(::Display* d, int cx, int cy);

// Writes "Xft.dpi: dpi" as the root window's RESOURCE_MANAGER, where GTK takes its dots per
// inch from; a program started afterwards sizes its fonts for it.
void SetResourceDpi(::Display* d, int dpi);

// Where w lies on the screen as the window manager shows it: the client window grown by the
// frame the window manager reports in _NET_FRAME_EXTENTS (none without one). Empty when w is
// gone.
Qor::Rect ShownRect(Window w);
// Where the window manager draws w with its frame: the top-level window that holds w (the
// manager's frame window, found up w's parents), borders included; w itself without a
// manager. Empty when w is gone.
Qor::Rect DrawnFrameRect(Window w);
// "left,top - right,bottom", for failure messages.
std::string ShowRect(const Qor::Rect& r);
// Whether w is mapped and viewable.
bool IsShown(Window w);

// For a test that needs two monitors, first thing in its body:
//     if(RunOnTwoMonitors(false, 120000))
//         return;
// In the test program's own process it starts a private 2304 x 1024 server, sets the two
// monitors (and openbox on it when asked), runs the test again in a child on that server and
// answers true. In that child it answers false and the test goes on.
bool RunOnTwoMonitors(bool with_openbox, int limit_ms);
// The same under the window manager named (openbox, icewm, fluxbox, xfwm4).
bool RunOnTwoMonitorsUnder(const char* manager, int limit_ms);

// For a test that changes the screen's size: as RunOnTwoMonitors, on a LARGE_SCREEN server
// shrunk to cx x cy before the test runs, under openbox when asked.
bool RunOnShrunkScreen(int cx, int cy, bool with_openbox, int limit_ms);

// For a test that needs a screen at a number of dots per inch: as RunOnTwoMonitors, on one
// monitor of cx x cy whose root window resources say the dpi.
bool RunAtDpi(int dpi, int cx, int cy, int limit_ms);

} // namespace QorTest
