// Names with a backslash on a real X server: on this file system '\' is an ordinary
// character, so every listed name is accepted, asked about and entered under its own bytes,
// and a trailing '\' does not make a name a folder.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/printers.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace {

using namespace Qor;
using namespace QorTest;

using BackslashGuiTest = SelectorTest;

// Longer than the 5000 given to the wait for the question, so a save that asks nothing fails at
// that wait with its own message.
const int RUN_LIMIT_MS = 10000;

// A file that cannot be opened gives an empty string, so comparing with non-empty original bytes
// also catches a deleted file.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The assertion ends only this helper: after a failed write the calling test still runs on.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::vector<std::string> Result(const FileSel& fs)
{
    std::vector<std::string> names;
    for(const String& n : fs.result)
        names.push_back(Std(n));
    return names;
}

TEST_F(BackslashGuiTest, SavingOverAListedNameAsksAndCancelKeepsTheFile)
{
    const std::string original = "the bytes nobody agreed to replace";
    WriteBytes(dir.Path("a\\b.txt"), original);
    for(bool typed : { true, false }) {
        SCOPED_TRACE(typed ? "typed" : "picked in the list");
        FileSel fs;
        fs.mode = FileSel::MODE_SAVE;
        fs.SetFolder(Folder());
        PromptSeen seen;
        // Filled inside the run but declared out here, so the answerer outlives the callback and
        // is still there when the question comes up. It is declared after seen and so destroyed
        // before it.
        std::optional<PromptAnswer> cancel;
        bool open_after_cancel = false;
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                cancel.emplace(seen, "Cancel");
                if(typed) {
                    d.file.SetFocus();
                    TypeText("a\\b.txt\n");
                }
                else {
                    Point p = EntryPoint(d, FindListed(d, "a\\b.txt"));
                    Click(GetHostWindow(d), p);
                    // The second click at the same point makes a double click, which accepts the
                    // entry without the file field being typed in.
                    Click(GetHostWindow(d), p);
                }
                ASSERT_TRUE(PumpUntil([&] { return seen.ran; }, 5000)) << "saved without asking";
                PumpFor(50);
                // Read before Break, which closes the dialog itself. The code 2 tells this ending
                // from an accepted name, which gives 1.
                open_after_cancel = d.IsOpen();
                d.Break(2);
            },
            RUN_LIMIT_MS);
        EXPECT_EQ(seen.text, dir.Path("a\\b.txt") + " already exists.\nDo you want to continue ?");
        EXPECT_TRUE(open_after_cancel);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(Bytes(dir.Path("a\\b.txt")), original);
    }
}

// Each is accepted at once, as typed: no question, no other folder.
TEST_F(BackslashGuiTest, NamesWithABackslashAreFilesAcceptedAsTheyAre)
{
    MakeFile("a\\b.txt", 3);
    MakeFile("tail\\", 2);
    // Decoy for the file tail\: if the trailing backslash were read as a separator, the name would
    // lead to this folder and the dialog would stay open instead of returning 1.
    MakeFolder("tail");
    struct Case {
        int mode;
        const char* typed;
    } cases[] = {
        { FileSel::MODE_OPEN, "a\\b.txt" }, // not "…/a/b.txt does not exist."
        { FileSel::MODE_OPEN, "tail\\" },   // a file, not the folder tail
        { FileSel::MODE_SAVE, "fresh\\" },  // a new file, not a folder to enter
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileSel fs;
        fs.mode = c.mode;
        fs.SetFolder(Folder());
        // Answers whatever is asked, so an unexpected question ends up in texts instead of holding
        // the run until its limit.
        PromptsAnswered prompts("OK");
        std::string typed = std::string(c.typed) + "\n";
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                d.file.SetFocus();
                TypeText(typed.c_str());
            },
            RUN_LIMIT_MS);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(prompts.texts, std::vector<std::string>{});
        EXPECT_EQ(Result(fs), (std::vector<std::string>{ c.typed }));
        EXPECT_EQ(fs.dir.GetValue(), Value(Folder()));
    }
}

TEST_F(BackslashGuiTest, AFolderWithABackslashListsItsOwnEntries)
{
    // Two folders that differ only in how the backslash is read: in\side is one entry holding
    // mine.txt, in/side is two levels holding decoy.txt. The file listed at the end shows which
    // one was entered.
    MakeFolder("in\\side");
    MakeFile("in\\side/mine.txt");
    MakeFolder("in");
    MakeFolder("in/side");
    MakeFile("in/side/decoy.txt");
    FileSel fs;
    PromptsAnswered prompts("OK");
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    Point p = EntryPoint(fs, FindListed(fs, "in\\side"));
    Click(GetHostWindow(fs), p);
    Click(GetHostWindow(fs), p);
    // Stops on a question as well as on a folder change, so a refused folder is reported by its
    // text below.
    ASSERT_TRUE(PumpUntil([&] { return fs.dir.GetValue() != Value(Folder()) || !prompts.texts.empty(); }));
    PumpFor(50);
    EXPECT_EQ(prompts.texts, std::vector<std::string>{});
    EXPECT_EQ(fs.dir.GetValue(), Value(PathOf("in\\side")));
    EXPECT_EQ(ListedNames(fs), std::vector<std::string>{ "mine.txt" });
}

} // namespace
