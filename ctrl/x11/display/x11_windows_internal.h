// Windows of the display, the program's own or another client's: the events the program
// selects on them, the process that made them.
#pragma once

#include "ctrl/x11/display/x11_display.h"

namespace Qor {

// Adds mask to the events the program selects on window w (which may be gone), keeping those
// selected already: one mask per client and window, and the connection is the toolkit's too.
void SelectMore(Window w, long mask);
// The process of the X client that made window w, as the X server knows it (the X-Resource
// extension's client ids); 0 for no window, and when it does not say (a client of another
// host, an X server without the request).
int ClientProcess(Window w);

} // namespace Qor
