// A program's first selector, opened as docs/filesel.md shows (the documents folder, else the
// home folder), over a private home folder whose documents folder may be gone: the selector
// opens quietly in the nearest folder above that lists, and the name the user types is saved
// there, by an absolute path, never in the folder the program was started from.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/page_example.h"
#include "tests/support/printers.h"

#include "foundation/desktop.h"
#include "foundation/process_environment.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qor;
using namespace QorTest;

// A private home and configuration, and a folder the program is started from; everything
// is put back afterwards.
class FirstFolderGuiTest : public SelectorTest {
protected:
    void SetUp() override
    {
        SelectorTest::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        start_folder = cwd;
        MakeFolder("started");
        MakeFolder("config");
        MakeFolder("xdg");
        SetEnv("XDG_CONFIG_HOME", dir.Path("config").c_str());
        SetEnv("XDG_CONFIG_DIRS", dir.Path("xdg").c_str());
        ASSERT_EQ(chdir(dir.Path("started").c_str()), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(start_folder.c_str()), 0);
        for(auto& [name, value] : saved)
            if(value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        ForgetHomeFolder();
        SelectorTest::TearDown();
    }
    void SetEnv(const char* name, const char* value)
    {
        if(!saved.count(name)) {
            const char* old = std::getenv(name);
            saved[name] = { old != nullptr, old ? old : "" };
        }
        setenv(name, value, 1);
    }

    std::string start_folder;
    std::map<std::string, std::pair<bool, std::string>> saved;
};

bool IsFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST_F(FirstFolderGuiTest, AGoneDocumentsFolderGivesWayToTheFolderAboveIt)
{
    struct Case {
        const char* name;
        const char* home;                 // HOME, in dir (relative: as set, from "started")
        const char* documents;            // the user-dirs.dirs line's value; none when null
        std::vector<const char*> folders; // made in dir
        const char* shown;                // the folder shown, in dir
    } cases[] = {
        { "present", "home1", "\"$HOME/Documents\"", { "home1", "home1/Documents" }, "home1/Documents" },
        { "gone", "home2", "\"$HOME/Documents\"", { "home2" }, "home2" },
        { "gone-deeper", "home3", "\"$HOME/work/docs\"", { "home3", "home3/work" }, "home3/work" },
        { "unconfigured", "home4", nullptr, { "home4" }, "home4" },
        // A relative HOME names the folder below the one the program was started from.
        { "relative-home", "home5", "\"$HOME/Documents\"", { "started/home5" }, "started/home5" },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for(const char* f : c.folders)
            MakeFolder(f);
        bool relative = std::string(c.name) == "relative-home";
        SetEnv("HOME", relative ? c.home : dir.Path(c.home).c_str());
        ForgetHomeFolder();
        std::string dirs = dir.Path("config/user-dirs.dirs");
        unlink(dirs.c_str());
        if(c.documents)
            std::ofstream(dirs) << "# written by the desktop\nXDG_DOCUMENTS_DIR=" << c.documents << "\n";

        PromptsAnswered prompts("OK");
        String saved;
        auto SaveNotes = [&](const String& path) {
            saved = path;
            std::ofstream(path.Begin()) << "notes";
        };
        std::string shown;
        LoopTimeLimit limit(30000);
        DialogScript<FileSel> user([&](FileSel& d) {
            MovePointer(GetHostWindow(d), Point(400, 10)); // the focus follows the pointer
            PumpUntil([&] { return d.list.HasFocus(); }, 5000);
            shown = Std(d.dir.GetValue().GetString());
            TypeKey(XK_f, { XK_Alt_L });
            PumpUntil([&] { return d.file.HasFocus(); }, 5000);
            TypeText("notes");
            TypeKey(XK_Return);
        });

        // clang-format off
        QOR_PAGE_EXAMPLE(first_folder_example,
            String first = DocumentsFolder();
            if(first.IsEmpty())
                first = HomeFolder();
        )
        // clang-format on
        EXPECT_TRUE(PageShowsCode("filesel.md", first_folder_example));
        FileSel fs;
        fs.mode = FileSel::MODE_SAVE;
        fs.masks.Add("*.txt");
        fs.type.Add(0, "Notes (*.txt)");
        fs.type.SetValue(0);
        fs.SetTitle("Save notes");
        fs.SetFolder(first);
        if(fs.RunThenClose() == IDOK)
            SaveNotes(fs.GetFilePath(fs.result[0].Begin()));

        EXPECT_TRUE(user.Ran());
        EXPECT_FALSE(limit.Fired()) << "the selector's run did not end";
        EXPECT_EQ(prompts.texts, std::vector<std::string>{}) << "the selector opens quietly";
        EXPECT_EQ(shown, dir.Path(c.shown)) << "the Directory field";
        EXPECT_EQ(Std(saved), dir.Path(c.shown) + "/notes.txt");
        EXPECT_TRUE(IsFile(dir.Path(c.shown) + "/notes.txt")) << "written where the user saw";
        EXPECT_FALSE(IsFile(dir.Path("started/notes.txt"))) << "written in the folder the program was started from";
        unlink(dir.Path("started/notes.txt").c_str());
    }
}

// Where no folder is listed (none given, or above the root folder) a typed name has
// nowhere to go: nothing is returned for the program to save relative to where it was
// started.
TEST_F(FirstFolderGuiTest, ANameIsNeverReturnedWithoutAFolder)
{
    FileSel fs;
    fs.mode = FileSel::MODE_SAVE;
    std::string above_root;
    bool open_after = false;
    int code = RunSelector(
        fs,
        [&](FileSel& d) {
            d.file.SetFocus();
            TypeText("notes\n");
            PumpFor(300); // what Return does, it does at once
            open_after = d.IsOpen() && d.IsInLoop();
            d.SetFolder("/");
            d.file.SetText(WString());
            TypeText("..\n");
            PumpFor(300);
            above_root = Std(d.dir.GetValue().GetString());
            TypeKey(XK_Escape);
        },
        15000);
    EXPECT_TRUE(open_after) << (fs.result.GetCount() ? fs.result[0].Begin() : "");
    EXPECT_EQ(above_root, "/") << "nothing is above the root folder";
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_FALSE(IsFile(dir.Path("started/notes")));
}

} // namespace
