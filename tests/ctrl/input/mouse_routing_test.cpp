// Mouse routing: enter and leave order, frame areas, capture, the wheel, hooks, disabled and
// mouse-ignoring controls, the pointer-left check and the log line.
#include "tests/ctrl/input/input_fixture.h"

#include "ctrl/frame/ctrl_frame.h"

#include <optional>

namespace {

using namespace Qor;
using namespace QorTest;

// root (0,0 100x100) with a at (10,10 30x30) and b at (50,10 30x30).
class MouseRoutingTest : public ::testing::Test {
protected:
    // Building the tree may journal lines of its own; clearing at the end lets a test compare the
    // whole journal from its first event.
    MouseRoutingTest()
    {
        root.SetRect(0, 0, 100, 100);
        root.AppendChild(a);
        root.AppendChild(b);
        a.SetRect(10, 10, 30, 30);
        b.SetRect(50, 10, 30, 30);
        journal.clear();
    }

    // The journal lines of the named controls only.
    Journal Lines(std::initializer_list<const char*> names) const
    {
        // The colon is part of the match, so "a" picks up neither "label:" lines nor
        // "root:ChildMouse(a)" ones. Journal order is kept.
        Journal out;
        for(const std::string& line : journal)
            for(const char* n : names)
                if(line.rfind(std::string(n) + ":", 0) == 0)
                    out.push_back(line);
        return out;
    }

    // Member order matters: the scope comes first, so the fake host is in place before any control
    // exists and outlives them all. The journal precedes the recorders that write to it, and the
    // window comes last so that it goes before its root.
    InputScope scope;
    Journal journal;
    Recorder root{ "root", journal };
    Recorder a{ "a", journal };
    Recorder b{ "b", journal };
    OpenWindow window{ root };
};

TEST_F(MouseRoutingTest, ArrivalGivesLeavesThenEntersThenTheEvent)
{
    // The point is relative to each receiver: (15,16) less a's corner (10,10) is (5,6). The parent
    // hears of the view's enter and press before a does, but not of the frame enter.
    RouteMouseEvent(&root, MOUSE_DOWN | MOUSE_LEFT, Point(15, 16), 0);
    EXPECT_EQ(journal, (Journal{ "a:FrameEnter 5,6", "root:ChildMouse(a)Enter 5,6", "a:Enter 5,6",
                                 "root:ChildMouse(a)LeftDown 5,6", "a:LeftDown 5,6" }));
    EXPECT_TRUE(a.IsUnderMouse());
    EXPECT_TRUE(root.IsUnderMouseInTree());
    journal.clear();
    // Leaving runs in reverse, view before frame, and is complete before b hears anything. The
    // leaves carry 0,0, not the pointer's place.
    RouteMouseEvent(&root, MOUSE_MOVE, Point(55, 17), 0);
    EXPECT_EQ(journal,
              (Journal{ "root:ChildMouse(a)Leave 0,0", "a:Leave 0,0", "a:FrameLeave 0,0", "b:FrameEnter 5,7",
                        "root:ChildMouse(b)Enter 5,7", "b:Enter 5,7", "root:ChildMouse(b)Move 5,7", "b:Move 5,7" }));
    EXPECT_EQ(Ctrl::GetCtrlUnderMouse(), &b);
    EXPECT_EQ(LastEventPos(), Point(5, 7));
}

TEST_F(MouseRoutingTest, FrameAreaGoesToTheOwnerUnlessAFrameChildCoversIt)
{
    // a gets a one-pixel border: its view starts at (1,1); c sits in a's frame area.
    a.SetFrame(GetBlackLineFrame());
    Recorder c("c", journal);
    a.AppendChild(c);
    c.SetFrameRect(29, 0, 1, 30);
    journal.clear();
    // Less a's corner this is (0,10), on the one-pixel border, so the press comes as a frame event
    // and the view is not entered.
    RouteMouseEvent(&root, MOUSE_DOWN | MOUSE_LEFT, Point(10, 20), 0);
    EXPECT_EQ(Lines({ "a" }), (Journal{ "a:FrameEnter 0,10", "a:FrameLeftDown 0,10" }));
    journal.clear();
    // In a's frame this is (29,10), inside the strip c covers; c's own corner is at 29, so c gets
    // 0,10 and a gets no frame press.
    RouteMouseEvent(&root, MOUSE_DOWN | MOUSE_LEFT, Point(39, 20), 0);
    EXPECT_EQ(Lines({ "c" }), (Journal{ "c:FrameEnter 0,10", "c:Enter 0,10", "c:LeftDown 0,10" }));
    journal.clear();
    // From the frame into the view: only the view enter, with the point as it came.
    RouteMouseEvent(&root, MOUSE_MOVE, Point(12, 20), 0);
    // Moves are shifted by the border while the enter before them was not: (12,20) enters at 2,10
    // but moves at 1,9, and (15,20) moves at 4,9.
    RouteMouseEvent(&root, MOUSE_MOVE, Point(15, 20), 0);
    EXPECT_EQ(Lines({ "a" }),
              (Journal{ "a:ChildMouse(c)Leave 0,0", "a:FrameEnter 2,10", "a:Enter 2,10", "a:Move 1,9", "a:Move 4,9" }));
}

TEST_F(MouseRoutingTest, CaptureTakesEveryEventInItsViewCoordinates)
{
    RouteMouseEvent(&root, MOUSE_DOWN | MOUSE_LEFT, Point(15, 15), 0);
    ASSERT_TRUE(a.SetCapture());
    EXPECT_TRUE(a.HasCapture());
    journal.clear();
    // This lies outside a, so a gets its Leave, yet the capture still brings it the move: (95,90)
    // less (10,10) is 85,80.
    RouteMouseEvent(&root, MOUSE_MOVE, Point(95, 90), 0);
    EXPECT_EQ(Lines({ "a", "b" }), (Journal{ "a:Leave 85,80", "a:Move 85,80" }));
    // A second window: the point travels through the screen.
    Recorder other("other", journal);
    other.SetRect(200, 0, 50, 50);
    OpenWindow w2(other);
    journal.clear();
    // Point (5,5) in a window at x 200 is (205,5) on the screen, which is (195,-5) for a. The
    // window under the pointer hears nothing.
    RouteMouseEvent(&other, MOUSE_UP | MOUSE_LEFT, Point(5, 5), 0);
    EXPECT_EQ(Lines({ "a", "other" }), (Journal{ "a:LeftUp 195,-5" }));
    // Releasing must also give the host's grab back, and the control that held the capture is told
    // through CancelInteraction.
    EXPECT_TRUE(Ctrl::ReleaseCapture());
    EXPECT_EQ(Input().grab, nullptr);
    EXPECT_FALSE(a.HasCapture());
    EXPECT_EQ(Lines({ "a" }).back(), "a:CancelInteraction");
}

TEST_F(MouseRoutingTest, FailedGrabLeavesNoCapture)
{
    // This makes the host's GrabPointer return false. SetCapture has to pass the failure on, and
    // with no capture kept there is nothing for b to release.
    Input().grab_fails = true;
    EXPECT_FALSE(b.SetCapture());
    EXPECT_FALSE(b.HasCapture());
    EXPECT_FALSE(b.ReleaseOwnCapture());
}

TEST_F(MouseRoutingTest, WheelOverAnUnfocusedWindowTurnsInTheFocusedOne)
{
    // other lies over root's right half.
    Recorder other("other", journal);
    other.SetRect(40, 0, 50, 50);
    OpenWindow w2(other);
    ASSERT_TRUE(b.SetFocus());
    // The same screen spot as the event's point in other: 40 + 15 is 55. Less b's corner (50,10)
    // it gives the expected 5,10.
    Input().mouse = Point(55, 20);
    journal.clear();
    b.handle_wheel = true;
    RouteMouseEvent(&other, MOUSE_WHEEL, Point(15, 20), 120);
    // The pointer is taken relative to the focused window's root.
    EXPECT_EQ(Lines({ "a", "b", "other" }), (Journal{ "b:FrameEnter 5,10", "b:Enter 5,10", "b:Wheel 5,10" }));
}

TEST_F(MouseRoutingTest, DefaultWheelClimbsAndOnlyAHandlingParentIsReported)
{
    Recorder c("c", journal);
    a.AppendChild(c);
    c.SetRect(5, 5, 10, 10);
    // Moving there first gets the enters out of the way, so the journal holds wheel lines only
    // after the clear.
    RouteMouseEvent(&root, MOUSE_MOVE, Point(17, 18), 0);
    journal.clear();
    // c passes the wheel up to a, which passes it to root: root's ChildMouse hears nothing.
    RouteMouseEvent(&root, MOUSE_WHEEL, Point(17, 18), -120);
    EXPECT_EQ(Lines({ "root" }), (Journal{ "root:Wheel 17,18" }));
    EXPECT_EQ(Lines({ "a" }), (Journal{ "a:Wheel 7,8" }));
    journal.clear();
    // Now the climb ends at a, and root learns of it as ChildMouse after a has handled it, unlike
    // a press, which the parent hears of first.
    a.handle_wheel = true;
    RouteMouseEvent(&root, MOUSE_WHEEL, Point(17, 18), -120);
    EXPECT_EQ(Lines({ "root", "a" }), (Journal{ "a:Wheel 7,8", "root:ChildMouse(a)Wheel 7,8" }));
}

bool swallow_all = false;
// The test does not remove its hook, so the flag keeps it passive except around the one press it
// is meant to swallow.
bool SwallowHook(Ctrl*, bool, int event, Point, int, dword) { return swallow_all && event == (MOUSE_DOWN | 1); }

TEST_F(MouseRoutingTest, HookThatConsumesStopsHandlerAndParents)
{
    AddMouseHook(SwallowHook);
    swallow_all = true;
    // The enters still arrive because the hook lets them pass; only the press is missing, both for
    // root's ChildMouse and for a.
    RouteMouseEvent(&root, MOUSE_DOWN | MOUSE_LEFT, Point(15, 15), 0);
    swallow_all = false;
    EXPECT_EQ(journal, (Journal{ "a:FrameEnter 5,5", "root:ChildMouse(a)Enter 5,5", "a:Enter 5,5" }));
}

// A hook that destroys the control under the pointer on a press; a witness hook after it.
std::optional<Recorder>* doomed = nullptr;
bool witness_called = false;

// The optional is checked for a value before it is dereferenced. After the reset c points to a
// destroyed control and must not be used. Returning false matters too: routing then has to stop
// because the control is gone, not because the hook consumed the event.
bool DestroyingHook(Ctrl* c, bool, int event, Point, int, dword)
{
    if(doomed && *doomed && c == &**doomed && event == (MOUSE_DOWN | MOUSE_LEFT))
        doomed->reset();
    return false;
}

// Added after the destroying hook, it notes whether the round of hooks went on past the
// destruction.
bool WitnessHook(Ctrl*, bool, int event, Point, int, dword)
{
    if(doomed && event == (MOUSE_DOWN | MOUSE_LEFT))
        witness_called = true;
    return false;
}

TEST_F(MouseRoutingTest, HooksEndWithTheControlTheyDestroy)
{
    // The static initializer runs once per process, so repeating the test adds no second pair. The
    // comma operator fixes the order: destroyer first, witness second.
    static bool added = (AddMouseHook(DestroyingHook), AddMouseHook(WitnessHook), true);
    (void)added;
    BorderFrame border(GetBlackBorder());
    // In c's own coordinates the two points are (2,3), inside the border, and (0,0), on it, so
    // both the view and the frame path meet the destroying hook.
    struct Case {
        const char* what;
        Point at; // in root; the control covers (15,15)-(25,25) with a one-pixel border
    } cases[] = { { "view", Point(17, 18) }, { "frame area", Point(15, 15) } };
    for(const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::optional<Recorder> c;
        c.emplace("c", journal);
        a.AppendChild(*c);
        c->SetRect(5, 5, 10, 10);
        c->SetFrame(0, border);
        // The enters are delivered before the hook is armed, which leaves the press as the only
        // event under test.
        RouteMouseEvent(&root, MOUSE_MOVE, k.at, 0);
        journal.clear();
        doomed = &c;
        witness_called = false;
        RouteMouseEvent(&root, MOUSE_DOWN | MOUSE_LEFT, k.at, 0);
        // Disarms both hooks before c goes out of scope, so the pointer never outlives the
        // optional it refers to.
        doomed = nullptr;
        EXPECT_FALSE(c.has_value());
        EXPECT_FALSE(witness_called);
        // Only the control's removal: neither the parent nor a handler hears of the press.
        EXPECT_EQ(journal, (Journal{ "a:ChildRemoving(?)" }));
    }
}

TEST_F(MouseRoutingTest, DisabledGetsNothingAndIgnoringLetsThrough)
{
    a.Disable();
    journal.clear();
    // With a disabled the press falls to root, in root's coordinates, as if a were not there.
    RouteMouseEvent(&root, MOUSE_DOWN | MOUSE_LEFT, Point(15, 15), 0);
    EXPECT_EQ(Lines({ "a" }), Journal{});
    EXPECT_EQ(Lines({ "root" }).back(), "root:LeftDown 15,15");
    a.Enable();
    Recorder label("label", journal);
    root.AppendChild(label);
    // The label covers a exactly and was added later, yet the press reaches a at 5,5.
    label.SetRect(10, 10, 30, 30);
    label.SetIgnoreMouse();
    journal.clear();
    RouteMouseEvent(&root, MOUSE_DOWN | MOUSE_LEFT, Point(15, 15), 0);
    EXPECT_EQ(Lines({ "label" }), Journal{});
    EXPECT_EQ(Lines({ "a" }).back(), "a:LeftDown 5,5");
    // Disabling the top control silences the whole tree, including the still enabled a.
    root.Disable();
    journal.clear();
    RouteMouseEvent(&root, MOUSE_DOWN | MOUSE_LEFT, Point(15, 15), 0);
    EXPECT_EQ(journal, Journal{});
}

// Deletes itself while handling the view's enter, so it must be allocated with new. The note is
// written before the delete, and no member is touched afterwards.
class SelfDestroying : public Recorder {
public:
    using Recorder::Recorder;
    Image DispatchMouse(int event, Point p, int zdelta, dword keyflags) override
    {
        if(event != MOUSE_ENTER)
            return Recorder::DispatchMouse(event, p, zdelta, keyflags);
        Note("destroyed on enter");
        delete this;
        return Image();
    }
};

TEST_F(MouseRoutingTest, ControlDestroyedOnEnterGetsNothingMore)
{
    Journal j;
    SelfDestroying* d = new SelfDestroying("d", j);
    root.AppendChild(*d);
    d->SetRect(0, 50, 20, 20);
    j.clear();
    // One press causes frame enter, enter and press in turn. The control dies at the second step,
    // so the press must not be delivered and the control under the mouse must become null.
    RouteMouseEvent(&root, MOUSE_DOWN | MOUSE_LEFT, Point(5, 55), 0);
    EXPECT_EQ(j, (Journal{ "d:FrameEnter 5,5", "d:destroyed on enter" }));
    EXPECT_EQ(Ctrl::GetCtrlUnderMouse(), nullptr);
}

TEST_F(MouseRoutingTest, PointerLeftCheckSendsLeavesUnlessCaptured)
{
    RouteMouseEvent(&root, MOUSE_MOVE, Point(15, 15), 0);
    // Still within a, which spans 10 to 40 both ways, so the check finds nothing to leave.
    Input().mouse = Point(20, 20);
    journal.clear();
    CheckMouseLeave();
    EXPECT_EQ(Lines({ "a" }), Journal{});
    Input().mouse = Point(300, 300);
    // The pointer is now far outside, but a captured control must keep its state until the capture
    // ends.
    ASSERT_TRUE(a.SetCapture());
    CheckMouseLeave();
    EXPECT_EQ(Lines({ "a" }), Journal{});
    Ctrl::ReleaseCapture();
    journal.clear();
    // Taken just before the check, so the later comparison counts only the cursor set by the check
    // itself.
    int cursors = Input().cursor_sets;
    CheckMouseLeave();
    EXPECT_EQ(Lines({ "a" }), (Journal{ "a:Leave 290,290", "a:FrameLeave 290,290" }));
    EXPECT_EQ(Ctrl::GetCtrlUnderMouse(), nullptr);
    EXPECT_EQ(Input().cursor_sets, cursors + 1);
}

TEST_F(MouseRoutingTest, QueriesAboutThePointer)
{
    RouteMouseEvent(&root, MOUSE_MOVE, Point(15, 15), 0);
    // Deliberately not the routed point: the expected (4,3) is (14,13) less a's corner, so the
    // query follows the host's pointer and not the last event.
    Input().mouse = Point(14, 13);
    EXPECT_EQ(a.GetMousePosInView(), Point(4, 3));
    EXPECT_TRUE(a.IsMouseInRect(Rect(0, 0, 5, 5)));
    EXPECT_FALSE(a.IsMouseInRect(Rect(5, 0, 10, 5)));
    EXPECT_FALSE(b.IsMouseInRect(Rect(0, 0, 30, 30)));
    EXPECT_TRUE(a.AcceptsMouse());
    a.SetIgnoreMouse();
    EXPECT_FALSE(a.AcceptsMouse());
    // FindChildAt ignores the mouse flags and descends to the deepest control.
    Recorder c("c", journal);
    a.AppendChild(c);
    c.SetRect(5, 5, 10, 10);
    c.Disable();
    // Found although a ignores the mouse and c is disabled: (16,17) is (6,7) in a, within c's
    // square from 5 to 15.
    EXPECT_EQ(root.FindChildAt(Point(16, 17), false), &c);
    EXPECT_EQ(root.FindChildAt(Point(90, 90), true), &root);
}

TEST(MouseLogLine, NamesButtonActionPointFlagsAndControl)
{
    // The flags print in a fixed order whatever order they are combined in. A low part of 0 reads
    // as MIDDLE, even for the wheel, and the last two rows are events that give no line at all.
    struct Case {
        int event;
        dword flags;
        const char* prefix;
        const char* text;
    } cases[] = {
        { 0x81, K_CTRL | K_MOUSELEFT, "", "LEFTDOWN [3, 4] ( CTRL LEFT ) " },
        { 0x92, K_ALT | K_SHIFT, "FRAME ", "FRAME RIGHTUP [3, 4] ( ALT SHIFT ) " },
        { 0xA0, K_MOUSEMIDDLE | K_MOUSERIGHT, "", "MIDDLEDOUBLE [3, 4] ( RIGHT MIDDLE ) " },
        { 0x50, 0, "", "MIDDLEWHEEL [3, 4] ( ) " },
        { 0x20, 0, "", "" },
        { 0xB1, 0, "", "" },
    };
    for(const Case& c : cases) {
        String line = FormatMouseLogLine(c.prefix, nullptr, c.event, Point(3, 4), c.flags);
        std::string expected = c.text;
        // An event without a line must give an entirely empty string, so the control's description
        // is expected only after real text.
        if(!expected.empty())
            expected += DescribeCtrl(nullptr).Begin();
        EXPECT_EQ(std::string(line.Begin()), expected) << std::hex << c.event;
    }
}

} // namespace
