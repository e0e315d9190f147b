// A click on a drop-down list and a click on an edit field beside it, made while the program
// was busy and read together: they end as at a human pace (the list closed by the click
// outside it, which goes no further, and the keyboard with the program), in the standard
// look and in the host look, with and without the opening animation, without a window
// manager and under openbox.

// Before Xlib, whose Bool macro would rename GoogleTest's Bool().
#include "tests/support/x11/gui_test.h"

#include "tests/support/x11/input_window.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/queued_input.h"
#include "tests/support/x11/typed_ahead.h"

#include "ctrl/settings/gui_settings.h"
#include "ctrl/settings/skin_change.h"
#include "draw/look/sys_colors.h"
#include "hostlook/hostlook.h"
#include "lists/droplist/drop_list.h"
#include "widgets/edit/edit_field.h"
#include "widgets/skin/popup_animation.h"
#include "widgets/skin/standard_skin.h"

#include <X11/keysym.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

const char* const NAMES[] = { "Contains", "Starts With", "Exact Match", "Soundex" };

// Records the keys that no child takes.
class DropAndField : public InputRecorder {
public:
    DropList drop;
    EditField field;

    DropAndField()
    {
        take_keys = false;
        for(int i = 0; i < 4; i++)
            drop.Add(i, String(NAMES[i]));
        drop.SetValue(0);
        drop.SetRect(20, 10, 150, 22);
        AppendChild(drop);
        field.SetRect(200, 10, 150, 22);
        AppendChild(field);
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), SysColorFace()); }
};

// The pop-up windows (override-redirect) that are mapped: an open list, or one left behind,
// and any a window manager keeps mapped for itself.
int MappedPopups()
{
    Window root_return, parent;
    Window* children = nullptr;
    unsigned n = 0;
    if(!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &n))
        return -1;
    int mapped = 0;
    for(unsigned i = 0; i < n; i++) {
        XWindowAttributes a;
        if(XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.override_redirect)
            mapped++;
    }
    if(children)
        XFree(children);
    return mapped;
}

struct Outcome {
    bool dropped = true;
    int popups = -1;
    bool field_focus = false;
    WString text;
    bool key_to_window = false; // the key typed after reached the window, not the field
    Value value;
    Pixels below; // where the list was: the window's own face again
};

enum class Clicks { HUMAN_PACE, IN_ONE_BURST, WHILE_BUSY };

struct Case {
    const char* name;
    bool host_look;
    bool animation;
};

class QueuedDropClick : public ::testing::TestWithParam<Case> {
protected:
    // A fresh window for each run.
    std::optional<DropAndField> made;
    std::optional<OpenInput> window;
    int animation = 0;
    bool set_up = false;

    // Not in SetUp: under openbox the test's own process only starts the server, and must
    // not open the display that the child then uses.
    void SetUpLook()
    {
        ASSERT_TRUE(RequireDisplay());
        ASSERT_TRUE(HasXTest());
        set_up = true;
        SetSkinCallbacks(StandardSkin, GetParam().host_look ? GtkHostSkin : nullptr);
        ApplySkinChange();
        animation = GetPopupAnimation();
        SetPopupAnimation(GetParam().animation ? POPUP_ANIMATION_SLIDE : POPUP_ANIMATION_NONE);
    }
    void TearDown() override
    {
        if(!set_up)
            return;
        window.reset();
        made.reset();
        SetPopupAnimation(animation);
        SetSkinCallbacks(StandardSkin, GtkHostSkin);
        ApplySkinChange();
    }
    // The list's pop-up opens below it, inside the window.
    Rect UnderTheList()
    {
        Rect d = made->drop.GetRectOnScreen();
        return Rect(d.left, d.bottom, d.right, d.bottom + 60);
    }

    void CheckEndsAsAtAHumanPace();

    bool HasX()
    {
        for(const KeyRecord& k : made->keys)
            if(k.key == 'x')
                return true;
        return false;
    }

    Outcome Run(Clicks how)
    {
        int others = MappedPopups(); // the window manager's own
        DropAndField& panel = made.emplace();
        window.emplace(panel, Rect(Point(60, 60), Size(380, 160)));
        EXPECT_TRUE(window->IsOpen());
        Window w = window->GetWindow();
        // The pointer rests away from both, so that nothing starts hot.
        MovePointer(w, Point(370, 150));
        PumpFor(50);
        Point drop = panel.drop.GetRectInParent().CenterPoint();
        Point field = panel.field.GetRectInParent().CenterPoint();
        Burst first = { MoveTo(w, drop), ButtonDown(), ButtonUp() };
        Burst second = { MoveTo(w, field), ButtonDown(), ButtonUp() };
        auto closed = [&] { return !panel.drop.GetList().IsPoppedUp() && MappedPopups() == others; };
        if(how == Clicks::HUMAN_PACE) {
            RunQueuedInput(panel, { first }, [&] {
                PopUpTable& list = panel.drop.GetList();
                return list.IsPoppedUp() && list.GetPopup() && list.GetPopup()->IsVisible();
            });
            PumpFor(100);
            RunQueuedInput(panel, { second }, closed);
        }
        else {
            Burst both = first;
            both.insert(both.end(), second.begin(), second.end());
            if(how == Clicks::IN_ONE_BURST)
                RunQueuedInput(panel, { both }, closed);
            else
                RunTypedAhead(panel, both, Typing::WHILE_BUSY, closed, 5000);
        }
        // The keyboard is the program's: a key typed now lands in the field.
        RunTypedAhead(panel, { KeyDown(XK_x), KeyUp(XK_x) }, Typing::HUMAN_PACE,
                      [&] { return panel.field.GetText() == WString("x") || HasX(); });
        PumpFor(100);
        Outcome o;
        o.dropped = panel.drop.GetList().IsPoppedUp();
        o.popups = MappedPopups() - others;
        o.field_focus = panel.field.HasFocus();
        o.text = panel.field.GetText();
        o.key_to_window = HasX();
        o.value = panel.drop.GetValue();
        o.below = GrabPixels(DefaultRootWindow(display), UnderTheList());
        window.reset();
        made.reset();
        PumpFor(50);
        return o;
    }
};

void QueuedDropClick::CheckEndsAsAtAHumanPace()
{
    SetUpLook();
    if(HasFatalFailure())
        return;
    Outcome paced = Run(Clicks::HUMAN_PACE);
    // At a human pace: the click outside closes the list as a cancellation and goes no
    // further (the field below does not take it); the key typed after reaches the program
    // where the focus was before the list opened.
    EXPECT_FALSE(paced.dropped);
    EXPECT_EQ(paced.popups, 0);
    EXPECT_FALSE(paced.field_focus);
    EXPECT_TRUE(paced.key_to_window);
    EXPECT_EQ(paced.value, Value(0));
    EXPECT_EQ(paced.below.Count(SysColorFace()), paced.below.cx * paced.below.cy);
    for(Clicks how : { Clicks::IN_ONE_BURST, Clicks::WHILE_BUSY }) {
        SCOPED_TRACE(how == Clicks::IN_ONE_BURST ? "in one burst" : "while busy");
        Outcome queued = Run(how);
        EXPECT_FALSE(queued.dropped);
        EXPECT_EQ(queued.popups, 0);
        EXPECT_EQ(queued.field_focus, paced.field_focus);
        EXPECT_EQ(queued.text, paced.text);
        EXPECT_EQ(queued.key_to_window, paced.key_to_window);
        EXPECT_EQ(queued.value, Value(0));
        EXPECT_EQ(queued.below.colors, paced.below.colors);
    }
}

TEST_P(QueuedDropClick, EndsAsAtAHumanPace) { CheckEndsAsAtAHumanPace(); }

TEST_P(QueuedDropClick, EndsAsAtAHumanPaceUnderOpenbox)
{
    if(RunUnderOpenbox(1024, 768, 60000))
        return;
    CheckEndsAsAtAHumanPace();
}

INSTANTIATE_TEST_SUITE_P(Looks, QueuedDropClick,
                         ::testing::Values(Case{ "Standard", false, true }, Case{ "StandardNoAnimation", false, false },
                                           Case{ "Host", true, true }, Case{ "HostNoAnimation", true, false }),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
