// The array list and the column list colour their highlighted rows by one rule: rows in the
// same state take the same ink and paper in both, without the focus (the grey) as with it.
#include "lists/array/array_ctrl.h"
#include "lists/columnlist/column_list.h"

#include "draw/look/sys_colors.h"
#include "tests/lists/array/array_fixture.h"
#include "tests/lists/columnlist/column_list_fixture.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

using namespace Qor;
using namespace QorTest;

struct Colors {
    Color ink, paper;
};

// The value and the style are fetched only because the call returns them. The focus is an
// argument, so no window is needed for either state.
Colors ArrayRow(ArrayCtrl& list, int row, bool focus)
{
    Value v;
    Colors c;
    dword style;
    list.GetCellPaintInfo(row, 0, focus, v, c.ink, c.paper, style);
    return c;
}

// GetItemStyle takes no focus argument, so this gives the colours for the state the list is in,
// which here is without the focus.
Colors ColumnRow(const ColumnList& list, int row)
{
    Colors c;
    dword style;
    list.GetItemStyle(row, c.ink, c.paper, style);
    return c;
}

TEST(RowColors, BothListsColourARowInTheSameStateAlike)
{
    const Colors plain{ SysColorText(), SysColorPaper() };
    const Colors grey{ SysColorText(), MixColors(SysColorDisabled(), SysColorPaper(), 128) };
    const Colors lit{ SysColorHighlightText(), SysColorHighlight() };
    ASSERT_NE(grey.paper, plain.paper) << "the grey must differ from the paper for the test to tell them apart";
    struct Case {
        const char* what;
        bool multi;
        int cursor;
        // A row selected apart from the cursor, or -1 to leave the selection alone.
        int selected;
        int row;
        Colors unfocused;
    } cases[] = {
        { "a row without cursor or selection", false, 1, -1, 3, plain },
        { "the cursor row of a single-selection list", false, 1, -1, 1, grey },
        { "a selected row of a multi-selection list", true, 1, 3, 3, grey },
        { "a row beside the selection", true, 1, 3, 2, plain },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrayCtrl array;
        array.AddColumn("a");
        FillRows(array, 5);
        array.MultiSelect(c.multi);
        array.SetCursor(c.cursor, false);
        ColumnList column;
        FillItems(column, 5);
        column.MultiSelect(c.multi);
        column.SetCursor(c.cursor);
        if(c.selected >= 0) {
            // Clearing first leaves just the one row selected, whatever SetCursor may have
            // selected, so the row beside it must come out plain.
            array.ClearSelection();
            array.SelectRow(c.selected);
            column.ClearSelection();
            column.SelectOne(c.selected, true);
        }
        Colors a = ArrayRow(array, c.row, false);
        Colors l = ColumnRow(column, c.row);
        // Both lists are compared with the expected colours, not just with each other, so a
        // mistake they share would show too.
        EXPECT_EQ(a.ink, c.unfocused.ink);
        EXPECT_EQ(a.paper, c.unfocused.paper);
        EXPECT_EQ(l.ink, c.unfocused.ink);
        EXPECT_EQ(l.paper, c.unfocused.paper);
        // The array list takes the focus as a parameter: a highlighted row lights up.
        bool highlighted = c.unfocused.paper == grey.paper;
        Colors f = ArrayRow(array, c.row, true);
        // A highlighted row is told by its grey paper alone, which is why grey and plain paper
        // must differ. The column list has no such focus parameter and is compared only without
        // the focus.
        EXPECT_EQ(f.ink, highlighted ? lit.ink : plain.ink);
        EXPECT_EQ(f.paper, highlighted ? lit.paper : plain.paper);
    }
}

} // namespace
