// The private X server and the recording controls of the input tests.
#include "tests/support/x11/input_window.h"

#include "tests/support/x11/xvfb_server.h"

#include "foundation/process.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace QorTest {

using namespace Qor;

namespace {
// Created at most once, by RequirePrivateDisplay, and kept until the process ends. It stays null
// when a display was already up, and PrivateDisplayServer then answers -1.
std::unique_ptr<XvfbServer> server;
}

bool RequirePrivateDisplay()
{
    if(display)
        return true;
    if(!server) {
        server = std::make_unique<XvfbServer>(1024, 768, 24);
        if(server->GetName().empty()) {
            ADD_FAILURE() << "the private Xvfb server for the input tests did not start";
            return false;
        }
        // Replaces any DISPLAY inherited from the desktop, and has to come before RequireDisplay.
        setenv("DISPLAY", server->GetName().c_str(), 1);
    }
    return RequireDisplay();
}

pid_t PrivateDisplayServer() { return server ? server->GetPid() : -1; }

void PrivateDisplayTest::TearDown()
{
    // Nothing of one test's clicks may count for the next.
    GetClickState() = ClickState();
    StopButtonTracking();
    GetButtonTracking() = ButtonTrackingState();
    GetHostState().keyboard_state = 0;
}

bool InputRecorder::ProcessKey(dword key, int count)
{
    // Recorded before the answer, so a key that take_keys refuses is in the journal too.
    keys.push_back({ key, count });
    return take_keys;
}

Image InputRecorder::DispatchMouse(int event, Point p, int zdelta, dword keyflags)
{
    // Cursor queries are left out even with log_moves on. A line holds the event in hex and the
    // position in decimal; a wheel turn of -120 at 10,20 ends in "10,20 -120".
    if(event != MOUSE_CURSOR && (log_moves || (event != MOUSE_MOVE && event != MOUSE_ENTER && event != MOUSE_LEAVE))) {
        char text[64];
        std::snprintf(text, sizeof(text), "%x %d,%d", unsigned(event), p.x, p.y);
        std::string line = text;
        if(event == MOUSE_WHEEL || event == MOUSE_HWHEEL)
            line += " " + std::to_string(zdelta);
        mouse.push_back(line);
    }
    return Ctrl::DispatchMouse(event, p, zdelta, keyflags);
}

std::vector<dword> InputRecorder::Keys() const
{
    std::vector<dword> out;
    for(const KeyRecord& k : keys)
        out.push_back(k.key);
    return out;
}

bool PumpUntil(const std::function<bool()>& done, int limit_ms)
{
    return WaitFor(
        [&] {
            // The round trip makes the server handle what was sent so far, so the events this
            // causes are queued before the dispatch and done sees their effect.
            XSync(display, false);
            ProcessPendingEvents();
            return done();
        },
        limit_ms);
}

void PumpFor(int ms)
{
    uint32 start = MonotonicMs();
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFFE to 3 gives 5. A negative ms
    // would turn into a huge limit.
    while(MonotonicMs() - start < uint32(ms)) {
        XSync(display, false);
        ProcessPendingEvents();
        SleepMs(2);
    }
}

bool OpenInputWindow(Ctrl& c, const Rect& r, int limit_ms)
{
    c.SetRect(r);
    CreateWindowCall(c, nullptr, false, false);
    if(!c.HasHostWindow())
        return false;
    c.ShowWindowCall(true);
    // X refuses the input focus to a window that is not viewable, so exposure comes first.
    bool exposed = PumpUntil(
        [&] {
            WindowMapEntry* e = GetWindowMapEntry(c);
            return e && e->exposed;
        },
        limit_ms);
    if(!exposed)
        return false;
    XRaiseWindow(display, GetHostWindow(c));
    c.SetFocus();
    // Both the control tree and the host state must agree. This wait gets a limit_ms of its own,
    // so the whole call can take about twice that.
    return PumpUntil([&] { return c.HasFocusInTree() && GetHostState().focus_window == GetHostWindow(c); }, limit_ms);
}

void CloseInputWindow(Ctrl& c)
{
    c.DestroyWindowCall();
    // Dispatches what the destruction brings in now, rather than during the next window's events.
    PumpFor(5);
}

} // namespace QorTest
