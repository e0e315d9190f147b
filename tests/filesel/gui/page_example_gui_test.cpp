// The example of docs/filesel.md that asks the user for a file, run on a real X server with
// what the page says the user meets: the focus in the list, typed letters in its search, the
// name field reached with Alt+F, the accept button's label following the cursor, the title
// the program gave, and the dialog gone when the program writes the file.
#include "tests/filesel/gui/selector_fixture.h"
#include "tests/support/page_example.h"

#include "tests/support/printers.h"

namespace {

using namespace Qor;
using namespace QorTest;

using FileSelPageGuiTest = SelectorTest;

std::string SearchText(const FileSel& fs) { return Std(fs.search.GetValue().GetString()); }

TEST_F(FileSelPageGuiTest, SavingAsThePageShows)
{
    MakeFolder("archive");
    MakeFile("old.books");
    MakeFile("notes.txt");
    String folder = Folder();
    String saved;
    FileSel* shown = nullptr;
    bool open_while_saving = false;
    auto SaveBooks = [&](const String& path) {
        saved = path;
        open_while_saving = shown && shown->IsOpen();
    };

    std::vector<std::string> listed, labels;
    bool list_focused = false, file_focused = false;
    std::string searched;
    WString title;
    LoopTimeLimit limit(30000);
    DialogScript<FileSel> user([&](FileSel& d) {
        shown = &d;
        title = d.GetTitle();
        MovePointer(GetHostWindow(d), Point(400, 10)); // the focus follows the pointer
        PumpFor(10);
        list_focused = PumpUntil([&] { return d.list.HasFocus(); });
        listed = ListedNames(d);

        TypeText("o");
        PumpUntil([&] { return !SearchText(d).empty(); });
        searched = SearchText(d);
        TypeKey(XK_BackSpace);
        ASSERT_TRUE(PumpUntil([&] { return SearchText(d).empty() && ListedNames(d) == listed; }));

        // The accept button says what Enter would do with the cursor entry.
        for(const char* name : { "archive", "old.books" }) {
            d.list.SetCursor(FindListed(d, name));
            PumpFor(20);
            labels.push_back(Std(d.ok.GetLabel()));
        }

        TypeKey(XK_f, { XK_Alt_L });
        file_focused = PumpUntil([&] { return d.file.HasFocus(); });
        TypeText("new");
        TypeKey(XK_Return);
    });

    // clang-format off
    QOR_PAGE_EXAMPLE(save_example,
        FileSel fs;
        fs.mode = FileSel::MODE_SAVE;
        fs.masks.Add("*.books");
        fs.type.Add(0, "Book lists (*.books)");
        fs.type.SetValue(0);
        fs.SetTitle("Save book list");
        fs.SetFolder(folder);
        if(fs.RunThenClose() == IDOK)
            SaveBooks(fs.GetFilePath(fs.result[0].Begin()));
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("filesel.md", save_example));
    EXPECT_TRUE(user.Ran());
    EXPECT_FALSE(limit.Fired()) << "the selector's run did not end";

    EXPECT_TRUE(list_focused) << "the focus opens in the list";
    EXPECT_EQ(listed, (std::vector<std::string>{ "archive", "old.books" })) << "folders, and files of the mask";
    EXPECT_EQ(searched, "O") << "a typed letter goes to the search, as a capital";
    EXPECT_EQ(labels, (std::vector<std::string>{ "Open", "Save" }));
    EXPECT_TRUE(file_focused) << "Alt+F reaches the name field";
    EXPECT_EQ(Std(saved), dir.Path("new.books")) << "the typed name completed from the mask";
    EXPECT_EQ(title, WString("Save book list"));
    EXPECT_FALSE(open_while_saving) << "the selector was still on screen while the file was written";
}

// The page's proposed name: the dialog opens with it in the name field, the keyboard in the
// list and a cursor on a listed file; Enter saves under the proposed name, not the file's.
TEST_F(FileSelPageGuiTest, ProposingANameAsThePageShows)
{
    MakeFile("diary.txt");
    MakeFile("list.txt");
    String folder = Folder();
    String saved;
    auto SaveNotes = [&](const String& path) { saved = path; };

    bool list_focused = false;
    std::string field, cursor;
    LoopTimeLimit limit(30000);
    DialogScript<FileSel> user([&](FileSel& d) {
        MovePointer(GetHostWindow(d), Point(400, 10)); // the focus follows the pointer
        list_focused = PumpUntil([&] { return d.list.HasFocus() && d.list.GetCursor() >= 0; });
        field = Std(String(d.file.GetText()));
        cursor = CursorName(d);
        TypeKey(XK_Return);
    });

    // clang-format off
    QOR_PAGE_EXAMPLE(propose_example,
        FileSel fs;
        fs.mode = FileSel::MODE_SAVE;
        fs.SetTitle("Save notes");
        fs.SetFolder(folder);
        fs.file.SetText(WString("untitled.txt"));
        if(fs.RunThenClose() == IDOK)
            SaveNotes(fs.GetFilePath(fs.result[0].Begin()));
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("filesel.md", propose_example));
    EXPECT_TRUE(user.Ran());
    EXPECT_FALSE(limit.Fired()) << "the selector's run did not end";
    EXPECT_TRUE(list_focused) << "the keyboard in the list, with a cursor";
    EXPECT_EQ(cursor, "diary.txt");
    EXPECT_EQ(field, "untitled.txt") << "the cursor the list took names nothing";
    EXPECT_EQ(Std(saved), dir.Path("untitled.txt"));
}

} // namespace
