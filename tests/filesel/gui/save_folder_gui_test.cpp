// The save selector closes only on a name it can save: one in a folder that is not there
// ("a/b" without a, a full path, "~user/x" of a user without a home folder or of no user)
// is refused with a message and kept in the name field for the user to mend; "~user/x" is in
// that user's home folder, and "." keeps the folder shown.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/printers.h"

#include <fstream>
#include <pwd.h>
#include <sys/stat.h>

namespace {

using namespace Qor;
using namespace QorTest;

using SaveFolderGuiTest = SelectorTest;

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The home folder of the account; empty when there is none.
std::string HomeOf(const char* user)
{
    const passwd* account = getpwnam(user);
    return account && account->pw_dir ? account->pw_dir : "";
}

TEST_F(SaveFolderGuiTest, ANameInAFolderThatIsNotThereIsKeptForTheUserToMend)
{
    MakeFolder("shown");
    MakeFolder("shown/sub");
    MakeFolder("home");
    MakeFolder("home/abs");
    std::string shown = dir.Path("shown");
    std::string root_home = HomeOf("root");
    std::string nobody_home = HomeOf("nobody");
    ASSERT_TRUE(IsFolder(root_home)) << "root has no home folder here";
    ASSERT_FALSE(IsFile(root_home + "/x.txt"));
    ASSERT_EQ(HomeOf("nosuchuser"), "");
    // No account nobody: "~nobody" is an ordinary name, in a folder that is not there either.
    std::string nobody_folder = nobody_home.empty() ? shown + "/~nobody" : nobody_home;
    ASSERT_FALSE(IsFolder(nobody_folder)) << "nobody has a home folder here";
    struct Case {
        std::string typed;
        std::string missing; // the folder the message names; none: the name is saved
        std::string path;    // GetFilePath of the result when saved
        bool write;          // the program writes the file (none into another user's home)
    } cases[] = {
        { "a/b", shown + "/a", "", false },
        { dir.Path("home/abs/missing/x"), dir.Path("home/abs/missing"), "", false },
        { "~nosuchuser/x", shown + "/~nosuchuser", "", false },
        { "~nobody/x", nobody_folder, "", false },
        { "~root/x", "", root_home + "/x.txt", false },
        { "sub/y", "", shown + "/sub/y.txt", true },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileSel fs;
        fs.mode = FileSel::MODE_SAVE;
        fs.masks.Add("*.txt");
        fs.type.Add(0, "Texts (*.txt)");
        fs.type.SetValue(0);
        fs.SetFolder(shown.c_str());
        PromptsAnswered prompts("OK");
        bool open_after = false;
        std::string field_after, folder_after;
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                d.file.SetFocus();
                TypeText(c.typed.c_str());
                TypeKey(XK_Return);
                if(c.missing.empty())
                    return;
                ASSERT_TRUE(PumpUntil([&] { return !prompts.texts.empty(); }, 10000)) << "nothing said";
                PumpFor(100);
                open_after = d.IsOpen() && d.IsInLoop();
                field_after = Std(String(d.file.GetText()));
                folder_after = Std(d.GetFolder());
                TypeKey(XK_Escape);
            },
            15000);
        if(code == IDOK && c.write)
            std::ofstream(fs.GetFilePath(fs.result[0].Begin()).Begin()) << "saved";
        if(c.missing.empty()) {
            EXPECT_EQ(code, IDOK);
            ASSERT_EQ(fs.result.GetCount(), 1);
            EXPECT_EQ(Std(fs.GetFilePath(fs.result[0].Begin())), c.path);
            EXPECT_EQ(prompts.texts, std::vector<std::string>{});
            if(c.write) {
                EXPECT_TRUE(IsFile(c.path));
            }
            continue;
        }
        EXPECT_EQ(prompts.texts, std::vector<std::string>{ c.missing + " does not exist." });
        EXPECT_TRUE(open_after) << "the dialog closed";
        EXPECT_EQ(field_after, c.typed) << "the name is kept";
        EXPECT_EQ(folder_after, shown);
        EXPECT_EQ(code, IDCANCEL) << (fs.result.GetCount() ? fs.result[0].Begin() : "");
        EXPECT_FALSE(IsFolder(c.missing)) << "nothing made";
    }
    EXPECT_EQ(FolderNames("shown"), std::vector<std::string>{ "sub" });
    EXPECT_EQ(FolderNames("home"), std::vector<std::string>{ "abs" });
    EXPECT_EQ(FolderNames("shown/sub"), std::vector<std::string>{ "y.txt" });
}

// "." typed as the name is the folder shown: the dialog stays there, saving nothing.
TEST_F(SaveFolderGuiTest, ADotKeepsTheFolderShown)
{
    MakeFolder("parent");
    MakeFolder("parent/shown");
    FileSel fs;
    fs.mode = FileSel::MODE_SAVE;
    fs.SetFolder(PathOf("parent/shown"));
    PromptsAnswered prompts("OK");
    bool open_after = false;
    std::string folder_after;
    int code = RunSelector(
        fs,
        [&](FileSel& d) {
            d.file.SetFocus();
            TypeText(".\n");
            PumpFor(300); // what Return does, it does at once
            open_after = d.IsOpen() && d.IsInLoop();
            folder_after = Std(d.GetFolder());
            TypeKey(XK_Escape);
        },
        15000);
    EXPECT_TRUE(open_after);
    EXPECT_EQ(folder_after, dir.Path("parent/shown"));
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_EQ(prompts.texts, std::vector<std::string>{});
    EXPECT_EQ(FolderNames("parent"), std::vector<std::string>{ "shown" });
}

} // namespace
