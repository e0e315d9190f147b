// DropList without a window: entries and the shown value, setting and reading the value,
// stepping by keys and the wheel, and the key-to-shown-value conversion.
#include "lists/droplist/drop_list.h"

#include "ctrl/input/key_codes.h"
#include "tests/support/lambda_callback.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

using namespace Qor;
using namespace QorTest;

// What the control shows: the value its MultiButton part holds.
Value Shown(DropList& d) { return static_cast<MultiButton&>(d).MultiButton::GetValue(); }

class DropListTest : public ::testing::Test {
protected:
    DropList list;
    int actions = 0;

    void SetUp() override
    {
        // Counts runs of the action, so tests can tell changes made by the user from values set by
        // program.
        list.SetAction(Lambda([this] { actions++; }));
    }
    // Keys 0 to 3 showing "Zero" to "Three".
    void AddFour()
    {
        const char* names[] = { "Zero", "One", "Two", "Three" };
        for(int i = 0; i < 4; i++)
            list.Add(i, String(names[i]));
    }
};

TEST_F(DropListTest, ANewListShowsNothingAndNothingMovesIt)
{
    EXPECT_TRUE(list.GetValue().IsNull());
    EXPECT_TRUE(Shown(list).IsNull());
    EXPECT_FALSE(list.GetMainButton().IsEnabled());
    EXPECT_FALSE(list.HasInitialFocus()) << "a label before it must not lend it an access key";
    // The keys are taken even though there is nothing to step to, and neither they nor the wheel
    // set a value or run the action.
    for(dword key : { K_UP, K_DOWN, K_LEFT, K_RIGHT })
        EXPECT_TRUE(list.ProcessKey(key, 1)) << std::hex << key;
    list.WheelRotated(Point(0, 0), -120, 0);
    list.WheelRotated(Point(0, 0), 120, 0);
    EXPECT_TRUE(list.GetValue().IsNull());
    EXPECT_EQ(actions, 0);
    list.Drop();
    EXPECT_FALSE(list.GetList().IsPoppedUp());
}

TEST_F(DropListTest, EntriesEnableTheButtonAndTheValueShowsItsEntry)
{
    AddFour();
    EXPECT_TRUE(list.GetMainButton().IsEnabled());
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetList().GetCount(), 4);
    list.SetValue(2);
    EXPECT_EQ(list.GetValue(), Value(2));
    EXPECT_EQ(Shown(list), Value(String("Two")));
    EXPECT_EQ(actions, 0) << "a value set by program runs no action";
    EXPECT_TRUE(list.IsModifiedFlag());

    // The first SetValue set the flag; it is cleared so that the check after the second sees only
    // what that call does.
    list.ClearModified();
    list.SetValue(2);
    EXPECT_FALSE(list.IsModifiedFlag()) << "an equal value changes nothing";
}

TEST_F(DropListTest, AValueThatIsNoKeyIsKeptAndShownOnlyWhenUnlistedValuesShow)
{
    AddFour();
    list.SetValue(String("seven"));
    EXPECT_EQ(list.GetValue(), Value(String("seven")));
    EXPECT_TRUE(Shown(list).IsNull());
    list.ShowUnlisted();
    EXPECT_EQ(Shown(list), Value(String("seven")));
    list.ShowUnlisted(false);
    EXPECT_TRUE(Shown(list).IsNull());
}

TEST_F(DropListTest, FormatTurnsAKeyIntoItsShownValue)
{
    AddFour();
    // Format is called on the list as a Convert, the view of it that code holding only a converter
    // has. Key 9 has no entry, so its result turns on ShowUnlisted.
    const Convert& c = list;
    EXPECT_EQ(c.Format(3), Value(String("Three")));
    EXPECT_TRUE(c.Format(9).IsNull());
    list.ShowUnlisted();
    EXPECT_EQ(c.Format(9), Value(9));
}

TEST_F(DropListTest, ARequiredValueReadsAsAnErrorWhileNull)
{
    AddFour();
    list.SetRequireValue();
    EXPECT_TRUE(IsError(list.GetValue()));
    list.SetValue(1);
    EXPECT_EQ(list.GetValue(), Value(1));
}

// Down, Right and the wheel turned down step to the next entry; Up, Left and the wheel
// turned up to the previous one; each change runs the action, the ends stay put.
TEST_F(DropListTest, KeysAndTheWheelStepWithoutWrapping)
{
    AddFour();
    list.SetValue(0);
    // The steps run on one list, each from where the last one ended, so both value and actions are
    // running results. Going down at the end leaves the value at 3 and actions at 3 too, which
    // shows that no action ran.
    struct Step {
        const char* name;
        dword key; // 0: the wheel
        int zdelta;
        int value;
        int actions;
    } steps[] = {
        { "Down", K_DOWN, 0, 1, 1 },
        { "Right", K_RIGHT, 0, 2, 2 },
        { "wheel down", 0, -120, 3, 3 },
        { "Down at the end", K_DOWN, 0, 3, 3 },
        { "wheel down at the end", 0, -120, 3, 3 },
        { "Up", K_UP, 0, 2, 4 },
        { "Left", K_LEFT, 0, 1, 5 },
        { "wheel up", 0, 120, 0, 6 },
        { "Left at the start", K_LEFT, 0, 0, 6 },
    };
    for(const Step& s : steps) {
        if(s.key)
            EXPECT_TRUE(list.ProcessKey(s.key, 1)) << s.name;
        else
            list.WheelRotated(Point(0, 0), s.zdelta, 0);
        EXPECT_EQ(list.GetValue(), Value(s.value)) << s.name;
        EXPECT_EQ(actions, s.actions) << s.name;
    }
    EXPECT_EQ(Shown(list), Value(String("Zero")));
}

TEST_F(DropListTest, KeyPressesFoldedIntoACountEachStep)
{
    AddFour();
    list.SetValue(0);
    // A count of 2 is two steps, 0 to 1 to 2, and each runs the action. The 5 from entry 2 can go
    // only to 3, and the 3 back from there just reach 0.
    EXPECT_TRUE(list.ProcessKey(K_DOWN, 2));
    EXPECT_EQ(list.GetValue(), Value(2));
    EXPECT_EQ(actions, 2);
    EXPECT_TRUE(list.ProcessKey(K_DOWN, 5));
    EXPECT_EQ(list.GetValue(), Value(3)) << "no wrapping past the end";
    EXPECT_TRUE(list.ProcessKey(K_UP, 3));
    EXPECT_EQ(list.GetValue(), Value(0));
}

TEST_F(DropListTest, SteppingSkipsDisabledEntriesAndNeverLandsOnOne)
{
    AddFour();
    // Entries 1 and 3 are disabled: Down from 0 passes over 1 to 2, and from 2 finds only 3, so
    // neither value nor actions change. Up passes over 1 again.
    list.GetList().SetRowEnabled(1, false);
    list.GetList().SetRowEnabled(3, false);
    list.SetValue(0);
    list.ProcessKey(K_DOWN, 1);
    EXPECT_EQ(list.GetValue(), Value(2));
    list.ProcessKey(K_DOWN, 1);
    EXPECT_EQ(list.GetValue(), Value(2)) << "only a disabled entry lies further down";
    EXPECT_EQ(actions, 1);
    list.ProcessKey(K_UP, 1);
    EXPECT_EQ(list.GetValue(), Value(0));
}

TEST_F(DropListTest, StepsFromAValueThatIsNoKeyStartBeforeTheFirstEntry)
{
    AddFour();
    // 42 is no key, so the list has no current entry and steps as if from position -1, from where
    // Down goes to 0. Setting 42 again restores that state for the Up step.
    list.SetValue(42);
    list.ProcessKey(K_DOWN, 1);
    EXPECT_EQ(list.GetValue(), Value(0));
    list.SetValue(42);
    list.ProcessKey(K_UP, 1);
    EXPECT_EQ(list.GetValue(), Value(0)) << "before the first entry Up clamps to it";
}

TEST_F(DropListTest, ADisabledListTakesNoKeysButTheWheelStillSteps)
{
    AddFour();
    list.SetValue(1);
    list.Disable();
    EXPECT_FALSE(list.ProcessKey(K_DOWN, 1));
    EXPECT_EQ(list.GetValue(), Value(1));
    list.WheelRotated(Point(0, 0), -120, 0);
    EXPECT_EQ(list.GetValue(), Value(2));
}

TEST_F(DropListTest, OtherKeysAreNotTaken)
{
    AddFour();
    // False leaves the key to whoever passed it in, so the list must not claim keys it does not
    // act on.
    EXPECT_FALSE(list.ProcessKey(13, 1));
    EXPECT_FALSE(list.ProcessKey(27, 1));
    EXPECT_FALSE(list.ProcessKey(K_HOME, 1));
}

TEST_F(DropListTest, TypedLettersChooseTheNextEntryTheyStart)
{
    AddFour();
    list.SetValue(0);
    // The search begins after the current entry, ignores case and wraps. From "Zero" t finds
    // "Two", T then "Three", and the next t passes the end and comes to "Two" again. From there o
    // passes "Three" and "Zero" before "One". A letter without a match is still reported as taken.
    struct Case {
        int chr;
        bool taken;
        int value;
        int actions;
    } cases[] = {
        { 't', true, 2, 1 }, // "Two"
        { 'T', true, 3, 2 }, // "Three", after the cursor
        { 't', true, 2, 3 }, // wraps to the top
        { 'x', true, 2, 3 }, // no entry starts with it: consumed, nothing changes
        { 'o', true, 1, 4 }, // "One"
    };
    for(const Case& c : cases) {
        EXPECT_EQ(list.ProcessKey(c.chr, 1), c.taken) << char(c.chr);
        EXPECT_EQ(list.GetValue(), Value(c.value)) << char(c.chr);
        EXPECT_EQ(actions, c.actions) << char(c.chr);
    }
}

TEST_F(DropListTest, TheDropButtonCanStayEnabledWithoutEntries)
{
    // No entries are added here, so only SetDropAlways can enable the button, and taking it back
    // disables it again.
    list.SetDropAlways();
    EXPECT_TRUE(list.GetMainButton().IsEnabled());
    list.SetDropAlways(false);
    EXPECT_FALSE(list.GetMainButton().IsEnabled());
}

} // namespace
