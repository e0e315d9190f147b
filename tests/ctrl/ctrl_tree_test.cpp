// The control record after construction, the child operations with their notification
// orders, destruction, the searches up the tree and the information text.

#include "tests/ctrl/support/ctrl_probe.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qor;
using namespace QorTest;

namespace {

// The cast below is unchecked, so each child of the parent has to be a Probe; a plain Ctrl has no
// name to read.
std::vector<std::string> Names(const Ctrl& parent)
{
    std::vector<std::string> out;
    for(Ctrl* q = parent.GetFirstChild(); q; q = q->GetNext())
        out.push_back(static_cast<Probe*>(q)->name);
    return out;
}

// The links agree in both directions and with the parent's ends.
void ExpectConsistent(const Ctrl& parent)
{
    Ctrl* prev = nullptr;
    for(Ctrl* q = parent.GetFirstChild(); q; q = q->GetNext()) {
        EXPECT_EQ(q->GetParent(), &parent);
        EXPECT_EQ(q->GetPrev(), prev);
        prev = q;
    }
    // Without children prev is still null here, so an empty parent must have a null last child as
    // well.
    EXPECT_EQ(parent.GetLastChild(), prev);
}

TEST(CtrlRecord, NewControlHasTheDocumentedValues)
{
    TreeStateScope tree_state;
    Ctrl c;
    EXPECT_EQ(c.GetFlagsA(), 0x78);
    EXPECT_EQ(c.GetFlagsB(), 0x01);
    EXPECT_EQ(c.GetPaintMode(), PAINT_TRANSPARENT_BACKBUFFER);
    // The paint mode shares this field and was checked above, so its bits are masked off and the
    // remaining ones must be clear.
    EXPECT_EQ(c.GetFlagsC() & ~Ctrl::C_PAINT_MODE, 0);
    EXPECT_EQ(c.GetLogicalPos().x, 0x40000000u);
    EXPECT_EQ(c.GetLogicalPos().y, 0x40000000u);
    EXPECT_EQ(c.GetRectInParent(), Rect(0, 0, 0, 0));
    ASSERT_EQ(c.GetFrameCount(), 1);
    // The one frame of a new control is the shared null frame. Addresses are compared, so an equal
    // copy would not pass.
    EXPECT_EQ(&c.GetFrame(0), &GetNullFrameInstance());
    EXPECT_EQ(c.GetViewRect(), c.GetRectInParent());
    EXPECT_EQ(c.GetExitCode(), 0);
    EXPECT_EQ(c.GetCaretRect(), Rect(0, 0, 0, 0));
    EXPECT_TRUE(c.GetInfoText().IsEmpty());
    EXPECT_FALSE(c.GetParent() || c.GetFirstChild() || c.GetLastChild() || c.GetPrev() || c.GetNext());
    EXPECT_FALSE(c.HasHostWindow());
    EXPECT_TRUE(c.GetAction().IsEmpty());
}

TEST(CtrlRecord, CompositorChoosesOneBackBuffer)
{
    struct Composited : Platform {
        int constructed = 0;
        bool IsCompositorRunning() override { return true; }
        void CtrlConstructed() override { constructed++; }
    } platform;
    // Installed before the control is built, because the constructor is where the paint mode is
    // chosen and CtrlConstructed is called.
    PlatformScope installed(platform);
    Ctrl c;
    EXPECT_EQ(c.GetPaintMode(), PAINT_BACKBUFFER);
    EXPECT_EQ(platform.constructed, 1);
}

TEST(CtrlRecord, DestructorKillsTheTimersInsideTheRecord)
{
    TreeStateScope tree_state;
    // The optional lets the test end the control's life while its storage stays, so the addresses
    // taken from it still mark the same range.
    std::optional<Ctrl> c;
    c.emplace();
    // Timer ids are only compared, never followed: the ones just outside the record stand
    // for other owners.
    const char* at = reinterpret_cast<const char*>(&*c);
    const void* before = at - 1;
    const void* first = at;
    const void* last = at + sizeof(Ctrl) - 1;
    const void* after = at + sizeof(Ctrl);
    // The delay is a minute, so no timer comes due during the test, and each one that is missing
    // afterwards was cancelled.
    for(const void* id : { before, first, last, after })
        ScheduleTimer(60000, Callback(), id);
    c.reset();
    // The cancelled range includes the first byte of the record and excludes the byte after the
    // last. Widening it by one on either side would kill a neighbour's timer.
    EXPECT_TRUE(HasTimers(before));
    EXPECT_FALSE(HasTimers(first));
    EXPECT_FALSE(HasTimers(last));
    EXPECT_TRUE(HasTimers(after));
    CancelTimers(before);
    CancelTimers(after);
}

struct TreeFixture : testing::Test {
    TreeStateScope tree_state;
    Journal j;
    // Declared after the journal they write to. Members are destroyed in reverse, so D, C and B go
    // before A, and the journal outlives them all.
    Probe a{ "A", j }, b{ "B", j }, c{ "C", j }, d{ "D", j };
};

TEST_F(TreeFixture, InsertionPlacesChildren)
{
    a.AppendChild(b);
    a.AppendChild(c);
    EXPECT_EQ(Names(a), (std::vector<std::string>{ "B", "C" }));
    // Without a sibling, InsertChildAfter puts the child at the front and InsertChildBefore puts
    // it at the end. A control that is already a child is moved, with no need to remove it first.
    a.InsertChildAfter(d, nullptr);
    EXPECT_EQ(Names(a), (std::vector<std::string>{ "D", "B", "C" }));
    a.InsertChildBefore(d, nullptr);
    EXPECT_EQ(Names(a), (std::vector<std::string>{ "B", "C", "D" }));
    a.InsertChildBefore(d, &b);
    EXPECT_EQ(Names(a), (std::vector<std::string>{ "D", "B", "C" }));
    a.InsertChildAfter(d, &c);
    EXPECT_EQ(Names(a), (std::vector<std::string>{ "B", "C", "D" }));
    // B leaves its old place before it is linked behind C, so B C D becomes C B D and the count
    // stays three.
    a.InsertChildAfter(b, &c);
    EXPECT_EQ(Names(a), (std::vector<std::string>{ "C", "B", "D" }));
    ExpectConsistent(a);
    EXPECT_EQ(a.CountChildren(), 3);
}

TEST_F(TreeFixture, OperationsThatDoNotApplySendNothing)
{
    a.AppendChild(b);
    a.AppendChild(c);
    j.clear();
    a.AppendChild(c);           // already last
    a.InsertChildAfter(b, &b);  // after itself
    a.InsertChildBefore(b, &c); // already right before
    a.RemoveChild(d);           // not a child
    d.Detach();                 // no parent
    // Each call notices that nothing would change before it notifies anyone, so handlers do not
    // hear of moves that do not happen.
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(Names(a), (std::vector<std::string>{ "B", "C" }));
}

// C, filling its parent and holding G, sits in A; B is where it moves to.
struct MoveFixture : TreeFixture {
    Probe g{ "G", j };
    void SetUp() override
    {
        a.SetRect(0, 0, 100, 50);
        // The two parents differ in size on purpose: C fills its parent, so the move has to change
        // it from 100 by 50 to 200 by 80.
        b.SetRect(0, 0, 200, 80);
        c.AppendChild(g);
        c.FillParent();
        a.AppendChild(c);
    }
};

TEST_F(MoveFixture, MovingToAnotherParentNotifiesInOrder)
{
    j.clear();
    b.AppendChild(c);
    // C hears ParentChanged twice, once after leaving A and once after B has been told. Its new
    // size and layout come before ChildInserted, so B is told of a child already laid out. G keeps
    // its parent and only has its interaction cancelled.
    EXPECT_EQ(j, (Journal{ "A:ChildRemoving(C)", "C:ParentChanged", "C:CancelInteraction", "G:CancelInteraction",
                           "C:State101", "C:Layout", "B:ChildInserted(C)", "C:ParentChanged" }));
    EXPECT_EQ(c.GetRectInParent(), Rect(0, 0, 200, 80));
    EXPECT_EQ(a.GetFirstChild(), nullptr);
}

TEST_F(MoveFixture, MovingBetweenOpenWindowsAddsTheOpenAndCloseStates)
{
    OpenWindow wa(a), wb(b);
    j.clear();
    b.AppendChild(c);
    // Leaving an open window drops the global references first, which cancels the
    // interaction of the subtree once before the re-linking does it again.
    EXPECT_EQ(j, (Journal{ "A:ChildRemoving(C)", "C:CancelInteraction", "G:CancelInteraction", "C:ParentChanged",
                           "G:State17", "C:State17", "C:CancelInteraction", "G:CancelInteraction", "C:State101",
                           "C:Layout", "B:ChildInserted(C)", "C:ParentChanged", "G:State16", "C:State16" }));
}

TEST_F(TreeFixture, ReorderingKeepsTheRectangleAndSendsNoOpenOrClose)
{
    a.SetRect(0, 0, 100, 50);
    a.AppendChild(b);
    a.AppendChild(c);
    c.SetRect(5, 5, 10, 10);
    OpenWindow wa(a);
    j.clear();
    a.InsertChildAfter(c, nullptr);
    // A is the old and the new parent, so the subtree neither closes nor opens, no layout is run
    // and ParentChanged comes once, at the end.
    EXPECT_EQ(j, (Journal{ "A:ChildRemoving(C)", "C:CancelInteraction", "C:CancelInteraction", "A:ChildInserted(C)",
                           "C:ParentChanged" }));
    EXPECT_EQ(Names(a), (std::vector<std::string>{ "C", "B" }));
    // SetRect took a position and a size, the rectangle holds corners: 5 + 10 = 15 on both axes.
    EXPECT_EQ(c.GetRectInParent(), Rect(5, 5, 15, 15));
}

TEST_F(TreeFixture, RemoveChildNotifiesAndClosesWhenOpen)
{
    a.AppendChild(b);
    a.AppendChild(c);
    a.AppendChild(d);
    {
        OpenWindow wa(a);
        j.clear();
        a.RemoveChild(c);
        // The closing state comes after ParentChanged, so a handler of State17 finds C already
        // without its parent.
        EXPECT_EQ(j, (Journal{ "A:ChildRemoving(C)", "C:CancelInteraction", "C:ParentChanged", "C:State17" }));
    }
    j.clear();
    // The window went with the scope above, so this removal has no interaction to cancel and no
    // closing state to send; two notices remain.
    d.Detach();
    EXPECT_EQ(j, (Journal{ "A:ChildRemoving(D)", "D:ParentChanged" }));
    EXPECT_EQ(Names(a), (std::vector<std::string>{ "B" }));
    ExpectConsistent(a);
    EXPECT_FALSE(c.GetParent() || c.GetPrev() || c.GetNext());
}

TEST_F(TreeFixture, DestroyingAParentLeavesItsChildrenFree)
{
    {
        Probe p("P", j);
        p.AppendChild(b);
        p.AppendChild(c);
        p.AppendChild(d);
        a.AppendChild(p);
        j.clear();
    }
    // A parent does not own its children. Its destructor unlinks them from first to last and
    // leaves them alive, each free to be added elsewhere.
    for(Ctrl* q : { (Ctrl*)&b, (Ctrl*)&c, (Ctrl*)&d })
        EXPECT_FALSE(q->GetParent() || q->GetPrev() || q->GetNext());
    EXPECT_EQ(a.GetFirstChild(), nullptr);
    EXPECT_EQ(a.GetLastChild(), nullptr);
    // The parent's own overrides were gone by then, so its base operation passed each
    // removal up to A; P itself is no longer a Probe when A hears of its removal.
    EXPECT_EQ(j, (Journal{ "A:ChildRemoving(B)", "B:ParentChanged", "A:ChildRemoving(C)", "C:ParentChanged",
                           "A:ChildRemoving(D)", "D:ParentChanged", "A:ChildRemoving(?)" }));
}

TEST_F(TreeFixture, DestroyedControlReadsNullThroughWeakPointers)
{
    WeakPointer<Ctrl> w;
    {
        Probe p("P", j);
        a.AppendChild(p);
        // The weak pointer does not keep P alive; it is set to null by the control's destruction
        // at the end of this scope.
        w = &p;
        EXPECT_EQ(w.Get(), &p);
    }
    EXPECT_EQ(w.Get(), nullptr);
}

TEST_F(TreeFixture, AncestorsAndRoot)
{
    a.AppendChild(b);
    b.AppendChild(c);
    EXPECT_TRUE(a.IsAncestorOf(&c));
    EXPECT_TRUE(b.IsAncestorOf(&c));
    // The relation is strict: a control is not its own ancestor, although one without a parent is
    // its own root.
    EXPECT_FALSE(c.IsAncestorOf(&c));
    EXPECT_FALSE(c.IsAncestorOf(&a));
    EXPECT_FALSE(a.IsAncestorOf(nullptr));
    EXPECT_EQ(c.GetRootCtrl(), &a);
    EXPECT_EQ(a.GetRootCtrl(), &a);
    EXPECT_EQ(static_cast<const Ctrl&>(c).GetRootCtrl(), &a);
}

TEST_F(TreeFixture, StateWalkStopsAfterAChildDetachesItself)
{
    struct Leaver : Probe {
        using Probe::Probe;
        void StateChanged(int reason) override
        {
            Probe::StateChanged(reason);
            Detach();
        }
    } x("X", j);
    a.AppendChild(x);
    a.AppendChild(b);
    j.clear();
    a.NotifyStateChange(STATE_SHOW);
    // State changes visit the children before the control itself. X detaches during its turn,
    // which ends the walk over the children: B gets no State13, but A still does.
    EXPECT_EQ(j, (Journal{ "X:State13", "A:ChildRemoving(X)", "X:ParentChanged", "A:State13" }));
}

TEST_F(TreeFixture, OwnerOfATopLevelControl)
{
    OpenWindow wa(a);
    wa.record.owner = &b;
    EXPECT_EQ(a.GetOwnerCtrl(), &b);
    EXPECT_EQ(a.GetOwner(), &b);
    a.AppendChild(c);
    // The owner belongs to the window, not to the tree: a child gets null and the search does not
    // climb to A.
    EXPECT_EQ(c.GetOwnerCtrl(), nullptr);
    EXPECT_EQ(c.GetOwner(), nullptr);
    // With the record still in place but the open flag off, the two calls differ: GetOwner asks
    // for an open window, GetOwnerCtrl does not.
    a.SetOpenFlag(false);
    EXPECT_EQ(a.GetOwner(), nullptr); // no window open
    EXPECT_EQ(a.GetOwnerCtrl(), &b);
}

TEST(CtrlInfoText, PartsAreSplitAtTheSeparator)
{
    struct Case {
        const char* before;
        // Parts are counted from 0 and divided by the byte 7F. Writing part 4 of an empty text
        // first adds four separators. Emptying part 1 keeps the separators around it, so part 2
        // does not slide into its place. A null text counts as empty.
        int part;
        const char* text;
        const char* after;
    } cases[] = {
        { "", 4, "name", "\x7f\x7f\x7f\x7fname" },
        { "", 0, "tip", "tip" },
        { "tip", 1, "help", "tip\x7fhelp" },
        { "tip\x7fhelp\x7fx", 1, "", "tip\x7f\x7fx" },
        { "tip\x7fhelp\x7fx", 0, nullptr, "\x7fhelp\x7fx" },
        { "\x7f\x7f", 3, "z", "\x7f\x7f\x7fz" },
    };
    for(const Case& c : cases) {
        Ctrl ctrl;
        // Part 0 of an empty text is stored as it stands, separators included, so this call puts
        // the whole starting text in place.
        ctrl.SetInfoPart(0, c.before);
        ASSERT_STREQ(ctrl.GetInfoText().Begin(), c.before);
        ctrl.SetInfoPart(c.part, c.text);
        EXPECT_STREQ(ctrl.GetInfoText().Begin(), c.after) << c.before << " part " << c.part;
    }
    Ctrl ctrl;
    ctrl.SetLayoutName("dlg").SetTipText("tip").SetHelpText("help");
    EXPECT_STREQ(ctrl.GetTipText().Begin(), "tip");
    EXPECT_STREQ(ctrl.GetHelpText().Begin(), "help");
    // The tip is part 0, the help text part 1 and the layout name part 4. They share one string,
    // so writing one must leave the others where they are.
    EXPECT_STREQ(ctrl.GetInfoPart(4).Begin(), "dlg");
    // A part beyond the last separator reads as empty and is not an error.
    EXPECT_TRUE(ctrl.GetInfoPart(7).IsEmpty());
    Ctrl named;
    named.SetLayoutName("x");
    EXPECT_TRUE(named.GetTipText().IsEmpty());
}

} // namespace
