// State notifications and hooks, showing and hiding, enabling and disabling, the focus
// search, the release of global references and other windows disabled around a job.

#include "tests/ctrl/support/ctrl_probe.h"

#include <gtest/gtest.h>

using namespace Qor;
using namespace QorTest;

namespace {

// G sits inside C, which sits inside R, and all three write to one journal. The member order
// matters: members are destroyed in reverse, so the probes can still write to the journal while
// they go, and the fake window system clears the global references last.
struct StateFixture : testing::Test {
    FakeWindowSystem ws;
    Journal j;
    Probe root{ "R", j }, c{ "C", j }, g{ "G", j };
    void SetUp() override
    {
        root.SetRect(0, 0, 100, 100);
        root.AppendChild(c);
        c.AppendChild(g);
        c.SetRect(10, 10, 20, 20);
        g.SetRect(1, 1, 5, 5);
        // Building the tree journals insertions and layouts of its own; dropping them lets a test
        // compare the whole journal with just what it caused.
        j.clear();
    }
    // Returns the weak reference as a plain pointer, so it is null when nothing has the focus.
    Ctrl* Focus() const { return GetCtrlGlobalRefs().focus_ctrl; }
};

TEST_F(StateFixture, HidingNotifiesTheSubtreeChildrenFirst)
{
    OpenWindow w(root);
    FakeWindowSystem::Marks().clear();
    c.Hide();
    EXPECT_EQ(j, (Journal{ "G:State13", "C:State13" }));
    // The area it covered is marked; once hidden it marks nothing more.
    ASSERT_EQ(FakeWindowSystem::Marks().size(), 1u);
    // C was placed at 10,10 with size 20 by 20, so the marked area, in the coordinates of R, ends
    // at 10 + 20 = 30 on both axes.
    EXPECT_EQ(FakeWindowSystem::Marks()[0], Rect(10, 10, 30, 30));
    EXPECT_FALSE(c.IsVisible());
    EXPECT_FALSE(g.IsVisibleUpward());
    j.clear();
    FakeWindowSystem::Marks().clear();
    // Hiding what is already hidden is no change, so neither a notification nor a mark may follow.
    c.Hide();
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(FakeWindowSystem::Marks().empty());
    c.Show();
    EXPECT_EQ(j, (Journal{ "G:State13", "C:State13" }));
    EXPECT_EQ(FakeWindowSystem::Marks().size(), 2u);
}

TEST_F(StateFixture, TopLevelVisibilityGoesToTheWindowSystem)
{
    OpenWindow w(root);
    root.Hide();
    EXPECT_EQ(FakeWindowSystem::Calls(), (std::vector<std::string>{ "hide" }));
    EXPECT_TRUE(j.empty()); // the window host reports the map state with state 13 itself
}

TEST_F(StateFixture, EnablingNotifiesAndReachesTheWindow)
{
    OpenWindow w(root);
    c.Disable();
    EXPECT_EQ(j, (Journal{ "G:State14", "C:State14" }));
    EXPECT_FALSE(c.IsEnabled());
    // The upward query takes the parents into account, while G's own flag stays set; that is why
    // the next line still finds G enabled.
    EXPECT_FALSE(g.IsEnabledUpward());
    EXPECT_TRUE(g.IsEnabled());
    j.clear();
    c.Disable();
    EXPECT_TRUE(j.empty());
    // Only the top-level control reaches the window system: disabling C above left no entry in the
    // calls, so a single one is expected here.
    root.Disable();
    EXPECT_EQ(FakeWindowSystem::Calls(), (std::vector<std::string>{ "disable" }));
}

// The hook stays registered once its test is over, so this switch keeps it from counting or
// consuming changes made by other tests.
bool hook_active;
int hook_seen;
bool ConsumeEnable(Ctrl*, int reason)
{
    if(!hook_active)
        return false;
    hook_seen++;
    return reason == STATE_ENABLE;
}

// The hook returns true for the enable change, so no State14 line appears, and false for hiding,
// so both State13 lines do. It runs once per change and not once per notified control, hence a
// count of 2 although C has a child. Consuming stops only the notifications: C still ends up
// disabled.
TEST_F(StateFixture, StateHookCanConsumeAChange)
{
    // Keeps the registration to one when the test is repeated in the same process; a second one
    // could count each change twice.
    static bool added;
    if(!added)
        AddStateHook(ConsumeEnable);
    added = true;
    hook_active = true;
    hook_seen = 0;
    c.Disable();
    c.Hide();
    hook_active = false;
    EXPECT_EQ(hook_seen, 2);
    EXPECT_EQ(j, (Journal{ "G:State13", "C:State13" }));
    EXPECT_FALSE(c.IsEnabled());
}

bool late_hook_ran;
bool LateHook(Ctrl*, int)
{
    late_hook_ran = true;
    return false;
}
// Registers the second hook from inside a running pass, and only for reason 999, which the test
// below sends, so other state changes pass through untouched.
bool AddingHook(Ctrl*, int reason)
{
    static bool added;
    if(reason == 999 && !added) {
        added = true;
        AddStateHook(LateHook);
    }
    return false;
}

TEST_F(StateFixture, HookAddedByAHookRunsInTheSamePass)
{
    static bool added;
    if(!added)
        AddStateHook(AddingHook);
    added = true;
    late_hook_ran = false;
    c.NotifyStateChange(999);
    EXPECT_TRUE(late_hook_ran);
}

TEST_F(StateFixture, BeingDestroyedControlsHearNothing)
{
    // K announces a state to the whole window while its parent X is being destroyed; X
    // and everything still below it must be skipped.
    struct Announcer : Probe {
        using Probe::Probe;
        // Stays null until the tree is ready, which keeps K quiet while it is being set up.
        Ctrl* window = nullptr;
        void ParentChanged() override
        {
            // Journals first, so that K's own line stands before the State42 lines it triggers.
            Probe::ParentChanged();
            if(window && !GetParent())
                window->NotifyStateChange(42);
        }
    } k("K", j);
    Probe other("O", j), l("L", j);
    root.AppendChild(other);
    k.window = &root;
    {
        // Declared in an inner block so that it dies while K, L, the root and the journal are
        // still alive.
        Ctrl x;
        root.AppendChild(x);
        x.AppendChild(k);
        x.AppendChild(l);
        j.clear();
    }
    k.window = nullptr;
    // K leaves first and announces 42 while L is still below X: G, C, O and R hear it, L does not.
    // The final "?" is X itself, which is no probe and has no name.
    EXPECT_EQ(j, (Journal{ "R:ChildRemoving(K)", "K:ParentChanged", "G:State42", "C:State42", "O:State42", "R:State42",
                           "R:ChildRemoving(L)", "L:ParentChanged", "R:ChildRemoving(?)" }));
}

// The order is the reverse of state notifications, which reach children before their parent;
// siblings keep their insertion order, G before H.
TEST_F(StateFixture, CancelInteractionReachesParentsBeforeChildren)
{
    Probe g2("H", j);
    c.AppendChild(g2);
    j.clear();
    root.CancelInteractionInSubtree();
    EXPECT_EQ(j,
              (Journal{ "R:CancelInteraction", "C:CancelInteraction", "G:CancelInteraction", "H:CancelInteraction" }));
}

// R holds A, a group B (with B1, B2) and a button-like D without initial focus holding D1.
struct FocusFixture : testing::Test {
    FakeWindowSystem ws;
    Journal j;
    Probe r{ "R", j }, a{ "A", j }, b{ "B", j }, b1{ "B1", j }, b2{ "B2", j }, d{ "D", j }, d1{ "D1", j };
    // Declared after the probes, so it is closed while R still exists.
    OpenWindow window{ r };
    void SetUp() override
    {
        r.SetRect(0, 0, 100, 100);
        for(Ctrl* q : { &a, &b, &d })
            r.AppendChild(*q);
        b.AppendChild(b1);
        b.AppendChild(b2);
        d.AppendChild(d1);
        // D is refused only by a search that asks for initial focus; other searches may still stop
        // at it.
        d.SetInitialFocus(false);
    }
    std::string Focus() const
    {
        Probe* p = dynamic_cast<Probe*>(GetCtrlGlobalRefs().focus_ctrl.Get());
        return p ? p->name : "none";
    }
};

// The search walks the tree in order: from A to its sibling B, from B down to B1, from B2 out of
// the group to D. With initial focus required it passes D but still enters it and finds D1. After
// D1 there is nothing left, and it does not wrap round to A.
TEST_F(FocusFixture, ForwardSearchOrder)
{
    struct Case {
        Ctrl* from;
        bool need_initial;
        const char* focus;
    } cases[] = {
        { &a, false, "B" }, { &b, false, "B1" }, { &b2, false, "D" }, { &b2, true, "D1" }, { &d1, false, "none" },
    };
    for(const Case& c : cases) {
        // Without this a search that finds nothing would show the previous case's result instead
        // of "none".
        GetCtrlGlobalRefs().focus_ctrl.Clear();
        Ctrl::FocusNextCtrl(c.from, &r, false, c.need_initial, false);
        EXPECT_EQ(Focus(), c.focus) << static_cast<Probe*>(c.from)->name;
    }
}

// A group that does not want the focus is still searched inside, so with B1 disabled B2 is found.
// Once B is hidden its whole subtree drops out and D is next. A null start finds nothing.
TEST_F(FocusFixture, ForwardSearchSkipsWhatCannotTakeFocus)
{
    b.SetWantsFocus(false);
    b1.Disable();
    EXPECT_TRUE(Ctrl::FocusNextCtrl(&a, &r, false, false, false));
    EXPECT_EQ(Focus(), "B2");
    GetCtrlGlobalRefs().focus_ctrl.Clear();
    b.Hide();
    EXPECT_TRUE(Ctrl::FocusNextCtrl(&a, &r, false, false, false));
    EXPECT_EQ(Focus(), "D");
    EXPECT_FALSE(Ctrl::FocusNextCtrl(nullptr, &r, false, false, false));
}

TEST_F(FocusFixture, AnyEnabledTakesTheFirstCandidate)
{
    a.SetWantsFocus(false);
    EXPECT_TRUE(Ctrl::FocusNextCtrl(&r, &r, false, false, true));
    EXPECT_EQ(Focus(), "A");
}

// Only B itself is passed over for lying in the frame area; its child B1 remains a candidate, even
// when any enabled control would do.
TEST_F(FocusFixture, FrameAreaControlsAreSkippedWhenAsked)
{
    b.SetFrameRect(0, 0, 10, 10);
    EXPECT_TRUE(Ctrl::FocusNextCtrl(&a, &r, true, false, false));
    EXPECT_EQ(Focus(), "B1");
    GetCtrlGlobalRefs().focus_ctrl.Clear();
    EXPECT_TRUE(Ctrl::FocusNextCtrl(&a, &r, true, false, true));
    EXPECT_EQ(Focus(), "B1");
}

TEST_F(FocusFixture, BackwardSearchReachesTheGroupItself)
{
    EXPECT_TRUE(Ctrl::FocusPrevCtrl(&b1, &r, false, false));
    EXPECT_EQ(Focus(), "B");
    GetCtrlGlobalRefs().focus_ctrl.Clear();
    EXPECT_TRUE(Ctrl::FocusPrevCtrl(&d, &r, false, false));
    EXPECT_EQ(Focus(), "B2"); // the group's last child before the group
    GetCtrlGlobalRefs().focus_ctrl.Clear();
    // Nothing comes before A, and the search does not fall back to the root that bounds it.
    EXPECT_FALSE(Ctrl::FocusPrevCtrl(&a, &r, false, false));
    EXPECT_FALSE(Ctrl::FocusPrevCtrl(&r, &r, false, false));
    EXPECT_EQ(Focus(), "none");
}

TEST_F(FocusFixture, DisablingTheFocusMovesItOn)
{
    ASSERT_TRUE(b1.SetFocus());
    b1.Disable();
    EXPECT_EQ(Focus(), "B2");
    // A top-level control keeps the focus where it is.
    r.Disable();
    EXPECT_EQ(Focus(), "B2");
}

// The group's children keep their own enabled flags; taking the focus back into the
// disabled group would leave it where the user can no longer use it.
TEST_F(FocusFixture, DisablingAGroupMovesTheFocusOutOfIt)
{
    ASSERT_TRUE(b1.SetFocus());
    b.Disable();
    // B2 comes next in tree order and its own flag is still enabled, yet the focus must pass it
    // because its parent is disabled.
    EXPECT_EQ(Focus(), "D");
}

TEST_F(FocusFixture, UnlinkingTheFocusHandsItToTheParent)
{
    ASSERT_TRUE(b1.SetFocus());
    j.clear();
    b.RemoveChild(b1);
    EXPECT_EQ(Focus(), "B");
    EXPECT_TRUE(b1.WantsFocus());
    // B1 loses the focus (state 10 to it alone), then B gains it (state 10 to its subtree),
    // all before B1 leaves the tree.
    EXPECT_EQ(j, (Journal{ "B:ChildRemoving(B1)", "B1:CancelInteraction", "B1:State10", "B1:State10", "B2:State10",
                           "B:State10", "B1:ParentChanged", "B1:State17" }));
}

// The focus is not moved at once: no control holds it, and B is noted both as the target to
// receive it and, in place of the dying X, as the one that lost it.
TEST_F(FocusFixture, DestroyingTheFocusDefersToTheParent)
{
    {
        Probe gone("X", j);
        b.AppendChild(gone);
        ASSERT_TRUE(gone.SetFocus());
    }
    CtrlGlobalRefs& refs = GetCtrlGlobalRefs();
    EXPECT_EQ(refs.deferred_focus_target.Get(), &b);
    ASSERT_EQ(refs.deferred_focus_lost.GetCount(), 1);
    EXPECT_EQ(refs.deferred_focus_lost[0].Get(), &b);
    EXPECT_EQ(refs.focus_ctrl.Get(), nullptr);
}

TEST_F(FocusFixture, LeavingTheWindowDropsPointerAndCapture)
{
    CtrlGlobalRefs& refs = GetCtrlGlobalRefs();
    refs.pointer_ctrl = &b2;
    refs.capturing_ctrl = &b1;
    r.RemoveChild(a);
    EXPECT_EQ(refs.pointer_ctrl.Get(), &b2);
    EXPECT_EQ(refs.capturing_ctrl.Get(), &b1);
    // The references point at children of B, not at B, so the whole subtree that leaves must be
    // checked.
    r.RemoveChild(b);
    EXPECT_EQ(refs.pointer_ctrl.Get(), nullptr);
    EXPECT_EQ(refs.capturing_ctrl.Get(), nullptr);
}

struct WindowsFixture : testing::Test {
    FakeWindowSystem ws;
    Ctrl except, w1, w2, w3, popup;
    OpenWindow oe{ except }, o1{ w1 }, o2{ w2 }, o3{ w3 }, op{ popup };
    // Static so that the nested host, which has no pointer to the fixture, can reach the list.
    static Vector<Ctrl*>& Tops()
    {
        static Vector<Ctrl*> tops;
        return tops;
    }
    void SetUp() override
    {
        Tops().Clear();
        for(Ctrl* c : { &except, &w1, &w2, &w3, &popup })
            Tops().Add(c);
        popup.SetPopupFlag(true);
    }
    void TearDown() override { Tops().Clear(); }

    struct Host : FakeWindowSystem::Host {
        Vector<Ctrl*> GetTopCtrls() override { return Vector<Ctrl*>(Tops()); }
    } host;
    // Replaces the host that the fake window system installed; its base class still records into
    // the same calls.
    PlatformScope installed{ host };
};

TEST_F(WindowsFixture, OwnedWindowsStayEnabled)
{
    o2.record.owner = &except;
    o3.record.owner = &w2; // owned through its owner
    Vector<Ctrl*> tops = ListNonPopupTopCtrls();
    EXPECT_EQ(tops.GetCount(), 4);
    Vector<WeakPointer<Ctrl>> disabled = DisableOtherWindows(tops, &except);
    // Five windows less the popup leave four; the exception, W2 and W3, whose owner chain W3, W2,
    // exception leads to it, are spared, so only W1 is disabled.
    ASSERT_EQ(disabled.GetCount(), 1);
    EXPECT_EQ(disabled[0].Get(), &w1);
    EXPECT_FALSE(w1.IsEnabled());
    EXPECT_TRUE(w2.IsEnabled() && w3.IsEnabled() && except.IsEnabled());
    ReEnableDisabledWindows(disabled);
    EXPECT_TRUE(w1.IsEnabled());
    EXPECT_EQ(FakeWindowSystem::Calls(), (std::vector<std::string>{ "disable", "enable" }));
}

TEST_F(WindowsFixture, RestoreSkipsDestroyedWindowsAndGivesTheFocusBack)
{
    Ctrl child;
    w1.AppendChild(child);
    ASSERT_TRUE(child.SetFocus());
    OtherWindowsDisabler disabler;
    {
        Ctrl doomed;
        OpenWindow od(doomed);
        Tops().Add(&doomed);
        disabler.Begin(&except, false);
        // The list holds plain pointers, so the window must be taken out before it is destroyed at
        // the end of this block.
        Tops().Remove(Tops().GetCount() - 1);
        EXPECT_FALSE(doomed.IsEnabled());
        EXPECT_FALSE(w1.IsEnabled());
    }
    w2.Enable(); // enabled again by somebody else: left alone
    FakeWindowSystem::Calls().clear();
    // Cleared so that the focus found on the child afterwards can only come from the restore.
    GetCtrlGlobalRefs().focus_ctrl.Clear();
    disabler.Restore();
    EXPECT_TRUE(w1.IsEnabled() && w3.IsEnabled());
    EXPECT_EQ(FakeWindowSystem::Calls(), (std::vector<std::string>{ "enable", "enable" }));
    EXPECT_EQ(GetCtrlGlobalRefs().focus_ctrl.Get(), &child);
    // A second restore has nothing left to do.
    FakeWindowSystem::Calls().clear();
    disabler.Restore();
    EXPECT_TRUE(FakeWindowSystem::Calls().empty());
}

} // namespace
