// Misuse of the tree that would corrupt it is caught in checking builds; the searches for
// top windows follow the owners of pop-ups.

#include "tests/ctrl/support/ctrl_probe.h"
#include "tests/support/private_home.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace Qor;
using namespace QorTest;

namespace {

#ifdef QOR_CHECKS

TEST(CtrlTreeDeathTest, RingsAndStrangersAreCaught)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PrivateHome home;
    const char* ring = "a control inserted into itself or its own descendant";
    struct Case {
        const char* what;
        std::function<void()> misuse;
        const char* message;
    } cases[] = {
        { "a control into itself",
          [] {
              Ctrl a;
              a.AppendChild(a);
          },
          ring },
        { "an ancestor into its descendant",
          [] {
              Ctrl a, b;
              a.AppendChild(b);
              b.AppendChild(a);
          },
          ring },
        { "after a stranger",
          [] {
              Ctrl a, b, c;
              a.InsertChildAfter(b, &c);
          },
          "insertion after a control of another parent" },
        { "a negative information part",
          [] {
              Ctrl a;
              a.SetInfoPart(-1, "x");
          },
          "negative information part" },
    };
    for(const Case& c : cases)
        EXPECT_DEATH(c.misuse(), std::string("Assertion failed: ") + c.message) << c.what;
}

#endif

TEST(TopWindowSearch, PopupLeadsToTheWindowThatOwnsIt)
{
    TreeStateScope tree_state;
    TopWindow window;
    Ctrl field, popup, item;
    window.AppendChild(field);
    popup.AppendChild(item);
    EXPECT_EQ(field.FindTopWindowCtrl(), &window);
    EXPECT_EQ(field.FindTopWindow(), &window);
    EXPECT_EQ(item.FindTopWindowCtrl(), nullptr); // a closed pop-up has no owner
    EXPECT_EQ(item.FindTopWindow(), nullptr);
    OpenWindow ow(window), op(popup);
    op.record.owner = &field;
    EXPECT_EQ(item.FindTopWindowCtrl(), &window);
    EXPECT_EQ(item.FindTopWindow(), &window);
    // The owner is a field inside the window: the chain goes on from the field's root.
    EXPECT_EQ(item.GetMainWindow(), &window);
    op.record.owner = &window;
    EXPECT_EQ(item.GetMainWindow(), &window);
}

TEST(TopWindowSearch, MainWindowIsTheLastWindowReached)
{
    TreeStateScope tree_state;
    Ctrl window, item;
    TopWindow dialog;
    dialog.AppendChild(item);
    OpenWindow ow(window), od(dialog);
    od.record.owner = &window;
    EXPECT_EQ(item.FindTopWindow(), &dialog);
    EXPECT_EQ(window.FindTopWindowCtrl(), nullptr);
    EXPECT_EQ(item.GetMainWindow(), nullptr); // the last window reached is no TopWindow
}

} // namespace
