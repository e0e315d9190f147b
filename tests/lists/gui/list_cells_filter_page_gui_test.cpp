// The check box column and the filter as one types of docs/lists.md on a real X server: a
// click on a row's box changes its cell at once and runs the list's action, and the list
// follows every key typed into the search field, in any case.
#include "tests/support/page_example.h"
#include "tests/support/printers.h"
#include "tests/support/x11/input_window.h"

#include "foundation/charset.h"
#include "lists/array/array_ctrl.h"
#include "widgets/widgets.h"

#include <X11/keysym.h>

#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// clang-format off
QOR_PAGE_EXAMPLE(tasks_example,
void MakeCheckBox(int, OwnedPtr<Ctrl>& ctrl) // one row's
{
    ctrl.Create<Option>();
}

struct Tasks : TopWindow {
    ArrayCtrl list;
    int done = 0; // rows checked

    // Counts afresh from zero over the cells rather than adjusting the old number, so it needs no
    // word of which row changed; each true cell adds 1 and each false one 0.
    void CountDone()
    {
        done = 0;
        for(int row = 0; row < list.GetCount(); row++)
            done += list.Get(row, 0).ToBool();
    }

    Tasks()
    {
        list.AddColumn("Done", 1).SetCtrlFactory(MakeCallback(MakeCheckBox));
        list.AddColumn("Task", 5);
        list.SetRow(0, { false, "Buy bread" });
        list.SetRow(1, { true, "Pay the rent" });
        list.WhenCtrlsAction = MakeCallback(this, &Tasks::CountDone);
        list.StretchHorizontal(0, 0).StretchVertical(0, 0);
        AppendChild(list);
        SetRect(0, 0, 300, 160);
        // Counts the rows put in above: with false and true in them, done starts at 1 before
        // anyone clicks.
        CountDone();
    }
};
)

QOR_PAGE_EXAMPLE(contacts_example,
struct Contacts : TopWindow {
    EditField search;     // its action runs at every change of its text
    ArrayCtrl list;
    Vector<String> names; // every contact; the list shows those that match

    // Rebuilds the list from names at each change, never from the rows still shown, so deleting a
    // letter can bring names back. The order of names is kept.
    void Filter()
    {
        // The field's text is encoded as UTF-8 to be comparable with the names, and both sides are
        // lowered, so "ANNA" finds "Anna Berg". Accents stay significant.
        String typed = LowerCaseText(EncodeUtf8(search.GetText()));
        list.Clear();
        for(const String& name : names)
            if(LowerCaseText(name).Find(typed.Begin()) >= 0)
                list.AddValue(name);
    }

    Contacts()
    {
        for(const char* name : { "Zoë Martin", "Ravi Kumar", "Anna Berg", "Émile Roux" })
            names.Add(name);
        list.AddColumn("Name");
        search.SetAction(MakeCallback(this, &Contacts::Filter));
        // The field spans y 8 to 32 and the list starts at 40, which leaves an 8 pixel gap between
        // them.
        search.StretchHorizontal(8, 8).PlaceTop(8, 24);
        list.StretchHorizontal(8, 8).StretchVertical(40, 8);
        AppendChild(search);
        AppendChild(list);
        SetRect(0, 0, 300, 200);
        // Fills the list for the first time, so it must come after names and the column are set
        // up.
        Filter();
    }
};
)
// clang-format on

using ListCellsPageGuiTest = PrivateDisplayTest;

TEST_F(ListCellsPageGuiTest, ACheckBoxColumnStoresItsClicks)
{
    ASSERT_TRUE(HasXTest());
    EXPECT_TRUE(PageShowsCode("lists.md", tasks_example));
    Tasks w;
    EXPECT_EQ(w.done, 1);
    OpenInput window(w, Rect(Point(40, 40), Size(300, 160)));
    ASSERT_TRUE(window.IsOpen());
    // BoxOf below dereferences the cell controls, so both have to exist before it is called.
    ASSERT_TRUE(PumpUntil([&] { return w.list.GetCellCtrl(0, 0) && w.list.GetCellCtrl(1, 0); }))
        << "no check boxes in the rows";
    Point origin = w.GetRectOnScreen().TopLeft();
    // Gives a box in window coordinates, which the clicks and pixel grabs take: with the window at
    // (40, 40), a box at (50, 60) on the screen is at (10, 20).
    auto BoxOf = [&](int row) { return w.list.GetCellCtrl(row, 0)->GetRectOnScreen().Offseted(-origin.x, -origin.y); };
    PumpFor(50);
    Rect first = BoxOf(0);
    // The look of row 0's box before any click; both later pixel comparisons are made against it.
    auto unchecked = GrabPixels(window.GetWindow(), first).colors;

    Click(window.GetWindow(), first.CenterPoint());
    // Row 1 was checked from the start, so checking row 0 makes 2.
    ASSERT_TRUE(PumpUntil([&] { return w.done == 2; })) << "the click ran no action";
    EXPECT_TRUE(w.list.Get(0, 0).ToBool());
    EXPECT_EQ(w.list.Get(1, 0).ToBool(), true);
    EXPECT_FALSE(w.list.IsEditing()) << "the click opened an edit to accept";
    // The count can change before the box is painted again, so painting gets some time before the
    // grab.
    PumpFor(100);
    EXPECT_NE(GrabPixels(window.GetWindow(), first).colors, unchecked) << "the box does not show its check";

    PumpFor(600); // no double click
    Click(window.GetWindow(), BoxOf(1).CenterPoint());
    // Only row 1 is cleared, which takes the count from 2 back to 1.
    ASSERT_TRUE(PumpUntil([&] { return w.done == 1; }));
    EXPECT_FALSE(w.list.Get(1, 0).ToBool());
    EXPECT_TRUE(w.list.Get(0, 0).ToBool());

    // The program's own change shows in the box.
    w.list.Set(0, 0, false);
    PumpFor(100);
    EXPECT_EQ(GrabPixels(window.GetWindow(), BoxOf(0)).colors, unchecked);
}

TEST_F(ListCellsPageGuiTest, TheListFollowsEveryKeyTypedIntoTheSearch)
{
    ASSERT_TRUE(HasXTest());
    EXPECT_TRUE(PageShowsCode("lists.md", contacts_example));
    Contacts w;
    OpenInput window(w, Rect(Point(40, 40), Size(300, 200)));
    ASSERT_TRUE(window.IsOpen());
    Point origin = w.GetRectOnScreen().TopLeft();
    Click(window.GetWindow(), w.search.GetRectOnScreen().Offseted(-origin.x, -origin.y).CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w.search.HasFocus(); })) << "the search field took no click";
    // Reads the rows anew at each call, so PumpUntil can poll it while the list changes.
    auto Shown = [&] {
        std::vector<std::string> names;
        for(int row = 0; row < w.list.GetCount(); row++)
            names.push_back(Std(w.list.Get(row, 0).GetString()));
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(Shown(), (Names{ "Zoë Martin", "Ravi Kumar", "Anna Berg", "Émile Roux" }));

    // Each key typed narrows the list before the next, with no Enter or focus change.
    struct Step {
        // The keys add up from step to step: the field holds "m", "ma", "mar", "mart" and then
        // "mar" again. "Kumar" contains "mar" but not "mart", so Ravi Kumar drops out at the t and
        // returns with the BackSpace.
        KeySym key;
        Names shown;
    } steps[] = {
        { XK_m, { "Zoë Martin", "Ravi Kumar", "Émile Roux" } },
        { XK_a, { "Zoë Martin", "Ravi Kumar" } },
        { XK_r, { "Zoë Martin", "Ravi Kumar" } },
        { XK_t, { "Zoë Martin" } },
        { XK_BackSpace, { "Zoë Martin", "Ravi Kumar" } },
    };
    for(const Step& step : steps) {
        TypeKey(step.key);
        EXPECT_TRUE(PumpUntil([&] { return Shown() == step.shown; }))
            << "after " << XKeysymToString(step.key) << ": " << ::testing::PrintToString(Shown());
    }
    // The steps leave "mar" in the field, so three BackSpaces empty it.
    for(int i = 0; i < 3; i++)
        TypeKey(XK_BackSpace);
    ASSERT_TRUE(PumpUntil([&] { return w.search.GetText().IsEmpty(); }));
    EXPECT_EQ(Shown().size(), 4u);

    // Capitals find small letters, and a small letter a capital one.
    TypeText("ANNA");
    ASSERT_TRUE(PumpUntil([&] { return w.search.GetText() == WString("ANNA"); }));
    EXPECT_TRUE(PumpUntil([&] { return Shown() == Names{ "Anna Berg" }; })) << ::testing::PrintToString(Shown());
    w.search.SetText(WString());
    TypeText("emile");
    // The list is already empty at "em", so the whole word is awaited first; otherwise the check
    // below could pass before typing has ended.
    ASSERT_TRUE(PumpUntil([&] { return w.search.GetText() == WString("emile"); }));
    EXPECT_TRUE(PumpUntil([&] { return Shown().empty(); })) << "e is no É";
    w.search.SetText(WString());
    TypeText("roux");
    ASSERT_TRUE(PumpUntil([&] { return w.search.GetText() == WString("roux"); }));
    EXPECT_TRUE(PumpUntil([&] { return Shown() == Names{ "Émile Roux" }; })) << ::testing::PrintToString(Shown());
}

} // namespace
