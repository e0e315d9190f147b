// The screen's size and the desktop's work area followed while the program runs: a screen
// grown or shrunk (`xrandr --fb`, a monitor plugged in) or a panel added later is seen by the
// next window, pop-up or tool tip, as the monitors are.
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/x11_display_internal.h"
#include "ctrl/x11/display/x11_windows_internal.h"

#include <X11/extensions/Xrandr.h>

namespace Qor {

namespace {

int randr_event_base = -1; // -1 without RandR

void TakeScreenSize(int cx, int cy)
{
    if(cx <= 0 || cy <= 0 || Size(cx, cy) == screen_size)
        return;
    screen_size = Size(cx, cy);
    screen_size_mm = Size(DisplayWidthMM(display, screen_number), DisplayHeightMM(display, screen_number));
    // A work area read for the old size may describe a screen that is gone.
    ForgetWorkArea();
}

} // namespace

void WatchScreenChanges()
{
    // The toolkit may listen on the root window already: its events are kept.
    SelectMore(root, StructureNotifyMask | PropertyChangeMask);
    int error_base;
    if(XRRQueryExtension(display, &randr_event_base, &error_base))
        XRRSelectInput(display, root, RRScreenChangeNotifyMask);
    else
        randr_event_base = -1;
}

void FollowScreenChange(XEvent& e)
{
    if(e.xany.window != root)
        return;
    if(randr_event_base >= 0 && e.type == randr_event_base + RRScreenChangeNotify) {
        // Xlib's own record of the screen follows too (a rotation swaps width and height).
        XRRUpdateConfiguration(&e);
        TakeScreenSize(DisplayWidth(display, screen_number), DisplayHeight(display, screen_number));
    }
    else if(e.type == ConfigureNotify) {
        if(randr_event_base >= 0)
            XRRUpdateConfiguration(&e);
        TakeScreenSize(e.xconfigure.width, e.xconfigure.height);
    }
    else if(e.type == PropertyNotify && e.xproperty.atom == AtomOf("_NET_WORKAREA"))
        ForgetWorkArea();
}

} // namespace Qor
