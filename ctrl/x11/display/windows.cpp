// Windows of the display: the events selected on them, the process that made them.

#include "ctrl/x11/display/x11_windows_internal.h"

#include "ctrl/x11/display/x11_errors.h"

// Last: it defines much that other headers do not expect.
#include <X11/Xlibint.h>

namespace Qor {

void SelectMore(Window w, long mask)
{
    bool trap = BeginErrorTrap();
    XWindowAttributes a;
    if(XGetWindowAttributes(display, w, &a))
        XSelectInput(display, w, a.your_event_mask | mask);
    EndErrorTrap(trap);
}

int ClientProcess(Window w)
{
    // No window names every client: the answer would be any of them.
    if(!w)
        return 0;
    int major, first_event, first_error;
    if(!XQueryExtension(display, "X-Resource", &major, &first_event, &first_error))
        return 0;
    constexpr int QUERY_CLIENT_IDS = 4;
    constexpr CARD32 LOCAL_CLIENT_PID = 2;
    bool trap = BeginErrorTrap();
    ::Display* dpy = display; // of Xlib's macros
    LockDisplay(dpy);
    auto* req = static_cast<xReq*>(_XGetRequest(dpy, CARD8(major), sizeof(xReq) + 12));
    req->data = QUERY_CLIENT_IDS;
    CARD32* spec = reinterpret_cast<CARD32*>(req + 1);
    spec[0] = 1; // one client, named by a resource of it
    spec[1] = CARD32(w);
    spec[2] = LOCAL_CLIENT_PID;
    xGenericReply reply;
    int pid = 0;
    if(_XReply(display, reinterpret_cast<xReply*>(&reply), 0, xFalse)) {
        // Each id: the client and mask asked, the value's length in bytes, the value.
        long left = long(reply.length) * 4;
        for(CARD32 ids = reply.data00; ids > 0 && left >= 12; ids--) {
            CARD32 head[3];
            _XRead(display, reinterpret_cast<char*>(head), 12);
            left -= 12;
            if(head[2] > CARD32(left))
                break;
            if(head[1] == LOCAL_CLIENT_PID && head[2] == 4) {
                CARD32 value;
                _XRead(display, reinterpret_cast<char*>(&value), 4);
                pid = int(value);
            }
            else
                _XEatData(display, head[2]);
            left -= long(head[2]);
        }
        if(left > 0)
            _XEatData(display, left);
    }
    UnlockDisplay(dpy);
    SyncHandle();
    EndErrorTrap(trap);
    return pid;
}

} // namespace Qor
