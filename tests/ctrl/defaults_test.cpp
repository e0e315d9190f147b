// The base behaviour of the virtual operations: validation, archiving, modified flags,
// click fallbacks, bubbling notifications, access keys, closing and log descriptions.

#include "tests/ctrl/support/ctrl_probe.h"

#include "draw/image/pixel_buffer.h"
#include "draw/image/rgba.h"
#include "foundation/callback_action.h"
#include "foundation/string_stream.h"
#include "foundation/values/jsonize.h"

#include <gtest/gtest.h>

using namespace Qor;
using namespace QorTest;

namespace {

// A control with a value of its own.
struct ValueCtrl : Probe {
    using Probe::Probe;
    Value value;
    Value GetValue() const override { return value; }
    // Stores the value and nothing more: no modified flag is set and no action runs, so tests can
    // prepare values without side effects.
    void SetValue(const Value& v) override { value = v; }
};

// The value-error hook replaced by a recorder for the test's duration.
struct ErrorHookScope {
    ValueErrorHook saved = GetValueErrorHook();
    // The list is static because the hook is a lambda without captures and cannot reach the scope
    // object. The constructor empties it, so reports do not carry over between tests.
    static std::vector<std::string>& Reported()
    {
        static std::vector<std::string> reported;
        return reported;
    }
    ErrorHookScope()
    {
        Reported().clear();
        // Follows the contract of PrintValueErrorToStderr: true for an error that was reported,
        // false for any other value.
        GetValueErrorHook() = [](const Value& v) {
            if(!IsError(v))
                return false;
            Reported().push_back(Std(ErrorValueText(v)));
            return true;
        };
    }
    ~ErrorHookScope() { GetValueErrorHook() = saved; }
};

struct DefaultsFixture : testing::Test {
    FakeWindowSystem ws;
    Journal j;
    // R holds A and B, and B holds B1. The journal comes before them because they write to it for
    // as long as they live.
    ValueCtrl root{ "R", j }, a{ "A", j }, b{ "B", j }, b1{ "B1", j };
    void SetUp() override
    {
        root.SetRect(0, 0, 100, 100);
        root.AppendChild(a);
        root.AppendChild(b);
        b.AppendChild(b1);
        j.clear();
    }
};

TEST_F(DefaultsFixture, ValidateReportsTheFirstErrorAndFocusesIt)
{
    ErrorHookScope hook;
    OpenWindow w(root);
    EXPECT_TRUE(root.Validate());
    // The later control gets its error first, which shows that the order of the tree decides and
    // not the order in which the values were set.
    b1.value = ErrorValue("bad");
    a.value = ErrorValue("worse");
    EXPECT_FALSE(root.Validate());
    // Validation stops at the first error, so B1 is neither reported nor focused until A has been
    // put right.
    EXPECT_EQ(ErrorHookScope::Reported(), (std::vector<std::string>{ "worse" }));
    EXPECT_EQ(GetCtrlGlobalRefs().focus_ctrl.Get(), &a);
    a.value = Value(1);
    EXPECT_FALSE(root.Validate());
    EXPECT_EQ(GetCtrlGlobalRefs().focus_ctrl.Get(), &b1);
}

TEST_F(DefaultsFixture, HiddenOrDisabledControlsAreValid)
{
    ErrorHookScope hook;
    b.value = ErrorValue("hidden");
    b1.value = ErrorValue("below");
    // Hiding B takes its whole subtree out of the check: B1 holds an error and is not hidden
    // itself, yet it is not reached. Disabling B below has the same effect.
    b.Hide();
    EXPECT_TRUE(root.Validate());
    b.Show();
    b.Disable();
    EXPECT_TRUE(root.Validate());
    EXPECT_TRUE(ErrorHookScope::Reported().empty());
    // Reported, but without a window nothing takes the focus.
    b.Enable();
    EXPECT_FALSE(root.Validate());
    EXPECT_EQ(GetCtrlGlobalRefs().focus_ctrl.Get(), nullptr);
}

TEST(ValueErrors, PrintedOnStandardErrorOnlyForErrors)
{
    testing::internal::CaptureStderr();
    EXPECT_TRUE(PrintValueErrorToStderr(ErrorValue("broken value")));
    EXPECT_FALSE(PrintValueErrorToStderr(Value(5)));
    EXPECT_FALSE(PrintValueErrorToStderr(Value()));
    std::string err = testing::internal::GetCapturedStderr();
    // Just the end of the line is compared; what is printed before the colon is left open.
    EXPECT_NE(err.find(": broken value\n"), std::string::npos) << err;
    // The first and the last occurrence are at the same place, so the message was printed exactly
    // once.
    EXPECT_EQ(err.find("broken value"), err.rfind("broken value"));
    EXPECT_EQ(GetValueErrorHook(), &PrintValueErrorToStderr);
}

TEST_F(DefaultsFixture, BinaryArchiveTravelsInTreeOrder)
{
    root.value = Value(1);
    a.value = Value(2);
    b.value = String("three");
    b1.value = Value(4.5);
    StringStream out;
    root.ArchiveBinary(out);
    Journal j2;
    ValueCtrl r2("R", j2), a2("A", j2), b2("B", j2), b12("B1", j2);
    // The loading tree is built in the same shape, because each control takes its value from the
    // stream in turn: R, A, B, B1. A missing or swapped control would shift the values after it.
    r2.AppendChild(a2);
    r2.AppendChild(b2);
    b2.AppendChild(b12);
    StringStream in(out.GetText());
    // ArchiveBinary serves both directions, and the stream's mode decides which. Without this call
    // the second tree would be written out instead of filled.
    in.SetLoading();
    r2.ArchiveBinary(in);
    EXPECT_EQ(r2.value, Value(1));
    EXPECT_EQ(a2.value, Value(2));
    EXPECT_EQ(b2.value, Value(String("three")));
    EXPECT_EQ(b12.value, Value(4.5));
    EXPECT_FALSE(in.IsError());
}

TEST_F(DefaultsFixture, JsonArchiveMapsTheOwnValueOnly)
{
    root.value = Value(7);
    a.value = Value(8);
    JsonizeIo out;
    // Only the value of the control itself is taken, so the result loads into a single control
    // without children, whereas the binary archive walks the subtree.
    root.ArchiveJson(out);
    Value json = out.GetResult();
    EXPECT_FALSE(json.IsVoid());
    ValueCtrl loaded("L", j);
    JsonizeIo in(json);
    loaded.ArchiveJson(in);
    EXPECT_EQ(loaded.value, Value(7));
}

TEST_F(DefaultsFixture, ModifiedFlagsBubbleAndClearDownward)
{
    EXPECT_FALSE(root.HasModifications());
    b1.SetModified();
    EXPECT_TRUE(root.HasModifications());
    EXPECT_TRUE(b.HasModifications());
    // HasModifications looks at the whole subtree, IsModifiedFlag at the control's own flag. A
    // change in B1 shows through R in the first and leaves the second untouched.
    EXPECT_FALSE(root.IsModifiedFlag());
    root.SetModified();
    b.SetModified();
    // Clearing goes down the whole tree. If it stopped at R, the flags of B and B1 would still
    // make HasModifications true.
    root.ClearModified();
    EXPECT_FALSE(root.IsModifiedFlag() || b.IsModifiedFlag() || b1.IsModifiedFlag());
    EXPECT_FALSE(root.HasModifications());
}

TEST_F(DefaultsFixture, UpdateOperationsRunInOrder)
{
    struct Updating : Probe {
        using Probe::Probe;
        void SetModified() override
        {
            Note("SetModified");
            Ctrl::SetModified();
        }
        void AfterUpdate() override { Note("AfterUpdate"); }
    } u("U", j);
    // The action is a lambda without captures, turned into a function pointer by the plus sign, so
    // it can reach the journal only through a static.
    static Journal* journal;
    journal = &j;
    u.SetAction(MakeCallback(+[] { journal->push_back("action"); }));
    u.MarkUpdated();
    u.RunAction();
    // One call for what MarkUpdated and RunAction did in two. All three groups in the journal are
    // alike: the flag is set and AfterUpdate has run before the action, so an action sees the
    // finished state.
    u.MarkUpdatedAction();
    u.MarkUpdatedActionRefresh();
    EXPECT_EQ(j, (Journal{ "U:SetModified", "U:AfterUpdate", "action", "U:SetModified", "U:AfterUpdate", "action",
                           "U:SetModified", "U:AfterUpdate", "action" }));
    EXPECT_TRUE(u.IsModifiedFlag());
}

TEST_F(DefaultsFixture, ClicksFallBackToThePress)
{
    a.log_mouse = true;
    struct Case {
        // Three codes each for the left and the right button end in the press handler, because
        // Probe does not override the other click handlers. The middle button has no such
        // fallback: its press 0x80 is seen, 0xA0 and 0xE0 are not.
        int event;
        Journal seen;
    } cases[] = {
        { 0x81, { "A:LeftButtonDown3,4" } },
        { 0xA1, { "A:LeftButtonDown3,4" } },
        { 0xE1, { "A:LeftButtonDown3,4" } },
        { 0x82, { "A:RightButtonDown" } },
        { 0xA2, { "A:RightButtonDown" } },
        { 0xE2, { "A:RightButtonDown" } },
        { 0x80, { "A:MiddleButtonDown" } },
        { 0xA0, {} },
        { 0xE0, {} },
        { 0x91, {} },
        { 0x33, {} },
    };
    for(const Case& c : cases) {
        j.clear();
        a.DispatchMouse(c.event, Point(3, 4), 0, 0);
        EXPECT_EQ(j, c.seen) << std::hex << c.event;
    }
}

TEST_F(DefaultsFixture, CursorIsTheArrow)
{
    EXPECT_TRUE(a.CursorFor(Point(0, 0), 0).IsEmpty()); // no window system: no cursor image
    // 0x40 is the cursor query, answered with the result of CursorFor, which is empty here as
    // well.
    EXPECT_TRUE(a.DispatchMouse(0x40, Point(0, 0), 0, 0).IsEmpty());
}

namespace {

Image OnePixel(RGBA c)
{
    PixelBuffer b(1, 1);
    b[0][0] = c;
    return Image(b);
}

// A window system whose arrow is a one-pixel image, and a control with a cursor of its own.
Image& TestArrow()
{
    // Built once and kept, so each call hands out the image with the same serial id; the test
    // below compares those ids and not the pixels.
    static Image arrow = OnePixel(RGBA{ 1, 2, 3, 255 });
    return arrow;
}

struct OwnCursor : Probe {
    using Probe::Probe;
    // Kept as a member so that its serial id stays the same between the query and the comparison.
    Image own = OnePixel(RGBA{ 9, 8, 7, 255 });
    Image CursorFor(Point, dword) override { return own; }
};

} // namespace

TEST_F(DefaultsFixture, EveryHandledEventAnswersTheArrowExceptTheCursorQuery)
{
    struct Arrow : Platform {
        Image GetArrowCursor() override { return TestArrow(); }
    } arrow;
    PlatformScope installed(arrow);
    OwnCursor c("C", j);
    root.AppendChild(c);
    c.log_mouse = true;
    // Button events, moves, enter, leave, wheel and a code nobody handles.
    for(int event : { 0x81, 0x91, 0xA1, 0x82, 0x92, 0x80, 0x90, 0xC1, 0xD1, 0xB1, 0x10, 0x20, 0x30, 0x50, 0x33 }) {
        Image answer = c.DispatchMouse(event, Point(1, 1), 120, 0);
        // Handled or not, an event answers with the platform's arrow. The control's own cursor
        // comes back for the query 0x40 alone.
        EXPECT_EQ(answer.GetSerialId(), TestArrow().GetSerialId()) << std::hex << event;
    }
    EXPECT_EQ(c.DispatchMouse(0x40, Point(1, 1), 0, 0).GetSerialId(), c.own.GetSerialId());
}

TEST_F(DefaultsFixture, WheelPassesToTheParentInItsCoordinates)
{
    root.log_mouse = b.log_mouse = true;
    b.SetRect(10, 20, 30, 30);
    b1.SetRect(5, 5, 10, 10);
    j.clear();
    // Each step up adds the child's position: (1,2) in B1 at 5,5 is (6,7) in B, and B at 10,20
    // makes that (16,27) in R.
    b1.WheelRotated(Point(1, 2), 120, 0);
    EXPECT_EQ(j, (Journal{ "B:Wheel6,7,120", "R:Wheel16,27,120" }));
    EXPECT_TRUE(GetCtrlGlobalRefs().wheel_passed_up);
    j.clear();
    // 40 + 5 = 45 lies beyond the width of 30 that B has, so the event is dropped instead of being
    // passed up.
    b1.WheelRotated(Point(40, 2), 120, 0); // outside the parent's view
    EXPECT_TRUE(j.empty());
}

TEST_F(DefaultsFixture, ChildNotificationsBubbleToTheFirstOverride)
{
    Probe late("N", j);
    b1.AppendChild(late);
    // B and B1 are Probes and take it themselves; a plain control in between passes it on.
    EXPECT_EQ(j, (Journal{ "N:CancelInteraction", "B1:ChildInserted(N)", "N:ParentChanged" }));
    j.clear();
    Ctrl plain;
    b1.AppendChild(plain);
    Probe deep("D", j);
    plain.AppendChild(deep);
    // The plain control has no name to log and writes no entries of its own, hence the question
    // mark. The insertion of D below it is passed up to B1, the nearest Probe.
    EXPECT_EQ(j, (Journal{ "B1:ChildInserted(?)", "D:CancelInteraction", "B1:ChildInserted(D)", "D:ParentChanged" }));
    j.clear();
    plain.RemoveChild(deep);
    // No window is open, so the removal cancels no interaction and sends no closing state.
    EXPECT_EQ(j, (Journal{ "B1:ChildRemoving(D)", "D:ParentChanged" }));
}

TEST(AccessKeys, MaskOfTheLowByte)
{
    struct Case {
        // Only the low byte counts. Letters A to Z set the bit of their place in the alphabet: A
        // is 1 and gives 2, Z is 26. Other characters, small letters among them, share bit 0, and
        // a zero byte gives no bit. 0x10041 ends in 41, which is A, so it gives 2 too.
        dword key;
        dword mask;
    } cases[] = {
        { 'A', 2 }, { 'Q', 1u << 17 }, { 'Z', 1u << 26 }, { 'q', 1 },
        { '1', 1 }, { 0, 0 },          { 0x10041, 2 },    { 0x100, 0 },
    };
    for(const Case& c : cases)
        EXPECT_EQ(AccessKeyMask(c.key), c.mask) << c.key;
}

// A control with a fixed access key, or one that takes the first free letter.
struct KeyCtrl : Ctrl {
    dword key = 0;
    bool automatic = false;
    dword seen_used = 0;
    // Key 0 gives an empty mask, so a control that has no letter yet does not reserve one.
    dword OwnAccessKeys() const override { return AccessKeyMask(key); }
    void AssignFreeAccessKeys(dword used) override
    {
        seen_used = used;
        // A control that has a key keeps it. With all 26 letters taken the loop ends without a
        // match and the key stays 0.
        if(automatic && !key)
            for(int c = 'A'; c <= 'Z'; c++)
                if(!(used & AccessKeyMask(c))) {
                    key = dword(c);
                    break;
                }
    }
};

// A letter assigned inside a group is not handed out again to a later control of the
// window (passing on only each child's own keys would give D the B as well).
TEST(AccessKeys, FreeLettersGoToControlsWithoutKeys)
{
    Ctrl window, group;
    KeyCtrl a, b, c, d;
    a.key = 'A';
    c.key = 'C';
    b.automatic = d.automatic = true;
    window.AppendChild(a);
    window.AppendChild(group);
    group.AppendChild(b);
    group.AppendChild(c);
    window.AppendChild(d);
    EXPECT_EQ(window.CollectAccessKeys(), AccessKeyMask('A') | AccessKeyMask('C'));
    // The fixed keys A and C are gathered before letters are given out. So b takes B although c
    // comes after it, and d finds A, B and C taken and gets D.
    window.AutoAssignAccessKeys();
    EXPECT_EQ(b.key, dword('B'));
    EXPECT_EQ(d.key, dword('D'));
}

TEST(AccessKeys, MarksShownFollowTheSetting)
{
    TreeStateScope tree_state;
    // The setting is shared by the whole process, so it is read here and put back at the end of
    // the test.
    int saved = GetAccessKeysOnAltOnly();
    Ctrl c;
    EXPECT_FALSE(IsAccessKeyMarkShown(&c)); // Alt-only by default, and Alt is not held
    // With 0 the marks show all the time; with 1 they depend on Alt.
    SetAccessKeysOnAltOnly(0);
    EXPECT_TRUE(IsAccessKeyMarkShown(&c));
    SetAccessKeysOnAltOnly(1);
    EXPECT_FALSE(IsAccessKeyMarkShown(&c));
    struct AltHeld : Platform {
        bool IsAltDown() override { return true; }
    } alt_held;
    PlatformScope installed(alt_held);
    // Holding Alt is not enough: the mark stays hidden until the focus is on c.
    EXPECT_FALSE(IsAccessKeyMarkShown(&c));
    GetCtrlGlobalRefs().focus_ctrl = &c;
    EXPECT_TRUE(IsAccessKeyMarkShown(&c));
    SetAccessKeysOnAltOnly(saved);
}

TEST_F(DefaultsFixture, AccessKeyIsOfferedToTheChildren)
{
    struct Taker : Ctrl {
        int asked = 0;
        bool AccessKeyPressed(dword key) override
        {
            asked++;
            return key == 'T';
        }
    } t1, t2;
    b.AppendChild(t1);
    b.AppendChild(t2);
    EXPECT_FALSE(root.AccessKeyPressed('T')); // no open window: no child is offered it
    OpenWindow w(root);
    // The key goes down from R through B, and the offer ends at the first control that takes it,
    // so t2 is not asked.
    EXPECT_TRUE(root.AccessKeyPressed('T'));
    EXPECT_EQ(t1.asked, 1);
    EXPECT_EQ(t2.asked, 0);
    EXPECT_FALSE(root.AccessKeyPressed('X'));
    b.Disable();
    EXPECT_FALSE(root.AccessKeyPressed('T'));
    // Once for T and once for X, which both takers declined. The disabled B kept the last T from
    // reaching its children.
    EXPECT_EQ(t1.asked, 2);
}

TEST_F(DefaultsFixture, CloseOfAChildOnlyDropsReferences)
{
    OpenWindow w(root);
    // The pointer is over B1, a level below the control being closed, so this also shows that
    // references into the subtree are dropped.
    GetCtrlGlobalRefs().pointer_ctrl = &b1;
    b.Close();
    EXPECT_EQ(GetCtrlGlobalRefs().pointer_ctrl.Get(), nullptr);
    // A child has no window of its own: nothing is destroyed, and B stays in its parent.
    EXPECT_TRUE(FakeWindowSystem::Calls().empty());
    EXPECT_EQ(b.GetParent(), &root);
}

TEST_F(DefaultsFixture, CloseOfATopLevelDestroysItsWindow)
{
    {
        OpenWindow w(root);
        root.SetPopupFlag(true);
        j.clear();
        root.Close();
        EXPECT_EQ(FakeWindowSystem::Calls(), (std::vector<std::string>{ "destroy" }));
        // Two passes over the tree. Interaction is cancelled from the top down for all four
        // controls, and then the closing state runs children first, so R hears it last.
        EXPECT_EQ(j, (Journal{ "R:CancelInteraction", "A:CancelInteraction", "B:CancelInteraction",
                               "B1:CancelInteraction", "A:State17", "B1:State17", "B:State17", "R:State17" }));
        // Closing clears the popup flag and leaves the control visible, so it can be opened again
        // without being shown first.
        EXPECT_FALSE(root.IsPopup());
        EXPECT_TRUE(root.IsVisible());
    }
    // Closed and still alive; opens again.
    FakeWindowSystem::Calls().clear();
    // With no window left, a second Close does nothing and makes no call to the window system.
    root.Close();
    EXPECT_TRUE(FakeWindowSystem::Calls().empty());
    OpenWindow again(root);
    EXPECT_TRUE(a.IsInOpenWindow());
}

TEST_F(DefaultsFixture, SmallDefaults)
{
    EXPECT_TRUE(b1.IsEnabledUpward());
    b.Disable();
    // B1 itself is still enabled; the answer takes in the controls above it, so one disabled
    // ancestor is enough.
    EXPECT_FALSE(b1.IsEnabledUpward());
    a.SetRect(0, 0, 30, 20);
    EXPECT_EQ(a.OpaqueArea(), Rect(0, 0, 30, 20));
    a.SetTransparent();
    // A control counts as opaque over its full size of 30 by 20 until it is set transparent; then
    // it promises no opaque area at all.
    EXPECT_TRUE(a.OpaqueArea().IsEmpty());
    EXPECT_TRUE(a.UnpaintedArea().IsEmpty());
    struct Renderer : Ctrl {
        String RenderSelectionData(const String& format) const override { return "data:" + format; }
    } r;
    // RenderDropData falls back on RenderSelectionData, so a control that overrides the latter
    // serves drags as well. The base version of both gives an empty string.
    EXPECT_EQ(Std(r.RenderDropData("text/plain")), "data:text/plain");
    EXPECT_TRUE(a.RenderDropData("x").IsEmpty());
    EXPECT_FALSE(a.ProcessKey('a', 1));
    EXPECT_EQ(a.OverpaintMargin(), 0);
    EXPECT_EQ(a.ReservedQuery(), 0);
    EXPECT_FALSE(a.FilterWindowEvent(nullptr));
    EXPECT_TRUE(a.GetValue().IsVoid());
}

TEST_F(DefaultsFixture, FocusAndInputNoticesClimbToTheRoot)
{
    struct Counter : Ctrl {
        int gained = 0, lost = 0, inputs = 0, mouse = 0;
        void ChildFocusGained() override { gained++; }
        void ChildFocusLost() override { lost++; }
        void AfterInputEvent() override { inputs++; }
        void ChildMouse(Ctrl*, int, Point, int, dword) override { mouse++; }
        // Adds 10 where ChildMouse adds 1, so the total of 11 shows that each notice came exactly
        // once and by its own route.
        void ChildFrameAreaMouse(Ctrl*, int, Point, int, dword) override { mouse += 10; }
    } top;
    // Neither control overrides anything, so each notice has to climb two levels through the base
    // versions before top counts it.
    Ctrl mid, leaf;
    top.AppendChild(mid);
    mid.AppendChild(leaf);
    leaf.ChildFocusGained();
    leaf.ChildFocusLost();
    leaf.AfterInputEvent();
    leaf.ChildMouse(&leaf, 0x81, Point(1, 1), 0, 0);
    leaf.ChildFrameAreaMouse(&leaf, 0x81, Point(1, 1), 0, 0);
    EXPECT_EQ(top.gained, 1);
    EXPECT_EQ(top.lost, 1);
    EXPECT_EQ(top.inputs, 1);
    EXPECT_EQ(top.mouse, 11);
}

TEST_F(DefaultsFixture, DescriptionsForLogLines)
{
    // The window part of a line names the TopWindow the control lives in, by its title.
    TopWindow window;
    window.AppendChild(root);
    window.SetTitle("Lookup");
    a.description = "Search for:";
    EXPECT_EQ(Std(DescribeCtrl(nullptr)), "NULL");
    // The spelling of a type name depends on the compiler, so it is searched for the class name
    // and then reused in the expected lines. R, A, B and B1 are of one class and share it.
    std::string type = Std(GetCtrlTypeName(&b));
    std::string window_type = Std(GetCtrlTypeName(&window));
    EXPECT_NE(type.find("ValueCtrl"), std::string::npos) << type;
    EXPECT_NE(window_type.find("TopWindow"), std::string::npos) << window_type;
    // B has no description and borrows that of A, the sibling before it; the double angle brackets
    // set it apart from a control's own, which stands in plain quotes as in the next line.
    EXPECT_EQ(Std(DescribeCtrl(&b)), type + " <<\"Search for:\">> (\"Lookup\")");
    EXPECT_EQ(Std(DescribeCtrl(&a)), type + " \"Search for:\" (\"Lookup\")");
    EXPECT_EQ(Std(DescribeCtrl(&window)), window_type + " \"Lookup\"");
    window.SetTitle("");
    // With an empty title the window's type name takes its place, without quotes. B1 has neither a
    // description nor a sibling to borrow from, so the middle part is left out.
    EXPECT_EQ(Std(DescribeCtrl(&b1)), type + " (" + window_type + ")");
    // Outside a TopWindow a control has no window part.
    window.RemoveChild(root);
    EXPECT_EQ(Std(DescribeCtrl(&b1)), type);
    EXPECT_EQ(Std(DescribeCtrlDetailed(nullptr)), "NULL");
    EXPECT_EQ(Std(DescribeCtrlDetailed(&b1)), type);
}

TEST(BackBuffer, AvailableOnThisPlatform) { EXPECT_TRUE(CanUseBackBuffer()); }

} // namespace
