// The program's end while an input method server (ibus over XIM) has stopped answering and
// holds a key typed into an open window: closing the windows ends their compositions, and the
// method is closed, all within one short wait for the server, not a second per window.
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/input_window.h"
#include "tests/widgets/gui/field_form.h"
#include "tests/widgets/gui/input_method_field.h"

#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/startup/window_system.h"
#include "foundation/process.h"

#include <X11/keysym.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>

namespace {

using namespace Qor;
using namespace QorTest;

using Field = InputMethodField<FieldForm>;

class InputMethodEndTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

// How long the program's end takes, in ms (-1 when the round could not be set up): a window's
// field took keys through the server, which answers or was stopped before the last key.
int EndMs(IbusRun& ibus, bool stopped)
{
    RequestInputMethod(); // each end closes the method for good
    Field f;
    EXPECT_TRUE(f.Ready());
    EXPECT_TRUE(f.Type("a", "a")) << f.Text();
    // After a stop the server may answer late: its method is taken up once it does.
    if(!PumpUntil([&] { return f.HasInputContext() && UsesInputMethodServer(); }, 5000)) {
        ADD_FAILURE() << "the keys go through the server";
        return -1;
    }
    if(stopped && !ibus.SignalFrontEnd(SIGSTOP)) {
        ADD_FAILURE() << "the server stops";
        return -1;
    }
    // The letter is read and offered to the server, which keeps it when stopped.
    TypeKey(XK_b);
    PumpFor(300);
    EXPECT_EQ(f.Text(), stopped ? "a" : "ab");
    uint32 start = MonotonicMs();
    ExitWindowSystem();
    int took = int(MonotonicMs() - start);
    if(stopped)
        ibus.SignalFrontEnd(SIGCONT);
    return took;
}

// The end waits for a stopped server 0.2 s at most, all its calls together: beyond a normal end
// with the same server answering, only that, and the release of the call that waited. The best
// of a few ends of each, taken in turn, so that a loaded machine slows both alike.
constexpr int RUNS = 3;
constexpr int RELEASE_MARGIN_MS = 20;

TEST_F(InputMethodEndTest, TheEndWaitsBrieflyForAStoppedServerHoldingAKey)
{
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    HangGuard guard("the end", 60);
    int normal = INT_MAX, stopped = INT_MAX;
    for(int i = 0; i < RUNS; i++) {
        int n = EndMs(ibus, false);
        int s = EndMs(ibus, true);
        ASSERT_TRUE(n >= 0 && s >= 0);
        normal = std::min(normal, n);
        stopped = std::min(stopped, s);
    }
    EXPECT_LE(stopped - normal, INPUT_METHOD_END_MS + RELEASE_MARGIN_MS)
        << "the end took " << stopped << " ms with the server stopped, " << normal << " ms with it answering";
}

} // namespace
