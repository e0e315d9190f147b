// The everyday calls of docs/lists.md, run as the page shows them, then the list on a real X
// server: a click on the Name tab sorts it, the cursor staying with its record while the list
// re-finds it; a quick second click is a double click, which sorts nothing; the next click
// sorts descending and drops the cursor once the list no longer re-finds it.
#include "lists/array/array_ctrl.h"

#include "ctrl/settings/gui_settings.h"

#include "tests/support/lambda_callback.h"
#include "tests/support/page_example.h"
#include "tests/support/printers.h"
#include "tests/support/x11/input_window.h"

#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

using ListPageGuiTest = PrivateDisplayTest;

std::vector<std::string> Names(const ArrayCtrl& list)
{
    std::vector<std::string> names;
    for(int row = 0; row < list.GetCount(); row++)
        names.push_back(Std(list.Get(row, 1).GetString()));
    return names;
}

TEST_F(ListPageGuiTest, TheEverydayCallsActAsThePageSays)
{
    ASSERT_TRUE(HasXTest());
    // clang-format off
    QOR_PAGE_EXAMPLE(rows_example,
        ArrayCtrl list;
        list.AddIndex();                 // index 0: each record's id, shown by no column
        list.AddColumn("Name", 3);       // index 1, three parts of the width
        list.AddColumn("Phone", 2);      // index 2, two parts
        list.SetAllSortable();           // a click on a tab sorts by its column
        list.SetRefindCursorAfterSort(); // and the cursor stays with its record

        // Adding: a whole row after the last; Set past the last row adds rows as well.
        list.SetRow(list.GetCount(), { 1, "Zoë Martin", "555 0101" });
        list.SetRow(list.GetCount(), { 2, "Ravi Kumar", "555 0102" });
        list.SetRow(list.GetCount(), { 3, "Anna Berg", "555 0103" });
        list.Set(1, 2, "555 0199");      // row 1's phone

        // Reading.
        int rows = list.GetCount();               // 3
        String name = list.Get(0, 1).GetString(); // "Zoë Martin"

        // The cursor: GetCursor is -1 when there is none.
        list.SetCursor(1);
        int cursor = list.GetCursor();                        // 1
        int id = list.GetCursorKey().ToInt();                 // 2, the cursor row's index 0
        String phone = list.GetCursorRowValue(2).GetString(); // "555 0199"
        list.FindSetCursor(1);                                // to the row whose index 0 is 1: row 0

        // Removing: the cursor keeps its place, now on the row that moved up into it.
        list.Remove(list.GetCursor());
        int after = list.GetCursorKey().ToInt(); // 2: Ravi Kumar
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("lists.md", rows_example));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(name, String("Zoë Martin"));
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(phone, String("555 0199"));
    EXPECT_EQ(after, 2);
    EXPECT_EQ(list.GetCursor(), 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{ "Ravi Kumar", "Anna Berg" }));

    // "Set past the last row adds rows as well", of Null values where nothing was set.
    list.Set(3, 1, "Émile Roux");
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_TRUE(list.Get(2, 1).IsNull());
    list.Remove(2);
    list.Set(2, 0, 4);

    const Rect on_screen(Point(40, 40), Size(300, 160));
    OpenInput window(list, on_screen);
    ASSERT_TRUE(window.IsOpen());
    // The middle of the Name tab, in the window.
    HeaderCtrl& header = list.GetHeader();
    Rect tab = header.GetTabRect(0);
    Point name_tab = tab.CenterPoint() + (header.GetRectOnScreen().TopLeft() - on_screen.TopLeft());

    Click(window.GetWindow(), name_tab);
    ASSERT_TRUE(PumpUntil([&] { return list.GetSortColumn() == 0; })) << "the click sorted nothing";
    EXPECT_EQ(Names(list), (std::vector<std::string>{ "Anna Berg", "Émile Roux", "Ravi Kumar" }));
    EXPECT_FALSE(list.IsSortDescending());
    EXPECT_EQ(list.GetCursorKey(), Value(2)) << "the cursor stays with Ravi Kumar";
    EXPECT_EQ(list.GetCursor(), 2);

    // A second click quick enough to make a double click is no click: the order stays.
    int doubles = 0;
    header.Tab(0).WhenLeftDouble = Lambda([&] { doubles++; });
    Click(window.GetWindow(), name_tab);
    ASSERT_TRUE(PumpUntil([&] { return doubles == 1; })) << "the quick second click made no double click";
    EXPECT_FALSE(list.IsSortDescending());

    list.SetRefindCursorAfterSort(false);
    PumpFor(GetMultiClickTime() + 50);
    Click(window.GetWindow(), name_tab);
    ASSERT_TRUE(PumpUntil([&] { return list.IsSortDescending(); })) << "the next click did not reverse the sort";
    EXPECT_EQ(Names(list), (std::vector<std::string>{ "Ravi Kumar", "Émile Roux", "Anna Berg" }));
    EXPECT_FALSE(list.IsCursor()) << "a sort drops the cursor unless the list re-finds it";
}

} // namespace
