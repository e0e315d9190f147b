// Held keys, counted by the server.
#include "tests/support/x11/held_key.h"

#include "tests/support/x11/request_record.h"

#include "ctrl/x11/loop/x_event_loop.h"
#include "foundation/process.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

namespace QorTest {

using namespace Qor;

void RepeatKeysFast() { XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 200, 30); }

void RepeatKeysAsUsual() { XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 660, 40); }

int HoldKey(KeySym key, int hold_ms, int busy_at, int busy_ms)
{
    KeyCode code = XKeysymToKeycode(display, key);
    // Recording starts before the key goes down, so that the first press is counted too.
    KeyPressRecord record(code);
    EXPECT_TRUE(record.IsRecording()) << "the server records no key events";
    XTestFakeKeyEvent(display, code, true, 0);
    XFlush(display);
    bool busy = busy_ms > 0;
    // The unsigned difference stays right when the millisecond counter wraps. A busy pause counts
    // as part of the hold: with hold_ms 1000, busy_at 300 and busy_ms 400, events are processed
    // until about 300 and again from about 700.
    for(uint32 start = MonotonicMs(); MonotonicMs() - start < uint32(hold_ms);) {
        if(busy && MonotonicMs() - start >= uint32(busy_at)) {
            busy = false;
            SleepMs(busy_ms);
        }
        XSync(display, false);
        ProcessPendingEvents();
        SleepMs(2);
    }
    XTestFakeKeyEvent(display, code, false, 0);
    XSync(display, false);
    EXPECT_TRUE(record.Stop());
    return record.GetPresses();
}

} // namespace QorTest
