// Keys that waited in the queue while the program was busy keep the Ctrl they were typed
// with: Ctrl held a moment, then Up, Up's release and Ctrl's release arriving together, go
// up one folder as Ctrl+Up typed at a human pace does.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/x11/queued_input.h"

namespace {

using namespace Qor;
using namespace QorTest;

using QueuedKeysGuiTest = SelectorTest;

TEST_F(QueuedKeysGuiTest, CtrlUpThatWaitedInTheQueueGoesUpAFolder)
{
    MakeFolder("alpha");
    MakeFolder("alpha/beta");
    MakeFolder("alpha/gamma");
    MakeFolder("omega");
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, PathOf("alpha")));
    fs.list.SetFocus();
    PumpFor(20);
    ASSERT_EQ(CursorName(fs), "beta");
    RunQueuedInput(
        fs, { { KeyDown(XK_Control_L) }, { KeyDown(XK_Up), KeyUp(XK_Up), KeyUp(XK_Control_L) } },
        [&] { return fs.dir.GetValue() == Folder(); }, 3000);
    EXPECT_EQ(fs.dir.GetValue(), Folder()) << "up one folder";
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "alpha", "omega" }));
    EXPECT_EQ(CursorName(fs), "alpha") << "the cursor on the folder left";
}

} // namespace
