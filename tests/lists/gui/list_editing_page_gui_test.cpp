// The editable table and the selection of docs/lists.md on a real X server, worked with XTest
// keys and clicks as a user works them: Insert makes a row of the index defaults and the
// generator's id, typed dates and amounts go through the columns' converters, a drop list
// picks a category, and the total follows every change the user makes, as the page's table of
// notifications says, while the program's own changes notify nothing. Shift+Down selects rows
// that the selection calls read.
#include "lists/array/array_column.h"
#include "lists/droplist/drop_list.h"

#include "ctrl/topwindow/top_window.h"
#include "draw/font/font_metrics.h"
#include "foundation/callback_action.h"
#include "foundation/values/clock.h"
#include "foundation/values/convert.h"
#include "foundation/values/date_text.h"
#include "foundation/values/format.h"
#include "widgets/button/button.h"
#include "widgets/edit/edit_field.h"
#include "widgets/static/static_text.h"

#include "tests/support/lambda_callback.h"
#include "tests/support/page_example.h"
#include "tests/support/printers.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/xtest_input.h"
#include "tests/widgets/gui/desktop_fonts.h"
#include "tests/widgets/gui/label_text_shown.h"

#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// clang-format off
QOR_PAGE_EXAMPLE(expenses_example,
struct Expenses : TopWindow {
    enum { ID, DATE, CATEGORY, AMOUNT, NOTE }; // the list's value indexes

    struct NextId : ValueGenerator {
        int last = 0;
        Value Get() override { return ++last; }
    };

    ArrayCtrl list;
    EditField date, amount, note; // the editors of the cursor row's cells
    DropList category;
    ConvertDate date_convert;
    ConvertDouble amount_convert{ -1e9, 1e9, false, false, "%.2f" };
    NextId ids;
    Label total_text;
    Button add, remove; // do what Insert and Delete do
    double total = 0;

    void SumUp()
    {
        total = 0;
        for(int row = 0; row < list.GetCount(); row++) {
            Value v = list.Get(row, AMOUNT);
            if(!v.IsNull()) // a new row's amount is Null until typed
                total += v.ToDouble();
        }
        total_text.SetText(Format("Total: %.2f", total).Begin());
    }

    void RemoveRow() { list.DoRemove(); } // false when there was no cursor row

    // Before saving or printing: the row being typed is accepted first, so that it is not
    // missed. An editor that refuses its text shows why and keeps the row under edit.
    bool AcceptTyping() { return !list.IsEditing() || list.AcceptRow(); }

    Expenses()
    {
        list.AddIndex().SetGenerator(ids);         // ID: 1, 2, 3 ... for each new row
        list.AddIndex().SetDefault(CurrentDate()); // DATE: a new row is dated today
        list.AddIndex().SetDefault("food");        // CATEGORY
        list.AddIndex();                           // AMOUNT: Null
        list.AddIndex();                           // NOTE
        list.AddColumnForIndex(DATE, "Date", 2).SetConvert(date_convert).SetEditor(date);
        list.AddColumnForIndex(CATEGORY, "Category", 2).SetConvert(category).SetEditor(category);
        list.AddColumnForIndex(AMOUNT, "Amount", 2).SetConvert(amount_convert).SetEditor(amount);
        list.AddColumnForIndex(NOTE, "Note", 4).SetEditor(note);
        date.SetConvert(date_convert);     // the field shows and reads dates
        amount.SetConvert(amount_convert); // and this one numbers
        category.Add("food", "Food").Add("travel", "Travel").Add("rent", "Rent");
        list.Appending().Removing().NoAskRemove(); // Insert appends a row, Delete removes one
        list.WhenArrayAction = MakeCallback(this, &Expenses::SumUp);
        add.SetLabel("Add");
        add.SetAction(MakeCallback(&list, &ArrayCtrl::DoAppend));
        remove.SetLabel("Delete");
        remove.SetAction(MakeCallback(this, &Expenses::RemoveRow));
        // The total is one line of the desktop's font, whatever its size, and a pixel above
        // and below it; the list ends above it and above the buttons.
        int line = GetStandardFontSize().cy + 2;
        list.StretchHorizontal(0, 0).StretchVertical(0, std::max(28, line + 8));
        total_text.PlaceLeft(8, 200).PlaceBottom(4, line);
        add.PlaceRight(96, 80).PlaceBottom(2, 24);
        remove.PlaceRight(8, 80).PlaceBottom(2, 24);
        AppendChild(list);
        AppendChild(total_text);
        AppendChild(add);
        AppendChild(remove);
        SetRect(0, 0, 480, 300);
        SumUp();
    }
};
)
// clang-format on

using Names = std::vector<std::string>;

// The expenses window on the private display, its notifications written down in order.
class ListEditingPageGuiTest : public PrivateDisplayTest {
protected:
    String date_format = GetDateFormat();
    String date_scan = GetDateScan();
    std::unique_ptr<Expenses> w;
    Names heard;

    void SetUp() override
    {
        PrivateDisplayTest::SetUp();
        SetDateFormat("%1:4d-%2:02d-%3:02d");
        SetDateScan("ymd");
        w = std::make_unique<Expenses>();
        ArrayCtrl& list = w->list;
        Callback sum_up = list.WhenArrayAction;
        list.WhenArrayAction = Lambda([this, sum_up] {
            heard.push_back("ArrayAction");
            sum_up();
        });
        list.WhenAcceptEdit = Lambda([this] { heard.push_back("AcceptEdit"); });
        list.WhenUpdateRow = Lambda([this] { heard.push_back("UpdateRow"); });
        list.WhenStartEdit = Lambda([this] { heard.push_back("StartEdit"); });
    }
    void TearDown() override
    {
        w.reset();
        SetDateFormat(date_format.Begin());
        SetDateScan(date_scan.Begin());
        PrivateDisplayTest::TearDown();
    }

    // What was heard since the last call.
    Names Heard()
    {
        Names h;
        h.swap(heard);
        return h;
    }
    // Tab from editor to editor until c has the focus; false when it never gets it.
    bool TabTo(const Ctrl& c)
    {
        for(int i = 0; i < 4 && !c.HasFocus(); i++) {
            TypeKey(XK_Tab);
            PumpUntil([&] { return c.HasFocus(); }, 500);
        }
        return c.HasFocus();
    }
    // Tabs to an edit field, which selects its whole text, and types over it.
    bool TypeInto(EditField& field, const char* text)
    {
        if(!TabTo(field))
            return false;
        TypeText(text);
        return PumpUntil([&] { return field.GetText() == WString(text); });
    }
};

TEST_F(ListEditingPageGuiTest, TheTotalFollowsEveryChangeTheUserMakes)
{
    ASSERT_TRUE(HasXTest());
    EXPECT_TRUE(PageShowsCode("lists.md", expenses_example));
    EXPECT_EQ(w->total_text.GetText(), String("Total: 0.00"));

    OpenInput window(*w, Rect(Point(40, 40), Size(480, 300)));
    ASSERT_TRUE(window.IsOpen());
    ASSERT_TRUE(w->list.SetFocus());
    ASSERT_TRUE(PumpUntil([&] { return w->list.HasFocus(); }));

    // Insert: a row of the defaults and a new id, opened for editing in the first column.
    TypeKey(XK_Insert);
    ASSERT_TRUE(PumpUntil([&] { return w->list.IsEditing() && w->date.HasFocus(); })) << "Insert opened no new row";
    EXPECT_EQ(Heard(), (Names{ "StartEdit", "ArrayAction" }));
    ASSERT_EQ(w->list.GetCount(), 1);
    EXPECT_EQ(w->list.Get(0, Expenses::ID), Value(1));
    EXPECT_EQ(w->list.Get(0, Expenses::DATE), Value(CurrentDate()));
    EXPECT_EQ(w->list.Get(0, Expenses::CATEGORY), Value("food"));
    EXPECT_TRUE(w->list.Get(0, Expenses::AMOUNT).IsNull());
    EXPECT_EQ(w->total, 0.0);

    // A date and an amount typed through their converters; Enter accepts the row.
    TypeText("2026-03-05");
    ASSERT_TRUE(PumpUntil([&] { return w->date.GetText() == WString("2026-03-05"); }));
    ASSERT_TRUE(TypeInto(w->amount, "12.5"));
    TypeKey(XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return !w->list.IsEditing(); })) << "Enter accepted nothing";
    EXPECT_EQ(Heard(), (Names{ "ArrayAction", "AcceptEdit", "UpdateRow" }));
    EXPECT_EQ(w->list.Get(0, Expenses::DATE), Value(Date(2026, 3, 5)));
    EXPECT_EQ(w->list.Get(0, Expenses::AMOUNT), Value(12.5));
    EXPECT_EQ(w->list.GetConvertedValue(0, 0), Value("2026-03-05"));
    EXPECT_EQ(w->list.GetConvertedValue(0, 2), Value("12.50"));
    EXPECT_EQ(w->total_text.GetText(), String("Total: 12.50"));

    // A second row: the drop list steps to the next category.
    TypeKey(XK_Insert);
    ASSERT_TRUE(PumpUntil([&] { return w->list.IsEditing() && w->list.GetCursor() == 1; }));
    EXPECT_EQ(w->list.Get(1, Expenses::ID), Value(2));
    ASSERT_TRUE(TabTo(w->category));
    TypeKey(XK_Down);
    ASSERT_TRUE(PumpUntil([&] { return w->category.GetValue() == Value("travel"); }));
    ASSERT_TRUE(TypeInto(w->amount, "30"));
    TypeKey(XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return !w->list.IsEditing(); }));
    EXPECT_EQ(w->list.Get(1, Expenses::CATEGORY), Value("travel"));
    EXPECT_EQ(w->list.GetConvertedValue(1, 1), Value("Travel"));
    EXPECT_EQ(w->total, 42.5);
    Heard();

    // An edit accepted with nothing changed tells no row change.
    TypeKey(XK_Return, { XK_Control_L });
    ASSERT_TRUE(PumpUntil([&] { return w->list.IsEditing(); })) << "Ctrl+Enter opened no edit";
    TypeKey(XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return !w->list.IsEditing(); }));
    EXPECT_EQ(Heard(), (Names{ "StartEdit", "AcceptEdit", "UpdateRow" }));

    // An edit cancelled with Escape: the amount stays, and the list tells of it all the same.
    TypeKey(XK_Return, { XK_Control_L });
    ASSERT_TRUE(PumpUntil([&] { return w->list.IsEditing(); }));
    ASSERT_TRUE(TypeInto(w->amount, "99"));
    EXPECT_EQ(w->list.Get(1, Expenses::AMOUNT), Value(99.0)) << "the cursor row reads what its editors hold";
    TypeKey(XK_Escape);
    ASSERT_TRUE(PumpUntil([&] { return !w->list.IsEditing(); }));
    EXPECT_EQ(w->list.Get(1, Expenses::AMOUNT), Value(30.0));
    EXPECT_EQ(w->total, 42.5);
    EXPECT_EQ(Heard(), (Names{ "StartEdit", "ArrayAction" }));

    // A new row cancelled goes again, and the total is told.
    TypeKey(XK_Insert);
    ASSERT_TRUE(PumpUntil([&] { return w->list.GetCount() == 3 && w->list.IsEditing(); }));
    ASSERT_TRUE(TypeInto(w->amount, "5"));
    Heard();
    TypeKey(XK_Escape);
    ASSERT_TRUE(PumpUntil([&] { return w->list.GetCount() == 2; })) << "Escape kept the new row";
    EXPECT_EQ(Heard(), (Names{ "ArrayAction" }));
    EXPECT_EQ(w->total, 42.5);

    // Delete removes the cursor row.
    ASSERT_TRUE(w->list.SetFocus());
    ASSERT_TRUE(w->list.SetCursor(1));
    TypeKey(XK_Delete);
    ASSERT_TRUE(PumpUntil([&] { return w->list.GetCount() == 1; })) << "Delete removed nothing";
    EXPECT_EQ(Heard(), (Names{ "ArrayAction" }));
    EXPECT_EQ(w->total_text.GetText(), String("Total: 12.50"));

    // The program's own changes tell nothing: it knows of them.
    w->list.Set(0, Expenses::AMOUNT, 20.0);
    w->list.Add();
    w->list.SetRow(2, { 7, Date(2026, 3, 6), "rent", 500.0, "March" });
    w->list.Remove(2);
    ASSERT_TRUE(w->list.IsCursor());
    w->list.Remove(w->list.GetCursor()); // the cursor row's edit reverted tells nothing either
    EXPECT_EQ(w->list.GetCount(), 1);
    EXPECT_EQ(Heard(), Names{});
    EXPECT_EQ(w->total, 12.5);
}

// The page's buttons do what Insert and Delete do, a save accepts the row being typed first,
// or is told that the row stays under edit, and Tab out of the last editor accepts the row.
TEST_F(ListEditingPageGuiTest, ButtonsAddAndRemoveRowsAndASaveAcceptsTheRowBeingTyped)
{
    ASSERT_TRUE(HasXTest());
    OpenInput window(*w, Rect(Point(40, 40), Size(480, 300)));
    ASSERT_TRUE(window.IsOpen());
    EXPECT_TRUE(w->AcceptTyping()) << "nothing under edit: nothing to accept";

    Click(window.GetWindow(), w->add.GetRectInParent().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w->list.IsEditing() && w->date.HasFocus(); })) << "Add opened no new row";
    EXPECT_EQ(Heard(), (Names{ "StartEdit", "ArrayAction" }));
    ASSERT_EQ(w->list.GetCount(), 1);
    ASSERT_TRUE(TypeInto(w->amount, "12.5"));
    EXPECT_EQ(w->total, 0.0) << "the typed amount is not the row's yet";

    // The save's acceptance: the row leaves its edit and the total takes the amount.
    EXPECT_TRUE(w->AcceptTyping());
    EXPECT_FALSE(w->list.IsEditing());
    EXPECT_EQ(Heard(), (Names{ "ArrayAction", "AcceptEdit", "UpdateRow" }));
    EXPECT_EQ(w->list.Get(0, Expenses::AMOUNT), Value(12.5));
    EXPECT_EQ(w->total_text.GetText(), String("Total: 12.50"));

    // A row the owner refuses stays under edit, and the save is told so.
    Click(window.GetWindow(), w->add.GetRectInParent().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w->list.IsEditing() && w->list.GetCount() == 2; }));
    ASSERT_TRUE(TypeInto(w->amount, "30"));
    w->list.WhenAcceptRow = BoolLambda([] { return false; });
    EXPECT_FALSE(w->AcceptTyping());
    EXPECT_TRUE(w->list.IsEditing());
    EXPECT_EQ(w->total, 12.5);
    w->list.WhenAcceptRow = BoolLambda([] { return true; });
    EXPECT_TRUE(w->AcceptTyping());
    EXPECT_EQ(w->total, 42.5);

    // Tab in the last editor accepts the row and goes on to the Add button.
    Click(window.GetWindow(), w->add.GetRectInParent().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w->list.IsEditing() && w->list.GetCount() == 3; }));
    ASSERT_TRUE(TypeInto(w->amount, "7.5"));
    ASSERT_TRUE(TabTo(w->note));
    TypeKey(XK_Tab);
    ASSERT_TRUE(PumpUntil([&] { return !w->list.IsEditing(); })) << "Tab left the row under edit";
    EXPECT_TRUE(PumpUntil([&] { return w->add.HasFocus(); }));
    EXPECT_EQ(w->total, 50.0);

    // Delete: the cursor row goes, with no question (NoAskRemove).
    ASSERT_TRUE(w->list.SetCursor(0));
    Heard();
    Click(window.GetWindow(), w->remove.GetRectInParent().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w->list.GetCount() == 2; })) << "Delete removed nothing";
    EXPECT_EQ(w->list.Get(0, Expenses::AMOUNT), Value(30.0));
    EXPECT_EQ(Heard(), (Names{ "ArrayAction" }));
    EXPECT_EQ(w->total_text.GetText(), String("Total: 37.50"));
}

TEST_F(ListEditingPageGuiTest, TheTotalShowsItsWholeTextAtTheDesktopFonts)
{
    AtEachDesktopFont([] {
        for(const char* text : { "Total: 0.00", "\xC3\x9C"
                                                "bertrag: 12.50" }) {
            Expenses e;
            e.total_text.SetText(text);
            ASSERT_TRUE(OpenExposed(e));
            ExpectLabelTextShown(e, e.total_text);
            e.Close();
        }
    });
}

TEST_F(ListEditingPageGuiTest, SelectedRowsAreReadAsThePageSays)
{
    ASSERT_TRUE(HasXTest());
    // clang-format off
    QOR_PAGE_EXAMPLE(selection_example,
        ArrayCtrl list;
        list.AddColumn("Amount");
        list.MultiSelect(); // Shift and Ctrl with clicks and cursor keys select rows
        for(double amount : { 12.5, 30.0, 7.25, 100.0 })
            list.AddValue(amount);
        list.SelectRange(1, 2);            // rows 1 and 2
        list.SelectRow(3);                 // and row 3
        list.SelectRow(1, false);          // but not row 1
        int count = list.GetSelectCount(); // 2
        double selected = 0;               // 107.25: rows 2 and 3
        for(int row = 0; row < list.GetCount(); row++)
            if(list.IsSelected(row))
                selected += list.Get(row, 0).ToDouble();
        list.ClearSelection();             // none
        list.SetCursor(1);                 // the cursor row alone is selected
        list.SetCursor(2, false);          // the selection stays on row 1
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("lists.md", selection_example));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(selected, 107.25);
    EXPECT_EQ(list.GetCursor(), 2);
    EXPECT_EQ(list.GetSelectCount(), 1);
    EXPECT_TRUE(list.IsSelected(1));

    // The user's Shift+Down from the cursor row selects the rows passed.
    int told = 0;
    list.WhenSelection = Lambda([&] { told++; });
    OpenInput window(list, Rect(Point(40, 40), Size(200, 160)));
    ASSERT_TRUE(window.IsOpen());
    list.SetCursor(0);
    TypeKey(XK_Down, { XK_Shift_L });
    TypeKey(XK_Down, { XK_Shift_L });
    ASSERT_TRUE(PumpUntil([&] { return list.GetCursor() == 2; }));
    EXPECT_EQ(list.GetSelectCount(), 3);
    EXPECT_TRUE(list.IsSelected(0) && list.IsSelected(1) && list.IsSelected(2));
    EXPECT_FALSE(list.IsSelected(3));
    EXPECT_GE(told, 2) << "WhenSelection runs at each change";
}

} // namespace
