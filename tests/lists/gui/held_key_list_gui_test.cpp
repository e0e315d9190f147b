// Down held in a long list moves the cursor exactly as many rows as the server made presses
// of it, while the program is free and when it is busy for a moment during the hold; through
// an input method server (ibus over XIM) and without one.
#include "lists/array/array_ctrl.h"

#include "tests/support/x11/held_key.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/input_window.h"

#include "ctrl/x11/events/x_events.h"
#include "foundation/values/number_text.h"

#include <X11/keysym.h>

namespace {

using namespace Qor;
using namespace QorTest;

class HeldKeyListTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        RepeatKeysAsUsual();
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

void CheckHeldDown(const char* what)
{
    RepeatKeysFast();
    const struct {
        int busy_at, busy_ms;
    } holds[] = { { 0, 0 }, { 400, 300 }, { 100, 600 } };
    for(const auto& h : holds) {
        std::string where = std::string(what) + ", busy for " + std::to_string(h.busy_ms) + " ms";
        ArrayCtrl list;
        list.AddColumn("Row");
        for(int i = 0; i < 1000; i++)
            list.Set(i, 0, IntToText(i));
        OpenInput window(list, Rect(Point(40, 40), Size(240, 300)));
        ASSERT_TRUE(window.IsOpen()) << where;
        list.SetFocus();
        list.SetCursor(0);
        ASSERT_TRUE(PumpUntil([&] { return list.HasFocus(); })) << where;
        int presses = HoldKey(XK_Down, 1500, h.busy_at, h.busy_ms);
        EXPECT_GE(presses, 20) << where << ": the server repeated the held key";
        PumpUntil([&] { return list.GetCursor() >= presses; }, 5000);
        PumpFor(200); // nothing more comes
        EXPECT_EQ(list.GetCursor(), presses) << where;
    }
}

TEST_F(HeldKeyListTest, HeldDownMovesOneRowPerPressOfTheServer)
{
    CheckHeldDown("without an input method server");
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    CheckHeldDown("through the input method server");
}

} // namespace
