// The list's keys without a window: cursor keys with and without Shift, pages, Home/End,
// Ctrl+A, type-ahead, Enter and a read-only list.
#include "tests/lists/array/array_fixture.h"

#include "ctrl/input/key_codes.h"
#include "foundation/char_filter.h"
#include "tests/support/lambda_callback.h"
#include "widgets/bar/bar.h"

#include <set>

namespace {

using namespace Qor;
using namespace QorTest;

constexpr dword HOME = K_HOME, END = K_END, UP = K_UP, DOWN = K_DOWN, PGUP = K_PAGEUP, PGDN = K_PAGEDOWN;
constexpr dword CTRL = K_CTRL, SHIFT = K_SHIFT, CTRL_A = K_CTRL | K_A;
constexpr int ROWS = 20;
constexpr int ROW_CY = 10;

// Twenty rows of 10 pixels with the grid off, so row r starts at exactly r * 10 and scroll
// positions translate directly into rows. Keys go straight to ProcessKey, whose result tells
// whether the list took the key or left it to its owner. The one column shows index 1, the text
// that FillRows stores, which the type-ahead test relies on.
class ArrayKeys : public ::testing::Test {
protected:
    ArrayCtrl list;

    void SetUp() override
    {
        FillRows(list, ROWS);
        list.AddColumnForIndex(1, "Name");
        list.SetOption(ArrayCtrl::HORZ_GRID, false);
        list.SetDefaultRowHeight(ROW_CY);
        list.SetRect(0, 0, 200, 120);
    }
    // Asks row by row instead of trusting GetSelectCount, so a case also checks which rows are
    // selected.
    std::set<int> Selected()
    {
        std::set<int> s;
        for(int i = 0; i < list.GetCount(); i++)
            if(list.IsSelected(i))
                s.insert(i);
        return s;
    }
    // The rows a page key moves over.
    int PageRows()
    {
        int cy = list.GetViewSize().cy;
        // One row of the old view stays visible after a page, and a page is at least one row even
        // in a very low view: 100 pixels give (100 - 10) / 10 = 9 rows.
        return std::max(cy - ROW_CY, ROW_CY) / ROW_CY;
    }
};

TEST_F(ArrayKeys, CursorKeysMoveAndSelect)
{
    // In a multi-selection list SetCursor already selects the row and makes it the anchor, which
    // is why the Shift cases include the starting row. Traced for "Down after Shift+Down starts
    // afresh": cursor 2, Shift+Down gives 3 with rows 2 and 3 selected, Down gives 4 with row 4
    // alone.
    struct Case {
        const char* name;
        bool multi;
        int cursor; // before the keys; -1 none
        std::vector<int> disabled;
        std::vector<dword> keys;
        int expected_cursor;
        std::set<int> expected_selection;
    } cases[] = {
        { "Down", false, 2, {}, { DOWN }, 3, {} },
        { "Up", false, 2, {}, { UP }, 1, {} },
        { "Down skips a disabled row", false, 2, { 3 }, { DOWN }, 4, {} },
        { "Up skips a disabled row", false, 5, { 4, 3 }, { UP }, 2, {} },
        { "Up with no enabled row above stays", false, 1, { 0 }, { UP }, 1, {} },
        { "Down with no enabled row below stays", true, 18, { 19 }, { DOWN }, 18, { 18 } },
        { "Home", false, 7, {}, { HOME }, 0, {} },
        { "Home skips a disabled first row", false, 7, { 0 }, { HOME }, 1, {} },
        { "End", false, 7, {}, { END }, ROWS - 1, {} },
        { "Ctrl+Page Down ends like End", false, 3, {}, { CTRL | PGDN }, ROWS - 1, {} },
        { "Ctrl+Page Up begins like Home", false, 3, {}, { CTRL | PGUP }, 0, {} },
        { "Down in a multi-selection selects only the new row", true, 2, {}, { DOWN }, 3, { 3 } },
        { "Shift+Down extends from the anchor", true, 2, {}, { SHIFT | DOWN, SHIFT | DOWN }, 4, { 2, 3, 4 } },
        { "Shift+Up extends upwards", true, 5, {}, { SHIFT | UP, SHIFT | UP }, 3, { 3, 4, 5 } },
        { "Down after Shift+Down starts afresh", true, 2, {}, { SHIFT | DOWN, DOWN }, 4, { 4 } },
        { "Shift+End selects to the last row", true, 16, {}, { SHIFT | END }, ROWS - 1, { 16, 17, 18, 19 } },
        { "Shift+Home selects to the first row", true, 2, {}, { SHIFT | HOME }, 0, { 0, 1, 2 } },
        { "Ctrl+Home resets the selection to the cursor", true, 4, {}, { SHIFT | DOWN, CTRL | HOME }, 0, { 0 } },
        { "Ctrl+A does nothing in a single-selection list", false, 4, {}, { CTRL_A }, 4, {} },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.SetOption(ArrayCtrl::MULTI_SELECT, c.multi);
        // The cases share one list, so the rows disabled by an earlier case are enabled again
        // before this one places its cursor; SetCursor refuses a disabled row.
        for(int i = 0; i < ROWS; i++)
            list.SetRowEnabled(i, true);
        list.ClearSelection();
        list.CancelCursor();
        if(c.cursor >= 0) {
            ASSERT_TRUE(list.SetCursor(c.cursor));
        }
        for(int row : c.disabled)
            list.SetRowEnabled(row, false);
        // A key that cannot move the cursor still counts as taken, so the owner does not act on it
        // as well.
        for(dword key : c.keys)
            EXPECT_TRUE(list.ProcessKey(key, 1)) << std::hex << key;
        EXPECT_EQ(list.GetCursor(), c.expected_cursor);
        EXPECT_EQ(Selected(), c.expected_selection);
    }
}

TEST_F(ArrayKeys, CtrlASelectsEveryRowOfAMultiSelectionList)
{
    list.SetOption(ArrayCtrl::MULTI_SELECT);
    ASSERT_TRUE(list.SetCursor(5));
    EXPECT_TRUE(list.ProcessKey(CTRL_A, 1));
    // The outcome is that of a selection extended from the first row to the last: the anchor ends
    // at 0 and the cursor at the last row, wherever it stood before.
    EXPECT_EQ(list.GetCursor(), ROWS - 1);
    EXPECT_EQ(list.GetSelectCount(), ROWS);
    EXPECT_EQ(list.GetAnchor(), 0);
}

TEST_F(ArrayKeys, PagesMoveByTheViewAndKeepTheRowsDistanceFromTheTop)
{
    int page = PageRows();
    // The checks at the end need this: they leave just one row beyond the cursor, which is less
    // than a page only if a page has at least two rows.
    ASSERT_GE(page, 2) << "the view must hold a few rows";
    ASSERT_TRUE(list.SetCursor(2));
    // Row 2 starts 20 pixels below the top. The page keys move cursor and scroll position by the
    // same amount, so the row under the cursor stays at that height on the screen.
    int distance = list.GetLineY(2) - list.GetScrollPos();
    EXPECT_TRUE(list.ProcessKey(PGDN, 1));
    EXPECT_EQ(list.GetCursor(), 2 + page);
    EXPECT_EQ(list.GetLineY(list.GetCursor()) - list.GetScrollPos(), distance);
    EXPECT_TRUE(list.ProcessKey(PGUP, 1));
    EXPECT_EQ(list.GetCursor(), 2);

    // With less than a page of rows beyond the cursor, the page keys leave it where it is.
    ASSERT_TRUE(list.SetCursor(ROWS - 2));
    EXPECT_TRUE(list.ProcessKey(PGDN, 1));
    EXPECT_EQ(list.GetCursor(), ROWS - 2);
    ASSERT_TRUE(list.SetCursor(1));
    EXPECT_TRUE(list.ProcessKey(PGUP, 1));
    EXPECT_EQ(list.GetCursor(), 1);
}

TEST_F(ArrayKeys, WithoutACursorTheKeysScroll)
{
    // A new list has this option on; it is switched off so that the keys really meet a list
    // without a cursor.
    list.SetOption(ArrayCtrl::FOCUS_SETS_CURSOR, false);
    ASSERT_EQ(list.GetScrollPos(), 0);
    EXPECT_TRUE(list.ProcessKey(DOWN, 1));
    EXPECT_EQ(list.GetScrollPos(), ROW_CY);
    EXPECT_TRUE(list.ProcessKey(UP, 1));
    EXPECT_EQ(list.GetScrollPos(), 0);
    EXPECT_TRUE(list.ProcessKey(PGDN, 1));
    EXPECT_GT(list.GetScrollPos(), ROW_CY);
    EXPECT_EQ(list.GetCursor(), -1);
}

TEST_F(ArrayKeys, TypeAheadSearchesBelowTheCursorAndWraps)
{
    const char* names[] = { "apple", "Banana", "avocado", "cherry", "apricot" };
    // Clear removes the rows but keeps the column over index 1, so the names stored next are the
    // texts the search reads.
    list.Clear();
    for(int i = 0; i < 5; i++)
        list.Set(i, 1, names[i]);
    // The filter turns type-ahead on for the column and folds the case, so that 'b' finds
    // "Banana".
    list.GetColumn(0).SetKeyFilter(CharFilterLowerAlnum);
    // The search runs from the row after the cursor to the end, then from the top down to the
    // cursor row. From row 2, 'a' passes "cherry" and stops at "apricot", although "avocado" under
    // the cursor matches too.
    struct Case {
        int cursor;
        dword key;
        int expected;
    } cases[] = {
        { 2, 'a', 4 },  // below the cursor first
        { 4, 'a', 0 },  // wraps from the last row to the top
        { 3, 'c', 3 },  // the cursor row itself is tested last
        { -1, 'b', 1 }, // without a cursor from the top, case folded by the filter
        { 1, 'z', 1 },  // no match: consumed, nothing moves
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.key);
        list.CancelCursor();
        if(c.cursor >= 0) {
            ASSERT_TRUE(list.SetCursor(c.cursor));
        }
        EXPECT_TRUE(list.ProcessKey(c.key, 1));
        EXPECT_EQ(list.GetCursor(), c.expected);
    }
}

TEST_F(ArrayKeys, PrintableKeysWithoutAFilterPassToTheOwner)
{
    ASSERT_TRUE(list.SetCursor(0));
    // The rows' texts begin with "r", so a match exists; the key is refused because the column has
    // no key filter.
    EXPECT_FALSE(list.ProcessKey('r', 1));
    EXPECT_EQ(list.GetCursor(), 0);
}

TEST_F(ArrayKeys, EnterRunsTheEnterCallbackOnlyWithACursor)
{
    int entered = 0;
    list.WhenEnterKey = Lambda([&] { entered++; });
    EXPECT_FALSE(list.ProcessKey(13, 1)) << "no cursor: the owner gets Enter";
    EXPECT_EQ(entered, 0);
    ASSERT_TRUE(list.SetCursor(3));
    EXPECT_TRUE(list.ProcessKey(13, 1));
    EXPECT_EQ(entered, 1);
}

TEST_F(ArrayKeys, AReadOnlyListTakesNoKey)
{
    ASSERT_TRUE(list.SetCursor(3));
    list.SetEditable(false);
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for(dword key : { DOWN, UP, HOME, END, PGDN, CTRL_A, dword(K_ENTER), dword('a') })
        EXPECT_FALSE(list.ProcessKey(key, 1)) << std::hex << key;
    EXPECT_EQ(list.GetCursor(), 3);
}

TEST_F(ArrayKeys, TheRowMenusKeysGetTheRest)
{
    int ran = 0;
    // This replaces the list's own row menu. A key the list has no use for is looked up among the
    // items the procedure adds, and the matching item's action runs.
    list.WhenBar = Lambda<Bar&>([&](Bar& bar) { bar.AddItem(Lambda([&] { ran++; })).Key(K_DELETE); });
    EXPECT_TRUE(list.ProcessKey(K_DELETE, 1));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(list.ProcessKey(K_F1, 1)) << "F1 is bound to nothing";
}

} // namespace
