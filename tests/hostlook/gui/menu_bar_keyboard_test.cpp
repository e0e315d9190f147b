// The menu bar under the host look shows which entry has the keyboard: after F10, Right and a
// lone Alt the entry is drawn lit, as the theme draws a selected menu-bar item (as it is with
// its pull-down open), and unlit again when the keyboard leaves it; the pointer alone over an
// entry lights nothing, as in GTK 2. Read back under several themes on a private server.

// Before Xlib, whose Bool macro would rename GoogleTest's Bool().
#include "tests/support/x11/gui_test.h"

#include "tests/hostlook/gui/theme_pin.h"
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/xtest_input.h"
#include "tests/widgets/gui/menu_and_field.h"

#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"
#include "widgets/menu/menu_bar.h"

#include <X11/keysym.h>

#include <algorithm>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

struct MenuWindow : MenuAndField<Ctrl> {
    MenuWindow()
    {
        bar.AddSubMenu(Lambda<Bar&>([](Bar& b) { b.AddItem(Callback()).Text("&New"); })).Text("&File");
        bar.AddSubMenu(Lambda<Bar&>([](Bar& b) { b.AddItem(Callback()).Text("&Copy"); })).Text("&Edit");
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetViewSize()), SysColorFace()); }
    Ctrl& TopItem(int i) { return bar.GetItem(i); }
    MenuBar& PullDown(int i) { return dynamic_cast<SubMenuBase&>(bar.GetItem(i)).GetSubMenu(); }
};

// The entry's pixels as the server shows them, once what is pending is painted.
std::vector<Color> Shown(Ctrl& item)
{
    PumpFor(150);
    return GrabPixels(root, item.GetRectOnScreen()).colors;
}

// How many pixels differ between two pictures of one entry.
int Differing(const std::vector<Color>& a, const std::vector<Color>& b)
{
    if(a.size() != b.size())
        return int(std::max(a.size(), b.size()));
    int n = 0;
    for(size_t i = 0; i < a.size(); i++)
        n += a[i] != b[i];
    return n;
}

class HostMenuBarKeyboard : public ::testing::TestWithParam<const char*> {};

TEST_P(HostMenuBarKeyboard, TheEntryWithTheKeyboardIsDrawnLit)
{
    PinnedTheme pin;
    pin.theme = GetParam();
    if(!RunUnderTheme(pin))
        return;
    ASSERT_TRUE(RequireDisplay());
    MenuWindow w;
    OpenInput window(w, Rect(Point(50, 50), Size(400, 200)));
    ASSERT_TRUE(window.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    Ctrl& file = w.TopItem(0);
    Ctrl& edit = w.TopItem(1);
    MovePointer(root, Point(300, 200)); // over the field, clear of the bar
    std::vector<Color> file_normal = Shown(file), edit_normal = Shown(edit);

    auto press = [&](KeySym key, Ctrl& focus) {
        TypeKey(key);
        return PumpUntil([&] { return focus.HasFocus(); });
    };
    ASSERT_TRUE(press(XK_F10, file)) << "F10 gives the bar the keyboard";
    std::vector<Color> file_lit = Shown(file);
    EXPECT_GT(Differing(file_lit, file_normal), 0) << "after F10 File is drawn lit";
    EXPECT_EQ(Differing(Shown(edit), edit_normal), 0);

    ASSERT_TRUE(press(XK_Right, edit));
    std::vector<Color> edit_lit = Shown(edit);
    EXPECT_GT(Differing(edit_lit, edit_normal), 0) << "after Right Edit is drawn lit";
    EXPECT_EQ(Differing(Shown(file), file_normal), 0) << "and File no more";

    // Lit as the theme draws the selected item, which is how it shows with its pull-down open.
    TypeKey(XK_Down);
    ASSERT_TRUE(PumpUntil([&] { return w.PullDown(1).IsOpen(); }));
    EXPECT_EQ(Differing(Shown(edit), edit_lit), 0) << "the lit entry is drawn as the selected one";
    w.bar.CloseMenu();
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    EXPECT_EQ(Differing(Shown(edit), edit_normal), 0);

    ASSERT_TRUE(press(XK_Alt_L, file)) << "a lone Alt gives the bar the keyboard";
    std::vector<Color> after_alt = Shown(file);
    EXPECT_GT(Differing(after_alt, file_normal), 0) << "after a lone Alt File is drawn lit";
    EXPECT_EQ(Differing(after_alt, file_lit), 0) << "as after F10";
    ASSERT_TRUE(press(XK_Alt_L, w.field));
    EXPECT_EQ(Differing(Shown(file), file_normal), 0);

    // The pointer alone over an entry, the bar without the keyboard, lights nothing.
    MovePointer(root, file.GetRectOnScreen().CenterPoint());
    EXPECT_EQ(Differing(Shown(file), file_normal), 0) << "the pointer alone lights no entry";
}

INSTANTIATE_TEST_SUITE_P(Themes, HostMenuBarKeyboard, ::testing::Values("Raleigh", "Clearlooks"));

} // namespace
