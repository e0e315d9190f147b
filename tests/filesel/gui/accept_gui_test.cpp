// Accepting on a real X server: saving under a new name completed from the type's mask,
// saving over an existing file (Cancel keeps the dialog, OK accepts), opening a missing
// name with and without the question, a typed mask that becomes a custom type, names
// with wildcards or quotes taken exactly as typed, and names picked in the list taken as
// the entries' own names.
#include "tests/filesel/gui/selector_fixture.h"

#include "draw/look/sys_colors.h"

#include "tests/support/printers.h"

#include "foundation/process_environment.h"

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace {

using namespace Qor;
using namespace QorTest;

using AcceptGuiTest = SelectorTest;

std::vector<std::string> Result(const FileSel& fs)
{
    std::vector<std::string> names;
    for(const String& n : fs.result)
        names.push_back(Std(n));
    return names;
}

void UseTextType(FileSel& fs)
{
    fs.masks.Add("*.txt");
    fs.type.Add(0, "Text files");
    fs.type.SetValue(0);
}

TEST_F(AcceptGuiTest, SavingANewNameCompletesItFromTheTypesMask)
{
    struct Case {
        const char* typed;
        const char* result;
    } cases[] = {
        { "report", "report.txt" },
        { "report.", "report" },
        { "notes.md", "notes.md" },
        { "\"my notes\"", "my notes.txt" }, // the quotes go before the extension is added
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileSel fs;
        fs.mode = FileSel::MODE_SAVE;
        UseTextType(fs);
        fs.SetFolder(Folder());
        int code = RunSelector(fs, [&](FileSel& d) {
            d.file.SetFocus();
            TypeText(c.typed);
            TypeKey(XK_Return);
        });
        EXPECT_EQ(code, 1);
        EXPECT_EQ(Result(fs), (std::vector<std::string>{ c.result }));
    }
}

TEST_F(AcceptGuiTest, TheDefaultExtensionServesWhenTheMaskGivesNone)
{
    FileSel fs;
    fs.mode = FileSel::MODE_SAVE;
    fs.defaultext = "md";
    fs.SetFolder(Folder());
    int code = RunSelector(fs, [](FileSel& d) {
        d.file.SetFocus();
        TypeText("readme\n");
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Result(fs), (std::vector<std::string>{ "readme.md" }));
}

// A name is taken as users type it: "~/" is the home folder, as in a shell, and spaces after
// a name, which the field does not show, are no part of it.
TEST_F(AcceptGuiTest, TypedNamesReadTheHomeFolderAndDropTrailingSpaces)
{
    TempFolder home("qor_filesel_home");
    std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.Path().c_str(), 1);
    ForgetHomeFolder();
    ASSERT_EQ(mkdir((home.Path() + "/sub").c_str(), 0755), 0);
    MakeFolder("~");
    struct Case {
        const char* typed;
        std::vector<std::string> result; // none: the dialog stays open
        std::string folder;              // shown afterwards, relative to home
        std::string path;                // GetFilePath of the result, as the pages save it
    } cases[] = {
        { "~/x\n", { home.Path() + "/x.txt" }, "", home.Path() + "/x.txt" },
        { "~/sub/y\n", { home.Path() + "/sub/y.txt" }, "", home.Path() + "/sub/y.txt" },
        { "~/sub\n", {}, "/sub", "" },
        { "~\n", {}, "", "" },
        { "name  \n", { "name.txt" }, "", Std(Folder()) + "/name.txt" },
        { "\"my notes\"\n", { "my notes.txt" }, "", Std(Folder()) + "/my notes.txt" },
        { "~notes\n", { "~notes.txt" }, "", Std(Folder()) + "/~notes.txt" }, // an ordinary name
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileSel fs;
        fs.mode = FileSel::MODE_SAVE;
        fs.defaultext = "txt";
        fs.SetFolder(Folder());
        std::string shown;
        int code = RunSelector(fs, [&](FileSel& d) {
            d.file.SetFocus();
            TypeText(c.typed);
            if(c.result.empty()) {
                std::string want = home.Path() + c.folder;
                ASSERT_TRUE(PumpUntil([&] { return Std(d.GetFolder()) == want; }, 10000)) << Std(d.GetFolder());
                PumpFor(50);
                shown = Std(d.GetFolder());
                d.Break(2);
            }
        });
        EXPECT_EQ(code, c.result.empty() ? 2 : 1);
        EXPECT_EQ(Result(fs), c.result);
        if(c.result.empty()) {
            EXPECT_EQ(shown, home.Path() + c.folder);
        }
        else {
            EXPECT_EQ(Std(fs.GetFilePath(fs.result[0].Begin())), c.path);
        }
    }
    if(saved_home.empty())
        unsetenv("HOME");
    else
        setenv("HOME", saved_home.c_str(), 1);
    ForgetHomeFolder();
}

TEST_F(AcceptGuiTest, SavingOverAnExistingFileAsksFirst)
{
    MakeFile("taken.txt", 4);
    FileSel fs;
    fs.mode = FileSel::MODE_SAVE;
    fs.SetFolder(Folder());
    PromptSeen first, second;
    std::optional<PromptAnswer> cancel, ok;
    bool open_after_cancel = false;
    int code = RunSelector(fs, [&](FileSel& d) {
        cancel.emplace(first, "Cancel");
        d.file.SetFocus();
        TypeText("taken.txt\n");
        ASSERT_TRUE(PumpUntil([&] { return first.ran; }, 10000));
        PumpFor(50);
        open_after_cancel = d.IsOpen();
        ok.emplace(second, "OK");
        d.file.SetFocus();
        TypeKey(XK_Return);
    });
    EXPECT_TRUE(open_after_cancel);
    EXPECT_TRUE(second.ran);
    EXPECT_EQ(code, 1);
    std::string path = dir.Path("taken.txt");
    EXPECT_EQ(first.text, path + " already exists.\nDo you want to continue ?");
    EXPECT_EQ(Result(fs), (std::vector<std::string>{ "taken.txt" }));
}

TEST_F(AcceptGuiTest, OpeningAMissingNameAsksOnlyWithConfirmation)
{
    for(bool confirm : { true, false }) {
        SCOPED_TRACE(confirm ? "confirm" : "no confirm");
        FileSel fs;
        fs.confirm = confirm;
        fs.SetFolder(Folder());
        // Without confirmation a prompt would hold the run until its time limit.
        PromptSeen seen;
        std::optional<PromptAnswer> answer;
        if(confirm)
            answer.emplace(seen, "OK");
        int code = RunSelector(fs, [](FileSel& d) {
            d.file.SetFocus();
            TypeText("missing.txt\n");
        });
        EXPECT_EQ(code, 1);
        EXPECT_EQ(seen.ran, confirm);
        if(confirm) {
            EXPECT_EQ(seen.text, dir.Path("missing.txt") + " does not exist.\nDo you want to continue ?");
        }
        EXPECT_EQ(Result(fs), (std::vector<std::string>{ "missing.txt" }));
    }
}

TEST_F(AcceptGuiTest, ATypedMaskBecomesACustomType)
{
    MakeFile("main.c");
    MakeFile("main.h");
    MakeFolder("src");
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    for(int round = 1; round <= 2; round++) {
        fs.file.SetFocus();
        TypeText("*.c\n");
        ASSERT_TRUE(PumpUntil([&] { return fs.type.GetCount() == round; }));
        EXPECT_EQ(fs.type.GetValue(), Value("*.c"));
        EXPECT_EQ(fs.GetActiveMask(), "*.c");
        EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "src", "main.c" })) << "folders are never masked";
        EXPECT_EQ(fs.file.GetText(), WString());
        EXPECT_TRUE(fs.IsOpen());
    }
    EXPECT_EQ(fs.type.GetKey(1), Value("*.c")) << "only the registered masks are searched, so it is added again";
}

TEST_F(AcceptGuiTest, NamesAreCheckedByTheirExactName)
{
    // As a mask "d?ta" would find any of these folders (whichever the folder lists first)
    // and refuse the name as a directory.
    MakeFile("d?ta", 1);
    for(const char* folder : { "data", "dbta", "DCTA", "d-ta", "d ta" })
        MakeFolder(folder);
    FileSel fs;
    fs.SetFolder(Folder());
    // A prompt ("is directory.") would hold the run until its limit.
    int code = RunSelector(fs, [](FileSel& d) {
        Point p = EntryPoint(d, FindListed(d, "d?ta"));
        Click(GetHostWindow(d), p);
        Click(GetHostWindow(d), p);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Result(fs), (std::vector<std::string>{ "d?ta" }));
}

// A name picked in the list is that entry's own name: quotes, a trailing dot and a missing
// extension are part of it, so neither another existing file nor a completed name is
// returned, asked about or replaced. The field shows the name as it always did.
TEST_F(AcceptGuiTest, APickedNameIsReturnedAsItIs)
{
    for(const char* n : { "\"q\"", "q", "notes.", "notes", "README", "my notes" })
        MakeFile(n, 1);
    enum How { ENTER_IN_LIST, DOUBLE_CLICK, ENTER_IN_FIELD };
    const char* exists = " already exists.\nDo you want to continue ?";
    struct Case {
        const char* name;
        int mode;
        bool multiselect;
        How how;
        const char* field;    // what the pick put into the file field
        const char* question; // asked about the picked file (answered OK); none when null
    } cases[] = {
        { "\"q\"", FileSel::MODE_OPEN, false, ENTER_IN_LIST, "\"q\"", nullptr },
        { "\"q\"", FileSel::MODE_OPEN, true, ENTER_IN_FIELD, "\"q\"", nullptr },
        { "\"q\"", FileSel::MODE_SAVE, false, ENTER_IN_LIST, "\"q\"", exists },
        { "notes.", FileSel::MODE_OPEN, false, DOUBLE_CLICK, "notes.", nullptr },
        { "notes.", FileSel::MODE_SAVE, false, ENTER_IN_FIELD, "notes.", exists },
        { "README", FileSel::MODE_OPEN, false, ENTER_IN_FIELD, "README", nullptr },
        { "README", FileSel::MODE_SAVE, false, DOUBLE_CLICK, "README", exists },
        { "my notes", FileSel::MODE_OPEN, true, ENTER_IN_LIST, "\"my notes\"", nullptr },
        { "my notes", FileSel::MODE_SAVE, false, ENTER_IN_FIELD, "my notes", exists },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.mode == FileSel::MODE_SAVE ? " saving" : " opening") +
                     (c.multiselect ? " several" : "") + " how " + std::to_string(c.how));
        FileSel fs;
        fs.mode = c.mode;
        fs.multiselect = c.multiselect;
        fs.defaultext = "txt";
        fs.SetFolder(Folder());
        PromptsAnswered prompts("OK");
        std::string field;
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                Point p = EntryPoint(d, FindListed(d, c.name));
                Click(GetHostWindow(d), p);
                if(c.how == DOUBLE_CLICK) {
                    Click(GetHostWindow(d), p);
                    return;
                }
                ASSERT_TRUE(PumpUntil([&] { return CursorName(d) == c.name; }));
                field = Std(String(d.file.GetText()));
                if(c.how == ENTER_IN_FIELD) {
                    Click(GetHostWindow(d), CtrlPoint(d, d.file));
                    ASSERT_TRUE(PumpUntil([&] { return d.file.HasFocus(); }));
                }
                TypeKey(XK_Return);
            },
            10000);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(Result(fs), (std::vector<std::string>{ c.name }));
        if(c.how != DOUBLE_CLICK) {
            EXPECT_EQ(field, c.field);
        }
        std::vector<std::string> asked;
        if(c.question)
            asked.push_back(dir.Path(c.name) + c.question);
        EXPECT_EQ(prompts.texts, asked);
    }
}

// The rules for typed names stay, except that in open mode a typed name that is exactly a
// listed entry is that entry; a picked name that was edited counts as typed.
TEST_F(AcceptGuiTest, TypedNamesAreCompletedUnlessOpeningAListedEntry)
{
    for(const char* n : { "notes.", "README" })
        MakeFile(n, 1);
    struct Case {
        int mode;
        const char* pick; // a name picked in the list before typing; none when null
        std::vector<KeySym> keys;
        const char* typed;
        const char* result;
        const char* question; // after the path of the result; none when null
    } cases[] = {
        { FileSel::MODE_OPEN, nullptr, {}, "notes.", "notes.", nullptr },
        { FileSel::MODE_OPEN, nullptr, {}, "README", "README", nullptr },
        { FileSel::MODE_OPEN, nullptr, {}, "report", "report.txt", " does not exist.\nDo you want to continue ?" },
        // The picked README edited back to its own text.
        { FileSel::MODE_SAVE, "README", { XK_End, XK_BackSpace }, "E", "README.txt", nullptr },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pick ? c.pick : "") + c.typed);
        FileSel fs;
        fs.mode = c.mode;
        fs.defaultext = "txt";
        fs.SetFolder(Folder());
        PromptsAnswered prompts("OK");
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                if(c.pick) {
                    Click(GetHostWindow(d), EntryPoint(d, FindListed(d, c.pick)));
                    ASSERT_TRUE(PumpUntil([&] { return CursorName(d) == c.pick; }));
                }
                // The whole text is selected: typing replaces it.
                d.file.SetFocus();
                for(KeySym k : c.keys)
                    TypeKey(k);
                TypeText(c.typed);
                TypeKey(XK_Return);
            },
            10000);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(Result(fs), (std::vector<std::string>{ c.result }));
        std::vector<std::string> asked;
        if(c.question)
            asked.push_back(dir.Path(c.result) + c.question);
        EXPECT_EQ(prompts.texts, asked);
    }
}

TEST_F(AcceptGuiTest, AFolderIsNeverAcceptedAsAFile)
{
    MakeFolder("box");
    FileSel fs;
    fs.SetFolder(Folder());
    PromptSeen seen;
    std::optional<PromptAnswer> answer;
    bool still_open = false;
    int code = RunSelector(fs, [&](FileSel& d) {
        answer.emplace(seen, "OK");
        d.file.SetFocus();
        TypeText("\"box\"\n");
        ASSERT_TRUE(PumpUntil([&] { return seen.ran; }, 10000));
        PumpFor(50);
        still_open = d.IsOpen();
        d.Break(2);
    });
    EXPECT_TRUE(still_open);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(seen.text, dir.Path("box") + " is directory.");
}

TEST_F(AcceptGuiTest, ATypedPathToAFileMovesToItsFolder)
{
    MakeFolder("deep");
    MakeFile("deep/found.txt", 2);
    FileSel fs;
    fs.SetFolder(Folder());
    std::string typed = dir.Path("deep/found.txt") + "\n";
    int code = RunSelector(fs, [&](FileSel& d) {
        d.file.SetFocus();
        TypeText(typed.c_str());
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(fs.dir.GetValue(), Value(PathOf("deep")));
    EXPECT_EQ(Result(fs), (std::vector<std::string>{ "found.txt" }));
}

TEST_F(AcceptGuiTest, ChoosingAFolderReturnsTheCursorFolder)
{
    MakeFolder("inner");
    MakeFile("plain.txt");
    FileSel fs;
    fs.mode = FileSel::MODE_FOLDER;
    fs.SetFolder(Folder());
    EXPECT_EQ(fs.list.GetFile(FindListed(fs, "plain.txt")).ink, SysColorDisabled()) << "files are listed grey";
    int code = RunSelector(fs, [](FileSel& d) {
        Point p = EntryPoint(d, FindListed(d, "inner"));
        Click(GetHostWindow(d), p);
        PumpUntil([&] { return CursorName(d) == "inner"; });
        Click(GetHostWindow(d), CtrlPoint(d, d.ok));
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Result(fs), (std::vector<std::string>{ dir.Path("inner") }));
}

} // namespace
