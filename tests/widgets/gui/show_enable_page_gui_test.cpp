// The show-and-enable example of docs/widgets.md on a real X server: two buttons switch two
// pages placed on one spot, the hidden page takes no click, and a check box enables the field
// that depends on it, which takes no click or key while disabled.
#include "tests/support/page_example.h"
#include "tests/support/printers.h"
#include "tests/support/x11/input_window.h"

#include "widgets/widgets.h"

#include <X11/keysym.h>

namespace {

using namespace Qor;
using namespace QorTest;

// clang-format off
QOR_PAGE_EXAMPLE(settings_example,
struct Settings : TopWindow {
    Button general_button, network_button; // switch the page shown
    ParentCtrl general, network;           // the two pages, on one spot
    Option autosave;                       // on the general page
    Option use_proxy;                      // on the network page, where autosave is on its own
    EditField proxy;                       // usable while use_proxy is checked

    void ShowPage(int page)
    {
        general.Show(page == 0);
        network.Show(page == 1);
    }
    void ProxyChanged() { proxy.Enable(use_proxy.Get() == 1); }

    Settings()
    {
        general_button.SetLabel("General");
        general_button.SetAction(MakeCallbackArg(this, &Settings::ShowPage, 0));
        general_button.PlaceLeft(8, 80).PlaceTop(8, 24);
        network_button.SetLabel("Network");
        network_button.SetAction(MakeCallbackArg(this, &Settings::ShowPage, 1));
        network_button.PlaceLeft(96, 80).PlaceTop(8, 24);
        autosave.SetLabel("Save every ten minutes");
        autosave.StretchHorizontal(8, 8).PlaceTop(8, 24);
        general.AppendChild(autosave);
        use_proxy.SetLabel("Use a proxy");
        use_proxy.SetAction(MakeCallback(this, &Settings::ProxyChanged));
        use_proxy.StretchHorizontal(8, 8).PlaceTop(8, 24);
        proxy.StretchHorizontal(8, 8).PlaceTop(40, 24);
        network.AppendChild(use_proxy);
        network.AppendChild(proxy);
        general.StretchHorizontal(0, 0).StretchVertical(40, 0);
        network.StretchHorizontal(0, 0).StretchVertical(40, 0);
        AppendChild(general_button);
        AppendChild(network_button);
        AppendChild(general);
        AppendChild(network);
        ShowPage(0);
        ProxyChanged(); // the field starts greyed
        SetRect(0, 0, 300, 120);
    }
};
)
// clang-format on

using ShowEnablePageGuiTest = PrivateDisplayTest;

TEST_F(ShowEnablePageGuiTest, ButtonsSwitchPagesAndACheckBoxEnablesAField)
{
    ASSERT_TRUE(HasXTest());
    EXPECT_TRUE(PageShowsCode("widgets.md", settings_example));
    Settings w;
    OpenInput window(w, Rect(Point(40, 40), Size(300, 120)));
    ASSERT_TRUE(window.IsOpen());
    Point origin = w.GetRectOnScreen().TopLeft();
    auto InWindow = [&](const Ctrl& c) { return c.GetRectOnScreen().Offseted(-origin.x, -origin.y); };
    auto ClickAt = [&](Point p) { Click(window.GetWindow(), p); };
    auto Shown = [&](const Ctrl& c) { return GrabPixels(window.GetWindow(), InWindow(c)).colors; };

    // The general page, its check box on the spot both pages' boxes share.
    EXPECT_TRUE(w.general.IsVisible());
    EXPECT_FALSE(w.network.IsVisible());
    EXPECT_FALSE(w.proxy.IsEnabled()) << "the field starts greyed";
    Point box = InWindow(w.autosave).CenterPoint();
    ASSERT_EQ(box, InWindow(w.use_proxy).CenterPoint());
    PumpFor(50);
    auto general_shown = Shown(w.autosave);
    ClickAt(box);
    ASSERT_TRUE(PumpUntil([&] { return w.autosave.Get() == 1; })) << "the shown page's box took no click";
    PumpFor(600); // no double click
    ClickAt(box);
    ASSERT_TRUE(PumpUntil([&] { return w.autosave.Get() == 0; }));
    EXPECT_EQ(w.use_proxy.Get(), 0) << "the hidden page's box took a click";

    // "Network" shows the other page on the same spot.
    ClickAt(InWindow(w.network_button).CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w.network.IsVisible(); })) << "the button switched nothing";
    EXPECT_FALSE(w.general.IsVisible());
    PumpFor(50);
    EXPECT_NE(Shown(w.use_proxy), general_shown) << "the spot still shows the general page";

    // The greyed field takes neither the click nor the keys after it.
    ClickAt(InWindow(w.proxy).CenterPoint());
    TypeText("x");
    PumpFor(100);
    EXPECT_FALSE(w.proxy.HasFocus());
    EXPECT_EQ(w.proxy.GetText(), WString());

    // A click on the shared spot now checks "Use a proxy", which enables the field.
    ClickAt(box);
    ASSERT_TRUE(PumpUntil([&] { return w.use_proxy.Get() == 1; }));
    EXPECT_EQ(w.autosave.Get(), 0) << "the hidden page's box took the click";
    EXPECT_TRUE(w.proxy.IsEnabled());
    ClickAt(InWindow(w.proxy).CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w.proxy.HasFocus(); })) << "the enabled field took no click";
    TypeText("cache");
    EXPECT_TRUE(PumpUntil([&] { return w.proxy.GetText() == WString("cache"); }));

    // Unchecked again, the field is greyed with its text kept; "General" goes back.
    ClickAt(box);
    ASSERT_TRUE(PumpUntil([&] { return w.use_proxy.Get() == 0; }));
    EXPECT_FALSE(w.proxy.IsEnabled());
    EXPECT_EQ(w.proxy.GetText(), WString("cache"));
    ClickAt(InWindow(w.general_button).CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w.general.IsVisible() && !w.network.IsVisible(); }));
    PumpFor(50);
    EXPECT_EQ(Shown(w.autosave), general_shown);
}

} // namespace
