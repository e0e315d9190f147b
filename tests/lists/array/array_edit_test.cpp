// Editing the cursor row without a window: starting an edit, accepting (validation, the
// owner's consent, commit), reverting, and the new-row discipline of the row commands.
#include "lists/array/array_ctrl.h"

#include "tests/lists/array/array_fixture.h"
#include "tests/support/lambda_callback.h"

#include "foundation/values/value_array.h"

#include <algorithm>

namespace {

using namespace Qor;
using namespace QorTest;

// An editor whose value the test types into; it can refuse its value.
class TestEditor : public Ctrl {
public:
    Value value;
    // Makes Validate fail, as for input the editor cannot take; the value itself is left alone.
    bool refuse = false;
    int cancels = 0;

    // Leaves the modified flag alone. Only Type sets it, which keeps a value loaded by the list
    // apart from one typed by a user.
    void SetValue(const Value& v) override { value = v; }
    Value GetValue() const override { return value; }
    bool Validate() override { return !refuse; }
    // Only counts. Neither the value nor the modified flag is reset here, so a test that finds
    // both back in order after a cancel has shown that the list reloaded the editor.
    void CancelInput() override { cancels++; }
    // What a user's typing does: a new value, marked as modified.
    void Type(const Value& v)
    {
        value = v;
        // Without the flag the list takes the editor as untouched and stores nothing from it on
        // acceptance.
        SetModified();
    }
};

// Rows "r<i>" at index 0, i * 10 at index 1; an editor on each of the two columns.
class ArrayEdit : public ::testing::Test {
protected:
    ArrayCtrl list;
    TestEditor name, number;
    Events events;
    bool refuse = false;

    void SetUp() override
    {
        list.SetRect(0, 0, 300, 200);
        list.AddColumn("Name").SetEditor(name);
        list.AddColumn("Number").SetEditor(number);
        for(int i = 0; i < 5; i++) {
            list.Set(i, 0, String("r") + IntToText(i));
            list.Set(i, 1, i * 10);
        }
        // Hooked up after the rows are filled, so the filling is not journaled. WhenKillCursor,
        // WhenEnterRow, WhenSel and WhenSelection are left unset, so journals here are shorter
        // than those of NotificationLog for the same move.
        list.WhenArrayAction = Lambda([this] { Note("ArrayAction"); });
        list.WhenAcceptEdit = Lambda([this] { Note("AcceptEdit"); });
        list.WhenUpdateRow = Lambda([this] { Note("UpdateRow"); });
        list.WhenStartEdit = Lambda([this] { Note("StartEdit"); });
        list.WhenCursor = Lambda([this] { Note("Cursor"); });
        list.WhenAcceptRow = BoolLambda([this] {
            Note("AcceptRow");
            return !refuse;
        });
    }
    // Reads the cursor at the moment of the callback, so the number tells whether a notification
    // came before or after the cursor moved.
    void Note(const char* what) { events.push_back(std::string(what) + " " + std::to_string(list.GetCursor())); }
    // The names of the stored rows, in order.
    std::vector<std::string> Names()
    {
        std::vector<std::string> n;
        // The pointer from Begin belongs to a temporary String; push_back copies the text into a
        // std::string within the same expression, before that temporary ends.
        for(int i = 0; i < list.GetCount(); i++)
            n.push_back(list.GetStoredValue(i, 0).ToString().Begin());
        return n;
    }
    // Leaves the row under edit with an empty journal, so the events of a test begin with what it
    // does next. A failed ASSERT returns from this helper only; the calling test runs on.
    void Edit(int row)
    {
        ASSERT_TRUE(list.SetCursor(row));
        ASSERT_TRUE(list.StartEdit(0));
        events.clear();
    }
};

using Rows = std::vector<std::string>;

TEST_F(ArrayEdit, AnEditNeedsEditorsACursorAndAnEditableList)
{
    EXPECT_FALSE(list.StartEdit(0)) << "no cursor";
    ASSERT_TRUE(list.SetCursor(2));
    list.SetEditable(false);
    EXPECT_FALSE(list.StartEdit(0));
    EXPECT_FALSE(list.IsEditing());
    list.SetEditable(true);
    ArrayCtrl plain;
    plain.AddColumn();
    plain.Set(0, 0, 1);
    ASSERT_TRUE(plain.SetCursor(0));
    EXPECT_FALSE(plain.StartEdit(0)) << "no editors";
    EXPECT_FALSE(plain.IsEditing());

    EXPECT_FALSE(name.IsVisible()) << "an editor waits hidden in the list";
    EXPECT_EQ(name.GetParent(), &list);
    events.clear();
    // The argument names column 1, yet the editors of both columns open below: the whole row is
    // under edit, not one cell.
    ASSERT_TRUE(list.StartEdit(1));
    EXPECT_TRUE(list.IsEditing());
    EXPECT_EQ(events, (Events{ "StartEdit 2" }));
    for(int c = 0; c < 2; c++) {
        TestEditor& e = c ? number : name;
        EXPECT_TRUE(e.IsVisible());
        EXPECT_EQ(e.GetRectInParent(), list.GetCellContentRect(2, c)) << "the editor covers its cell";
    }
    EXPECT_EQ(name.GetValue(), Value("r2")) << "loaded when the cursor came";
    list.EndEdit();
    EXPECT_FALSE(list.IsEditing());
    EXPECT_FALSE(name.IsVisible());
}

TEST_F(ArrayEdit, AcceptingStoresWhatWasTypedThenClosesTheEdit)
{
    Edit(1);
    name.Type("renamed");
    EXPECT_EQ(list.GetStoredValue(1, 0), Value("r1")) << "nothing is stored while editing";
    ASSERT_TRUE(list.AcceptRow());
    // The owner's consent comes first, while it can still refuse. ArrayAction is there because a
    // stored value changed; AcceptEdit and UpdateRow close the sequence whether or not one did, as
    // row 3 shows below.
    EXPECT_EQ(events, (Events{ "AcceptRow 1", "ArrayAction 1", "AcceptEdit 1", "UpdateRow 1" }));
    EXPECT_EQ(list.GetStoredValue(1, 0), Value("renamed"));
    EXPECT_EQ(list.GetStoredValue(1, 1), Value(10)) << "an editor without modifications stores nothing";
    EXPECT_FALSE(list.IsEditing());
    EXPECT_FALSE(name.IsVisible());
    EXPECT_FALSE(name.HasModifications());

    // Committing the value the row already holds changes nothing: no row action.
    Edit(3);
    name.Type("r3");
    ASSERT_TRUE(list.AcceptRow());
    EXPECT_EQ(events, (Events{ "AcceptRow 3", "AcceptEdit 3", "UpdateRow 3" }));
}

TEST_F(ArrayEdit, AColumnOfSeveralIndexesStoresTheElementsOfItsArray)
{
    ArrayCtrl pair;
    TestEditor both;
    for(int i = 0; i < 3; i++)
        pair.AddIndex();
    // One column over the indexes 1 and 2. Its editor holds an array whose element 0 goes to index
    // 1 and element 1 to index 2. Index 0 belongs to no column, so "key" has to survive the
    // commit.
    pair.AddColumnForIndex(1).AddIndex(2).SetEditor(both);
    pair.Set(0, 0, "key");
    ASSERT_TRUE(pair.SetCursor(0));
    ASSERT_TRUE(pair.StartEdit(0));
    both.Type(ValueArray(Vector<Value>{ Value("a"), Value(7) }));
    ASSERT_TRUE(pair.AcceptRow());
    EXPECT_EQ(pair.GetStoredValue(0, 0), Value("key"));
    EXPECT_EQ(pair.GetStoredValue(0, 1), Value("a"));
    EXPECT_EQ(pair.GetStoredValue(0, 2), Value(7));
}

TEST_F(ArrayEdit, ARefusedRowStaysUnderEditWithTheCursor)
{
    // Either side can refuse alone: the owner through WhenAcceptRow, an editor through Validate.
    struct Case {
        const char* who;
        bool owner;
        bool editor;
    } cases[] = { { "the owner", true, false }, { "an editor", false, true } };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.who);
        Edit(2);
        // Read afresh because the cases build on each other: the first one ends by storing "the
        // owner" in row 2, which is then the old value of the second.
        String before = list.GetStoredValue(2, 0).ToString();
        name.Type(c.who);
        refuse = c.owner;
        // The refusal comes from the editor that was not typed into. One refusing editor holds
        // back the whole row, so the text in the other is not stored either.
        number.refuse = c.editor;
        // Moving, clearing, validating and accepting all pass through the same acceptance of the
        // row, so each must fail and leave cursor, edit and typed text as they were.
        EXPECT_FALSE(list.SetCursor(4));
        EXPECT_FALSE(list.ClearCursor());
        EXPECT_FALSE(list.Validate());
        EXPECT_FALSE(list.AcceptEdit());
        EXPECT_EQ(list.GetCursor(), 2);
        EXPECT_TRUE(list.IsEditing());
        EXPECT_EQ(name.GetValue(), Value(c.who)) << "the typed value is kept";
        EXPECT_EQ(list.GetStoredValue(2, 0), Value(before));
        refuse = number.refuse = false;
        // More than a check: once nobody refuses, Validate accepts the row, which stores the typed
        // text and closes the edit.
        EXPECT_TRUE(list.Validate());
        EXPECT_EQ(list.GetStoredValue(2, 0), Value(c.who));
        EXPECT_FALSE(list.IsEditing());
    }
}

TEST_F(ArrayEdit, ValidateAsksTheOwnerEvenWithoutEditors)
{
    ArrayCtrl plain;
    NotificationLog log;
    FillRows(plain, 3);
    log.Attach(plain);
    EXPECT_TRUE(plain.Validate()) << "no cursor: nothing to accept";
    ASSERT_TRUE(plain.SetCursor(1));
    log.refuse = true;
    // No column has an editor and nothing was typed, so the answer is that of WhenAcceptRow alone.
    EXPECT_FALSE(plain.Validate());
    log.refuse = false;
    EXPECT_TRUE(plain.Validate());
}

TEST_F(ArrayEdit, RevertingDiscardsTheEdit)
{
    Edit(1);
    name.Type("discarded");
    // Reaches both editors, the untouched one included, and keeps the cursor on its row, where
    // CancelCursor would take it away.
    list.CancelInput();
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(name.cancels, 1);
    EXPECT_EQ(number.cancels, 1);
    EXPECT_EQ(list.GetStoredValue(1, 0), Value("r1"));
    EXPECT_EQ(list.GetCursor(), 1);
    // ArrayAction comes alone: discarding asks for no consent, and neither AcceptEdit nor
    // UpdateRow follows.
    EXPECT_EQ(events, (Events{ "ArrayAction 1" }));
    // The editors hold the row again, so neither reading the row nor moving it brings the
    // discarded text back.
    EXPECT_EQ(list.Get(1, 0), Value("r1"));
    EXPECT_FALSE(name.HasModifications());
    list.DoMoveUp();
    EXPECT_EQ(Names(), (Rows{ "r1", "r0", "r2", "r3", "r4" }));
}

TEST_F(ArrayEdit, ANewRowGoesAgainWhenItsEditIsCancelledAndADuplicateStays)
{
    ASSERT_TRUE(list.SetCursor(1));
    // The new row takes number 1 and pushes r1 down to 2, so the cursor keeps its number but
    // stands on another row.
    list.DoInsertBefore();
    EXPECT_TRUE(list.IsEditing());
    EXPECT_TRUE(list.IsInserting());
    EXPECT_EQ(list.GetCursor(), 1);
    EXPECT_EQ(list.GetCount(), 6);
    // While IsInserting holds, cancelling takes the new row out again: 6 rows become 5 and r1 is
    // back at 1.
    list.CancelCursor();
    EXPECT_EQ(Names(), (Rows{ "r0", "r1", "r2", "r3", "r4" }));
    EXPECT_EQ(list.GetCursor(), -1);
    EXPECT_FALSE(list.IsEditing());

    ASSERT_TRUE(list.SetCursor(1));
    list.DoDuplicate();
    EXPECT_EQ(list.GetCursor(), 2) << "the copy comes below its row";
    EXPECT_TRUE(list.IsEditing());
    // This flag is what separates the two commands. The copy is under edit like a new row but does
    // not count as one being inserted, so the cancel below drops the edit and leaves the copy.
    EXPECT_FALSE(list.IsInserting());
    list.CancelCursor();
    EXPECT_EQ(Names(), (Rows{ "r0", "r1", "r1", "r2", "r3", "r4" }));
}

TEST_F(ArrayEdit, AnInsertBesideARefusedRowIsUndone)
{
    Edit(2);
    name.Type("pending");
    refuse = true;
    // The new row can be entered only once row 2 is accepted. The owner refuses, so the insertion
    // must leave no trace: the count stays 5, and cursor and editor are on row 2 although a row
    // placed before it would have pushed it to 3.
    list.DoInsertBefore();
    EXPECT_EQ(list.GetCursor(), 2);
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_FALSE(list.IsInserting());
    EXPECT_TRUE(list.IsEditing());
    EXPECT_EQ(name.GetRectInParent(), list.GetCellContentRect(2, 0)) << "the editor stays on its row";
    // Esc now cancels the user's own edit: the row stays.
    list.CancelCursor();
    EXPECT_EQ(Names(), (Rows{ "r0", "r1", "r2", "r3", "r4" }));
    refuse = false;
    // Refused at the row after it: the cursor row keeps its number.
    Edit(1);
    refuse = true;
    list.DoInsertAfter();
    EXPECT_EQ(list.GetCursor(), 1);
    EXPECT_EQ(Names(), (Rows{ "r0", "r1", "r2", "r3", "r4" }));
}

TEST_F(ArrayEdit, RemovingARowAboveKeepsTheEditOnItsRow)
{
    list.NoAskRemove();
    Edit(3);
    name.Type("edited");
    // The edited row 3 becomes row 2. Cursor and editor have to follow it, or the later commit
    // would store the text in the row that moved into place 3.
    list.Remove(1);
    EXPECT_EQ(list.GetCursor(), 2);
    EXPECT_EQ(events, (Events{})) << "the cursor shifts with its row: nothing is accepted yet";
    EXPECT_TRUE(list.IsEditing());
    EXPECT_EQ(name.GetRectInParent(), list.GetCellContentRect(2, 0));
    ASSERT_TRUE(list.AcceptRow());
    EXPECT_EQ(Names(), (Rows{ "r0", "r2", "edited", "r4" }));

    // The cursor on the last row: the edit does not go past the end.
    Edit(3);
    name.Type("last");
    // Four rows are left and the edited one is row 3, the last. After the removal the highest row
    // is 2, so a cursor that kept its number would point past the end.
    list.Remove(0);
    EXPECT_EQ(list.GetCursor(), 2);
    ASSERT_TRUE(list.AcceptRow());
    EXPECT_EQ(Names(), (Rows{ "r2", "edited", "last" }));
    // A row below the cursor leaves it where it is.
    ASSERT_TRUE(list.SetCursor(0));
    list.Remove(2);
    EXPECT_EQ(list.GetCursor(), 0);
    EXPECT_EQ(Names(), (Rows{ "r2", "edited" }));
}

TEST_F(ArrayEdit, DeletingANewRowUnderEditRemovesOnlyThatRow)
{
    list.NoAskRemove();
    ASSERT_TRUE(list.SetCursor(2));
    list.DoInsertBefore();
    ASSERT_TRUE(list.IsInserting());
    ASSERT_EQ(list.GetCount(), 6);
    // The row must go once, not once for the cancelled insertion and once more for the delete
    // command. A second removal would take r2, which has moved into its place, and leave four
    // rows.
    EXPECT_TRUE(list.DoRemove());
    EXPECT_EQ(Names(), (Rows{ "r0", "r1", "r2", "r3", "r4" }));
    EXPECT_EQ(list.GetCursor(), 2) << "on the row that took the removed one's place";
    EXPECT_FALSE(list.IsEditing());
}

TEST_F(ArrayEdit, AnAcceptedNewLastRowLeavesTheCursorOnTheAppendLine)
{
    list.Appending().AppendLine();
    list.DoAppend();
    ASSERT_TRUE(list.IsInserting());
    EXPECT_EQ(list.GetCursor(), 5);
    name.Type("r5");
    EXPECT_TRUE(list.AcceptEdit());
    // Three things meet here: the row is new, it is the last one and the list has an append line.
    // The checks below take them apart: an old last row keeps the cursor, and so does a new one
    // after NoMoveToAppendLine.
    EXPECT_EQ(list.GetCursor(), -1);
    EXPECT_EQ(list.GetStoredValue(5, 0), Value("r5"));
    // An edited old last row keeps its cursor.
    Edit(5);
    name.Type("again");
    EXPECT_TRUE(list.AcceptEdit());
    EXPECT_EQ(list.GetCursor(), 5);
    // So does a new last row when the list stays on it.
    list.NoMoveToAppendLine();
    list.DoAppend();
    // Accepted without anything typed: an empty new row stays in the list and keeps the cursor on
    // 6.
    EXPECT_TRUE(list.AcceptEdit());
    EXPECT_EQ(list.GetCursor(), 6);
}

TEST_F(ArrayEdit, NewRowsGoWhereTheirCommandPutsThem)
{
    // A cursor_before of -1 stands for no cursor, and row is where the new row must end up among
    // five old ones, numbered 0 to 4. Without a cursor both insert commands act like an append and
    // give row 5.
    struct Case {
        const char* command;
        void (ArrayCtrl::*run)();
        int cursor_before;
        int row;
    } cases[] = {
        { "append", &ArrayCtrl::DoAppend, 1, 5 },
        { "before", &ArrayCtrl::DoInsertBefore, 1, 1 },
        { "after", &ArrayCtrl::DoInsertAfter, 1, 2 },
        { "before, no cursor", &ArrayCtrl::DoInsertBefore, -1, 5 },
        { "after, no cursor", &ArrayCtrl::DoInsertAfter, -1, 5 },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.command);
        if(c.cursor_before >= 0)
            ASSERT_TRUE(list.SetCursor(c.cursor_before));
        else
            ASSERT_TRUE(list.ClearCursor());
        events.clear();
        (list.*c.run)();
        EXPECT_EQ(list.GetCount(), 6);
        EXPECT_EQ(list.GetCursor(), c.row);
        EXPECT_TRUE(list.GetStoredValue(c.row, 0).IsNull());
        EXPECT_EQ(events.back(), "ArrayAction " + std::to_string(c.row));
        // Takes the new row out again, so that the next case finds five rows. The ASSERT after it
        // stops the test if that fails, since the expected positions would no longer fit.
        list.CancelCursor();
        ASSERT_EQ(list.GetCount(), 5);
        // A read-only list takes none of them.
        list.SetEditable(false);
        (list.*c.run)();
        EXPECT_EQ(list.GetCount(), 5);
        list.SetEditable(true);
    }
}

TEST_F(ArrayEdit, WithoutEditorsANewRowIsAnOrdinaryRow)
{
    ArrayCtrl plain;
    FillRows(plain, 2);
    plain.DoAppend();
    EXPECT_EQ(plain.GetCount(), 3);
    EXPECT_EQ(plain.GetCursor(), 2);
    // No edit opens, so the row never counts as being inserted, and the cancel below has nothing
    // to undo.
    EXPECT_FALSE(plain.IsInserting());
    plain.CancelCursor();
    EXPECT_EQ(plain.GetCount(), 3) << "nothing takes it away again";
}

TEST_F(ArrayEdit, DuplicatesGoBelowOrToTheEndAndNeedAnAcceptedRow)
{
    ASSERT_TRUE(list.SetCursor(1));
    list.Appending();
    list.DoDuplicate();
    // Without Appending the copy of row 1 would come right below it, at 2.
    EXPECT_EQ(list.GetCursor(), 5) << "appending lists copy to the end";
    EXPECT_EQ(list.Get(5, 1), Value(10));
    list.EndEdit();
    ASSERT_TRUE(list.SetCursor(2));
    // No edit was started on row 2 and nothing was typed. The refusing editor is enough to stop
    // the command before it copies.
    number.refuse = true;
    list.DoDuplicate();
    EXPECT_EQ(list.GetCount(), 6) << "a row that is not accepted is not copied";
    EXPECT_EQ(list.GetCursor(), 2);
}

TEST_F(ArrayEdit, DeletingMovesTheCursorToTheNextRowOrTheNewLast)
{
    list.NoAskRemove();
    ASSERT_TRUE(list.SetCursor(4));
    EXPECT_TRUE(list.DoRemove());
    EXPECT_EQ(list.GetCursor(), 3);
    ASSERT_TRUE(list.SetCursor(1));
    EXPECT_TRUE(list.DoRemove());
    // The number stays 1 but the row is now r2, which moved up. Only removing the last row makes
    // the cursor step back, as from 4 to 3 above.
    EXPECT_EQ(list.GetCursor(), 1);
    EXPECT_EQ(Names(), (Rows{ "r0", "r2", "r3" }));
    // Each pass needs the cursor that the removal before it left on a remaining row; the last
    // removal leaves none.
    while(list.GetCount() > 0)
        EXPECT_TRUE(list.DoRemove());
    EXPECT_EQ(list.GetCursor(), -1);
    EXPECT_FALSE(list.DoRemove()) << "no cursor, nothing to delete";
}

// Deleting the cursor row discards its edit on the way: one command, one notification.
struct DeleteCase {
    // Also serves as the suffix of the generated test's name, so it must be unique and made of
    // letters and digits, without spaces.
    const char* what;
    bool multi_select;
    // Runs with the cursor on row 1 and before the journal is cleared, so its own notifications
    // are not counted. Being a plain function pointer, it takes only lambdas without captures.
    void (*prepare)(ArrayCtrl& list, TestEditor& name);
};

// Found by GoogleTest through the namespace of DeleteCase. Without it a failure would print the
// raw bytes of the struct.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.what; }

class ArrayDelete : public ArrayEdit, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ArrayDelete, TellsTheOwnerOnce)
{
    list.NoAskRemove().MultiSelect(GetParam().multi_select);
    ASSERT_TRUE(list.SetCursor(1));
    GetParam().prepare(list, name);
    events.clear();
    EXPECT_TRUE(list.DoRemove());
    // Matched by prefix because each entry ends in the cursor's number. Cancelling an edit by
    // itself already brings an ArrayAction, so a delete that simply cancelled and then removed
    // would count two.
    auto actions =
        std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("ArrayAction"); });
    EXPECT_EQ(actions, 1) << testing::PrintToString(events);
    // In the multi-selection case rows 1 and 3 both go, and the cursor is still on 1 when the
    // owner is told: the place is taken by the old row 2.
    EXPECT_EQ(events.back(), "ArrayAction 1");
}

const DeleteCase DELETE_CASES[] = {
    { "Plain", false, [](ArrayCtrl&, TestEditor&) {} },
    { "UnderEdit", false,
      [](ArrayCtrl& list, TestEditor& name) {
          list.StartEdit(0);
          name.Type("discarded");
      } },
    { "NewRowUnderEdit", false, [](ArrayCtrl& list, TestEditor&) { list.DoInsertBefore(); } },
    { "SelectedWithTheEditedCursorRow", true,
      [](ArrayCtrl& list, TestEditor& name) {
          list.StartEdit(0);
          name.Type("discarded");
          // In a multi-selection list SetCursor has already selected row 1, so this makes two rows
          // to delete.
          list.SelectRow(3);
      } },
};

INSTANTIATE_TEST_SUITE_P(Cases, ArrayDelete, ::testing::ValuesIn(DELETE_CASES),
                         [](const testing::TestParamInfo<DeleteCase>& info) { return info.param.what; });

TEST_F(ArrayEdit, DeletingInAMultiSelectionListTakesTheSelectedRows)
{
    list.NoAskRemove().MultiSelect();
    ASSERT_TRUE(list.SetCursor(0));
    // Arriving at row 0 selected it. It is deselected so that the cursor row is not among those to
    // be deleted.
    list.SelectRow(0, false);
    list.SelectRow(1);
    list.SelectRow(3);
    events.clear();
    EXPECT_TRUE(list.DoRemove());
    EXPECT_EQ(Names(), (Rows{ "r0", "r2", "r4" }));
    EXPECT_EQ(list.GetCursor(), 0) << "the cursor row was not selected";
    list.ClearSelection();
    events.clear();
    EXPECT_TRUE(list.DoRemove()) << "nothing selected: nothing goes, yet the command ran";
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(events, (Events{ "ArrayAction 0" }));
}

TEST_F(ArrayEdit, MovingSwapsValuesAndTheCursorFollows)
{
    list.SelectRow(1); // selection flags stay with the positions
    ASSERT_TRUE(list.SetCursor(1));
    list.DoMoveDown();
    EXPECT_EQ(Names(), (Rows{ "r0", "r2", "r1", "r3", "r4" }));
    EXPECT_EQ(list.GetCursor(), 2);
    // The values of r1 are now in row 2, but the flag remains on row 1, which holds r2.
    EXPECT_TRUE(list.IsSelected(1));
    list.DoMoveUp();
    // From row 2 the first move brings r1 back to 1 and the second to the top, so the next one has
    // nowhere to go.
    list.DoMoveUp();
    EXPECT_EQ(Names(), (Rows{ "r1", "r0", "r2", "r3", "r4" }));
    events.clear();
    list.DoMoveUp();
    EXPECT_EQ(events, (Events{})) << "the first row goes no higher";
    ASSERT_TRUE(list.SetCursor(4));
    events.clear();
    list.DoMoveDown();
    EXPECT_EQ(events, (Events{}));
    EXPECT_EQ(list.GetCursor(), 4);
}

} // namespace
