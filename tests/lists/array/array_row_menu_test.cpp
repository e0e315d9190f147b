// The standard row menu as a menu builds it: which items the options bring, their texts with
// the row name, help texts, keys and enables; and the keys that run them through a scan.
#include "lists/array/array_ctrl.h"

#include "tests/lists/array/array_fixture.h"

#include "ctrl/input/key_codes.h"
#include "foundation/values/translate.h"
#include "lists/text/list_messages.h"
#include "widgets/bar/bar.h"

#include <algorithm>
#include <memory>

namespace {

using namespace Qor;
using namespace QorTest;

// A builder that never calls Key or Enable leaves these defaults, so key 0 means no key was given
// and an item counts as enabled until it is told otherwise.
struct Entry {
    std::string text;
    std::string help;
    dword key = 0;
    bool enabled = true;
};

// A menu that keeps what the builder adds.
class RecordingBar : public Bar {
public:
    // Each setter returns the recorded item itself, so a chain such as Text().Key().Help() keeps
    // writing to one entry. A repeated call overwrites the earlier value.
    class RecordedItem : public Item {
    public:
        Entry entry;
        Item& Text(const char* t) override
        {
            entry.text = t;
            return *this;
        }
        Item& Help(const char* t) override
        {
            entry.help = t;
            return *this;
        }
        Item& Key(dword k) override
        {
            entry.key = k;
            return *this;
        }
        Item& Enable(bool on) override
        {
            entry.enabled = on;
            return *this;
        }
    };
    // Held by pointer because AddItem hands out a reference that the builder goes on writing
    // through; growing the vector must not move the items.
    std::vector<std::unique_ptr<RecordedItem>> items;

    // The callback is dropped, so nothing can be run from this bar. Tests that need an action scan
    // the list's WhenBar instead.
    Item& AddItem(Callback) override { return *items.emplace_back(std::make_unique<RecordedItem>()); }
    // Submenus, controls and separators leave no trace, so an index into items counts plain items
    // only and a bar holding just separators still reports itself empty.
    Item& AddSubMenu(Callback1<Bar&>) override { return NilItem(); }
    void AddCtrl(Ctrl*, int) override {}
    void AddCtrl(Ctrl*, Size) override {}
    bool IsEmpty() const override { return items.empty(); }
    void Separator() override {}
    bool TakesMenuItems() const override { return true; }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for(const auto& i : items)
            t.push_back(i->entry.text);
        return t;
    }
    // Matches the whole text, including a tail such as "\tDelete", and returns the first hit or
    // nullptr. The pointer leads into the item and dies with it at the next Build().
    const Entry* Find(const std::string& text) const
    {
        for(const auto& i : items)
            if(i->entry.text == text)
                return &i->entry;
        return nullptr;
    }
};

// All of these are dword, so a braced list such as { INSERT, DEL, CTRL_UP } has one element type
// and can be looped over directly.
constexpr dword INSERT = K_INSERT;
constexpr dword SHIFT_INSERT = K_SHIFT | K_INSERT;
constexpr dword CTRL_INSERT = K_CTRL | K_INSERT;
constexpr dword CTRL_ENTER = K_CTRL | K_ENTER;
constexpr dword DEL = K_DELETE;
constexpr dword CTRL_UP = K_CTRL | K_UP;
constexpr dword CTRL_DOWN = K_CTRL | K_DOWN;
constexpr dword CTRL_A = K_CTRL | K_A;

class RowMenu : public ::testing::Test {
protected:
    ArrayCtrl list;
    Ctrl editor;

    // Three rows give a middle row, 1, that can move both ways, with 0 and 2 as the ends. The
    // second column lets a test add a second editor.
    void SetUp() override
    {
        list.AddColumn();
        list.AddColumn();
        FillRows(list, 3);
    }
    RecordingBar bar;

    // The menu as it is built now.
    RecordingBar& Build()
    {
        // StdBar appends to the bar, so without this a second Build() would hold the old items as
        // well as the new. Pointers from Find() do not survive it.
        bar.items.clear();
        list.StdBar(bar);
        return bar;
    }
};

TEST_F(RowMenu, ANewListOffersNothing)
{
    EXPECT_TRUE(Build().IsEmpty());
    // With a cursor on a row, a key that finds nothing cannot be put down to an item disabled for
    // lack of a cursor.
    ASSERT_TRUE(list.SetCursor(1));
    for(dword key : { INSERT, DEL, CTRL_UP, CTRL_A })
        EXPECT_FALSE(Bar::ScanKeys::Scan(list.WhenBar, key)) << key;
}

// Insert goes to the append item when there is no insert item, and Shift+Insert when there is one.
// Insert mode 2 beside inserting puts two items on the same key.
TEST_F(RowMenu, TheOptionsBringTheirItemsInOrderWithTheirKeys)
{
    using Items = std::vector<std::pair<std::string, dword>>;
    struct Case {
        const char* options;
        // A plain function pointer, so the lambdas capture nothing and get the list to change as
        // their argument.
        void (*set)(ArrayCtrl&);
        Items items;
    } cases[] = {
        { "inserting and appending",
          [](ArrayCtrl& l) { l.Inserting().Appending(); },
          { { "Insert row", INSERT }, { "Append row", SHIFT_INSERT } } },
        { "appending alone", [](ArrayCtrl& l) { l.Appending(); }, { { "Append row", INSERT } } },
        { "auto-append", [](ArrayCtrl& l) { l.AutoAppending(); }, { { "Append row", INSERT } } },
        { "insert mode 1",
          [](ArrayCtrl& l) { l.SetInsertMode(1); },
          { { "Insert row before", INSERT }, { "Insert row after", SHIFT_INSERT } } },
        { "insert mode 2 beside inserting",
          [](ArrayCtrl& l) { l.Inserting().SetInsertMode(2); },
          { { "Insert row", INSERT }, { "Insert row after", INSERT }, { "Insert row before", SHIFT_INSERT } } },
        { "the rest",
          [](ArrayCtrl& l) { l.Duplicating().Removing().Moving().MultiSelect(); },
          { { "Duplicate row", CTRL_INSERT },
            { "Delete row\tDelete", DEL },
            { "Move row up", CTRL_UP },
            { "Move row down", CTRL_DOWN },
            { "Select all", CTRL_A } } },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // A fresh list for each case keeps options from piling up. It has no columns or rows, so
        // the items that appear come from the options alone.
        ArrayCtrl l;
        c.set(l);
        RecordingBar items;
        l.StdBar(items);
        Items got;
        for(const auto& i : items.items)
            got.emplace_back(i->entry.text, i->entry.key);
        // Comparing whole vectors checks the order and the number of items too, so an unexpected
        // extra item fails the case.
        EXPECT_EQ(got, c.items);
    }
}

TEST_F(RowMenu, HelpTextsCarryTheRowName)
{
    list.SetRowName("entry");
    // Inserting and insert mode 1 together give three insert items. No option here asks for the
    // edit item: it comes from the editor set on column 0.
    list.Inserting().SetInsertMode(1).Appending().Duplicating().Removing().Moving().MultiSelect();
    list.GetColumn(0).SetEditor(editor);
    Build();
    std::pair<const char*, const char*> expected[] = {
        { "Insert entry", "Insert a new entry into the table." },
        { "Insert entry before", "Insert a new entry into the table before current" },
        { "Insert entry after", "Insert a new entry into the table after current" },
        { "Append entry", "Append a new entry at the end of the table." },
        { "Duplicate entry", "Duplicate current table entry." },
        { "Edit entry", "Edit active entry." },
        { "Delete entry\tDelete", "Delete active entry." },
        { "Move entry up", "Swap entry with previous thus moving it up." },
        { "Move entry down", "Swap entry with next thus moving it down." },
        { "Select all", "Select all table rows" },
    };
    // Fatal on a mismatch, because the loop below indexes bar.items by the length of the expected
    // table.
    ASSERT_EQ(bar.items.size(), std::size(expected));
    for(size_t i = 0; i < std::size(expected); i++) {
        EXPECT_EQ(bar.items[i]->entry.text, expected[i].first);
        EXPECT_EQ(bar.items[i]->entry.help, expected[i].second);
    }
    EXPECT_EQ(bar.Find("Edit entry")->key, CTRL_ENTER);
    // One edit item however many columns have editors.
    Ctrl other;
    list.GetColumn(1).SetEditor(other);
    std::vector<std::string> texts = Build().Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Edit entry"), 1);
}

// Inserting stays enabled without a cursor and during an edit, while moving stays enabled during
// an edit and in a read-only list. Read-only turns off the items that add, change or delete rows.
TEST_F(RowMenu, EnablesFollowTheEditableFlagTheEditAndTheCursor)
{
    list.Inserting().Appending().Duplicating().Removing().Moving();
    list.GetColumn(0).SetEditor(editor);
    struct Case {
        const char* state;
        void (*set)(ArrayCtrl&);
        // Listed in menu order, since the texts are collected in that order and compared as a
        // whole.
        std::vector<std::string> disabled;
    } cases[] = {
        { "cursor on the middle row", [](ArrayCtrl& l) { l.SetCursor(1); }, {} },
        { "no cursor",
          [](ArrayCtrl& l) { l.ClearCursor(); },
          { "Duplicate row", "Edit row", "Delete row\tDelete", "Move row up", "Move row down" } },
        { "first row", [](ArrayCtrl& l) { l.SetCursor(0); }, { "Move row up" } },
        { "last row", [](ArrayCtrl& l) { l.SetCursor(2); }, { "Move row down" } },
        { "editing",
          [](ArrayCtrl& l) {
              l.SetCursor(1);
              l.StartEdit(0);
          },
          { "Append row", "Duplicate row", "Edit row", "Delete row\tDelete" } },
        { "read-only",
          [](ArrayCtrl& l) {
              l.SetCursor(1);
              l.SetEditable(false);
          },
          { "Insert row", "Append row", "Duplicate row", "Edit row", "Delete row\tDelete" } },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The cases share one list, so the read-only flag and any open edit from the case before
        // are undone here. The cursor needs no reset because each case places it itself.
        list.SetEditable(true);
        list.EndEdit();
        c.set(list);
        std::vector<std::string> disabled;
        for(const auto& i : Build().items)
            if(!i->entry.enabled)
                disabled.push_back(i->entry.text);
        EXPECT_EQ(disabled, c.disabled);
    }
}

TEST_F(RowMenu, KeysRunTheEnabledItemBoundToThem)
{
    // The key has to delete without a question, as nobody is there to answer one.
    list.Inserting().Appending().Removing().NoAskRemove();
    ASSERT_TRUE(list.SetCursor(1));
    EXPECT_TRUE(Bar::ScanKeys::Scan(list.WhenBar, INSERT));
    EXPECT_EQ(list.GetCursor(), 1) << "Insert put a new row before the cursor row";
    // The Null shows that row 1 is the new row and not the filled one that stood there. The list
    // now has 4 rows, so the append below lands on row 4 of 5, and the delete brings the count
    // back to 4.
    EXPECT_TRUE(list.GetStoredValue(1, 1).IsNull());
    EXPECT_TRUE(Bar::ScanKeys::Scan(list.WhenBar, SHIFT_INSERT));
    EXPECT_EQ(list.GetCursor(), 4) << "Shift+Insert appended";
    EXPECT_TRUE(Bar::ScanKeys::Scan(list.WhenBar, DEL));
    EXPECT_EQ(list.GetCount(), 4);
    ASSERT_TRUE(list.ClearCursor());
    EXPECT_FALSE(Bar::ScanKeys::Scan(list.WhenBar, DEL)) << "the item is disabled without a cursor";
    EXPECT_EQ(list.GetCount(), 4);
}

TEST_F(RowMenu, SelectAllNeedsRows)
{
    // The fixture's list has rows, so a separate one is needed. The item is still offered without
    // rows, only disabled.
    ArrayCtrl empty;
    empty.MultiSelect();
    empty.StdBar(bar);
    ASSERT_EQ(bar.items.size(), 1u);
    EXPECT_FALSE(bar.items[0]->entry.enabled);
}

TEST(ListMessagesTest, TheRowMenuSpeaksTheLanguagesOfItsTable)
{
    RegisterListMessages(); // a second call adds nothing
    LanguageCode de = MakeLanguageCode('D', 'E', 'D', 'E');
    LanguageCode fr = MakeLanguageCode('F', 'R', 'F', 'R');
    LanguageCode fi = MakeLanguageCode('F', 'I', 'F', 'I');
    struct Case {
        LanguageCode language;
        const char* id;
        const char* text;
    } cases[] = {
        { de, "row", "Zeile" },
        { de, "Delete %s\tDelete", "%s löschen\tEntf" },
        { fr, "Do you really want to delete the selected %s ?", "Voulez-vous vraiment supprimer la %s sélectionnée ?" },
        { de, "Select all table rows", "Alle Tabellenzeilen auswählen" },
        { fi, "Move %s up", "Move %s up" }, // no translation: the English text
    };
    for(const Case& c : cases)
        EXPECT_EQ(TranslateTo(c.language, c.id), c.text) << c.id;
    // Each module that knows the message adds 1, so a second registration that took effect would
    // make this 2.
    int modules = 0;
    for(int m = 0; m < TranslationModuleCount(); m++)
        modules += GetTranslationModule(m).Find("Swap %s with next thus moving it down.") >= 0;
    EXPECT_EQ(modules, 1);
}

} // namespace
