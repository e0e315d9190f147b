// The listing on a real X server: the information line (folder summary, the cursor entry
// found by its exact name) and the search typed while the list has the focus, which
// ignores case and accents.
#include "tests/filesel/gui/selector_fixture.h"

#include "draw/look/sys_colors.h"

#include "tests/support/printers.h"

#include <unistd.h>

namespace {

using namespace Qor;
using namespace QorTest;

using FolderGuiTest = SelectorTest;

// The dangling link counts as one of the four files, but only the three files of 100 bytes go into
// the sum, which gives 300 B.
TEST_F(FolderGuiTest, TheSummaryAddsOnlyKnownLengths)
{
    MakeFolder("one");
    MakeFolder("two");
    MakeFile("a.txt", 100);
    MakeFile("b.txt", 100);
    MakeFile("c.txt", 100);
    // A link to nothing has no status: its length is unknown.
    ASSERT_EQ(symlink("/nonexistent/target", dir.Path("dangling").c_str()), 0);
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "one", "two", "a.txt", "b.txt", "c.txt", "dangling" }));
    EXPECT_EQ(Shown(fs.filename), "  2 folder(s), 4 file(s)");
    EXPECT_EQ(Shown(fs.filesize), "300 B  ");
}

// With nothing to count, the name field keeps only its two leading spaces and shows no "0
// folder(s)", while the size field still gives a sum, 0 B.
TEST_F(FolderGuiTest, AnEmptyFolderShowsZeroBytes)
{
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    EXPECT_EQ(Shown(fs.filename), "  ");
    EXPECT_EQ(Shown(fs.filesize), "0 B  ");
}

TEST_F(FolderGuiTest, TheCursorEntryIsLookedUpByItsExactName)
{
    // "d?ta" as a mask would find the folder "data" (and "D?TA" too).
    MakeFolder("data");
    // The lengths differ so that the size tells which entry was found: 5 B can only be "d?ta",
    // while 9 B would mean that case was ignored and "Directory" that the name was taken as a
    // mask.
    MakeFile("d?ta", 5);
    MakeFile("D?TA", 9);
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    int i = FindListed(fs, "d?ta");
    ASSERT_GE(i, 0);
    Click(GetHostWindow(fs), EntryPoint(fs, i));
    // The click arrives as an X event, so the information line can be read only after the pump has
    // let the cursor move.
    ASSERT_TRUE(PumpUntil([&] { return CursorName(fs) == "d?ta"; }));
    EXPECT_EQ(Shown(fs.filename), "  d?ta");
    EXPECT_EQ(Shown(fs.filesize), "5 B  ");
    EXPECT_NE(Shown(fs.filetime), "");
    EXPECT_EQ(Std(fs.file.GetValue().GetString()), "d?ta") << "opening: the cursor file goes to the file field";

    Click(GetHostWindow(fs), EntryPoint(fs, FindListed(fs, "data")));
    ASSERT_TRUE(PumpUntil([&] { return CursorName(fs) == "data"; }));
    // A folder has no length to show, so the size field carries a word in its place.
    EXPECT_EQ(Shown(fs.filesize), "Directory  ");
}

TEST_F(FolderGuiTest, TypedSearchIgnoresCaseAndAccents)
{
    MakeFolder("Cafés");
    MakeFolder("Thé");
    MakeFile("Café crème.txt");
    MakeFile("cafe2.txt");
    MakeFile("tea.txt");
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    fs.list.SetFocus();
    TypeText("cafe");
    // The field holds the typed text in upper case. Waiting for it before looking at the list
    // tells lost typing from a wrong match.
    ASSERT_TRUE(PumpUntil([&] { return fs.search.GetValue().GetString() == "CAFE"; }))
        << Std(fs.search.GetValue().GetString());
    ASSERT_TRUE(PumpUntil([&] { return fs.list.GetCount() == 3; }));
    // "Thé" and "tea.txt" drop out, and the folder still comes before the files.
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "Cafés", "cafe2.txt", "Café crème.txt" }));

    // Accents are ignored in the typed text as well: "crè" reaches the field as CRE.
    fs.search.SetValue(String());
    // Lists the folder again with the search empty, so the next text does not start from the three
    // names left by "cafe".
    fs.Reload();
    fs.list.SetFocus();
    TypeText("creme");
    ASSERT_TRUE(PumpUntil([&] { return fs.list.GetCount() == 1; }));
    // The match is on the second word, so the search looks inside names and not only at their
    // beginning.
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "Café crème.txt" }));
    // One BackSpace for each letter of "creme", which leaves the field empty.
    for(int i = 0; i < 5; i++)
        TypeKey(XK_BackSpace);
    ASSERT_TRUE(PumpUntil([&] { return fs.list.GetCount() == 5; })) << "an empty search lists everything";
    EXPECT_EQ(Std(fs.search.GetValue().GetString()), "");
}

} // namespace

namespace {

using namespace Qor;
using namespace QorTest;

// Covers both ways a bad folder can be given: to an open selector, which tells the user and goes
// back, and to one not yet open, which climbs in silence.
TEST_F(FolderGuiTest, AFolderThatCannotBeListedFallsBack)
{
    MakeFolder("here");
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, PathOf("here")));
    {
        PromptSeen seen;
        // Must be in place before SetFolder, because the prompt runs inside that call: seen is
        // checked as soon as it returns.
        PromptAnswer answer(seen, "OK");
        fs.SetFolder(PathOf("gone"));
        EXPECT_TRUE(seen.ran);
        EXPECT_EQ(seen.text, "Unable to read the directory !\n\n" + dir.Path("gone") + "\n\nNo such file or directory");
    }
    EXPECT_EQ(fs.dir.GetValue(), Value(PathOf("here"))) << "back to the last folder listed";
    EXPECT_TRUE(fs.dirup.IsEnabled());

    // Given before the dialog shows, such a folder gives way quietly to the nearest folder
    // above it that lists.
    FileSel fresh;
    {
        PromptsAnswered prompts("OK");
        // Neither "gone" nor "deeper" exists, so the selector has to climb two levels to reach the
        // test's folder.
        fresh.SetFolder(PathOf("gone/deeper"));
        EXPECT_EQ(prompts.texts, std::vector<std::string>{});
    }
    EXPECT_EQ(fresh.dir.GetValue(), Value(Folder()));
    // The one folder made above is listed, so the fall-back really read the parent and did not
    // just put its path in the field.
    EXPECT_EQ(ListedNames(fresh), (std::vector<std::string>{ "here" }));
    EXPECT_TRUE(fresh.dirup.IsEnabled());
    EXPECT_EQ(fresh.places.GetCursor(), -1);
}

TEST_F(FolderGuiTest, AShownFolderRemovedFromOutsideGivesWayToItsNearestParent)
{
    MakeFolder("kept");
    MakeFile("kept/note.txt");
    MakeFolder("kept/gone");
    MakeFolder("kept/gone/shown");
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, PathOf("kept/gone/shown")));
    // The folder shown and its parent go while the selector is open.
    ASSERT_EQ(rmdir(dir.Path("kept/gone/shown").c_str()), 0);
    // rmdir removes only empty folders, so "shown" had to go before its parent.
    ASSERT_EQ(rmdir(dir.Path("kept/gone").c_str()), 0);
    PromptsAnswered prompts("OK");
    fs.Reload();
    // One prompt only, naming the folder that was shown. "kept/gone" is missing too, but it is
    // passed over on the way up without a second prompt.
    EXPECT_EQ(prompts.texts,
              (std::vector<std::string>{ "Unable to read the directory !\n\n" + dir.Path("kept/gone/shown") +
                                         "\n\nNo such file or directory" }));
    EXPECT_EQ(fs.dir.GetValue(), Value(PathOf("kept")));
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "note.txt" }));
    EXPECT_TRUE(fs.dirup.IsEnabled());
}

} // namespace

namespace {

using namespace Qor;
using namespace QorTest;

// The steps build on each other: each listing starts from the options and the mode that the step
// before it left set.
TEST_F(FolderGuiTest, HiddenItemsSortChoiceAndFolderMode)
{
    MakeFolder(".cache");
    MakeFolder("zdir");
    MakeFile(".profile");
    MakeFile("b");
    MakeFile("a.TXT");
    MakeFile("c.txt");
    MakeFile("d.zip");
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    // By default both names that begin with a dot are left out, so five of the seven entries show.
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "zdir", "a.TXT", "b", "c.txt", "d.zip" }));

    Click(GetHostWindow(fs), CtrlPoint(fs, fs.hiddenfiles));
    // ".profile" makes the sixth entry; the folder ".cache" stays out until the other box is
    // ticked.
    ASSERT_TRUE(PumpUntil([&] { return fs.list.GetCount() == 6; }));
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "zdir", ".profile", "a.TXT", "b", "c.txt", "d.zip" }))
        << "hidden files only";

    Click(GetHostWindow(fs), CtrlPoint(fs, fs.hidden));
    ASSERT_TRUE(PumpUntil([&] { return fs.list.GetCount() == 7; }));
    EXPECT_EQ(ListedNames(fs),
              (std::vector<std::string>{ ".cache", "zdir", ".profile", "a.TXT", "b", "c.txt", "d.zip" }));
    // With all hidden items shown, the choice for hidden files alone has nothing to add, so it is
    // greyed.
    EXPECT_FALSE(fs.hiddenfiles.IsEnabled());

    fs.hidden.SetValue(0);
    fs.hiddenfiles.SetValue(0);
    fs.sortext.SetValue(1);
    // The options are set from code here, and after this call both the listing and the enabled
    // state of the hidden files box follow them.
    fs.Reload();
    EXPECT_TRUE(fs.hiddenfiles.IsEnabled());
    // "b" has no extension and so comes first, then "a.TXT" and "c.txt", then "d.zip".
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "zdir", "b", "a.TXT", "c.txt", "d.zip" }))
        << "by extension, equal extensions by name";

    // Choosing a folder: files grey and by name whatever the sort choice.
    fs.mode = FileSel::MODE_FOLDER;
    fs.Reload();
    // sortext is still 1 from the step above, yet "a.TXT" is back before "b".
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "zdir", "a.TXT", "b", "c.txt", "d.zip" }));
    // Row 0 is the folder "zdir", which can be chosen and keeps the normal text colour; row 1 is
    // the first file.
    EXPECT_EQ(fs.list.GetFile(1).ink, SysColorDisabled());
    EXPECT_EQ(fs.list.GetFile(0).ink, SysColorText());
}

} // namespace
