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

// The end waits for the server 0.2 s at most; the rest of it (closing the window) is quick.
constexpr int END_LIMIT_MS = 400;

TEST_F(InputMethodEndTest, TheEndWaitsBrieflyForAStoppedServerHoldingAKey)
{
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    EXPECT_TRUE(f.Type("a", "a")) << f.Text();
    ASSERT_TRUE(f.HasInputContext() && UsesInputMethodServer()) << "the keys go through the server";
    ASSERT_TRUE(ibus.SignalFrontEnd(SIGSTOP));
    // The letter is read and offered to the server, which keeps it.
    TypeKey(XK_b);
    PumpFor(300);
    HangGuard guard("the end", 20);
    uint32 start = MonotonicMs();
    ExitWindowSystem();
    int took = int(MonotonicMs() - start);
    ibus.SignalFrontEnd(SIGCONT);
    EXPECT_LT(took, END_LIMIT_MS) << "the end took " << took << " ms";
}

} // namespace
