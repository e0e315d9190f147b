// Moving between folders, making a folder and renaming on a real X server: up with '.'
// and Ctrl+Up (the folder left under the cursor, also when its name ends in a backslash),
// in by a double click and by a typed name, F7 for a new folder, F6 and the in-place editor
// for a rename that never replaces an entry nor moves it out of the folder, and no rename
// after a key or a wheel turn that follows the second click.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/printers.h"

#include "ctrl/x11/events/x_events.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>

#include <X11/extensions/XTest.h>

namespace {

using namespace Qor;
using namespace QorTest;

class NavigateGuiTest : public RenameSelectorTest {};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(NavigateGuiTest, UpWithDotAndCtrlUpLeavesTheCursorOnTheFolderLeft)
{
    MakeFolder("alpha");
    MakeFolder("alpha/beta");
    MakeFolder("alpha/gamma");
    MakeFile("alpha/zeta.txt");
    MakeFolder("omega");
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, PathOf("alpha/gamma")));
    fs.list.SetFocus();
    TypeText(".");
    ASSERT_TRUE(PumpUntil([&] { return fs.dir.GetValue() == PathOf("alpha"); }));
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "beta", "gamma", "zeta.txt" }));
    EXPECT_EQ(CursorName(fs), "gamma");

    // From the file field, where '.' is part of a name, Ctrl+Up goes up and moves the
    // focus to the list first, so the cursor lands on the folder left there too.
    fs.file.SetFocus();
    TypeKey(XK_Up, { XK_Control_L });
    ASSERT_TRUE(PumpUntil([&] { return fs.dir.GetValue() == Folder(); }));
    EXPECT_TRUE(fs.list.HasFocus());
    EXPECT_EQ(CursorName(fs), "alpha");
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "alpha", "omega" }));

    // Nothing is above the root folder: '.' leaves it listed.
    fs.SetFolder("/");
    EXPECT_FALSE(fs.dirup.IsEnabled());
    fs.list.SetFocus();
    TypeText(".");
    PumpFor(100);
    EXPECT_EQ(fs.dir.GetValue(), Value("/"));
    EXPECT_GT(fs.list.GetCount(), 1);
}

// Presses of a key queued faster than they are handled arrive folded into one event with a
// count; every press goes one folder up.
TEST_F(NavigateGuiTest, QuickPressesEachGoOneFolderUp)
{
    struct Case {
        const char* what;
        KeySym key;
        std::vector<KeySym> held;
        int presses;
        std::string expected; // the folder text reached, below the test folder
    };
    const Case cases[] = {
        { "dot", XK_period, {}, 5, "/l1/l2/l3" },
        { "Ctrl+Up", XK_Up, { XK_Control_L }, 7, "/l1" },
        { "more presses than folders: up to the root and no further", XK_period, {}, 100, "" },
    };
    std::string deepest = Folder().Begin();
    for(int i = 1; i <= 8; i++) {
        deepest += "/l" + std::to_string(i);
        ASSERT_EQ(mkdir(deepest.c_str(), 0755), 0);
    }
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, deepest.c_str()));
    for(const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs.SetFolder(deepest.c_str());
        fs.list.SetFocus();
        PumpFor(20);
        // All queued before the selector reads the first.
        KeyCode code = XKeysymToKeycode(display, c.key);
        for(KeySym k : c.held)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, k), true, 0);
        for(int i = 0; i < c.presses; i++) {
            XTestFakeKeyEvent(display, code, true, 0);
            XTestFakeKeyEvent(display, code, false, 0);
        }
        for(KeySym k : c.held)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, k), false, 0);
        XSync(display, false);
        String expected = c.expected.empty() ? String("/") : Folder() + c.expected.c_str();
        EXPECT_TRUE(PumpUntil([&] { return fs.dir.GetValue() == expected; }, 10000))
            << Std(fs.dir.GetValue().GetString()) << ", expected " << Std(expected);
        PumpFor(100);
        EXPECT_EQ(fs.dir.GetValue(), Value(expected)) << "no press is handled twice";
    }
}

// On this file system a backslash is a character of a name: going up from "x\\" (beside
// a folder "x") or from "\\" goes one folder up, with the cursor on the folder left, which
// is what choosing a folder then returns.
TEST_F(NavigateGuiTest, UpFromAFolderWhoseNameEndsInABackslash)
{
    MakeFolder("x");
    MakeFolder("x\\");
    MakeFolder("\\");
    struct Case {
        const char* folder;
        bool button; // the dirup button, else Ctrl+Up
    } cases[] = {
        { "x\\", false },
        { "x\\", true },
        { "\\", false },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + (c.button ? " by the button" : " by Ctrl+Up"));
        FileSel fs;
        fs.mode = FileSel::MODE_FOLDER;
        fs.SetFolder(PathOf(c.folder));
        bool up = false;
        std::string cursor;
        int code = RunSelector(fs, [&](FileSel& d) {
            d.list.SetFocus();
            if(c.button)
                Click(GetHostWindow(d), CtrlPoint(d, d.dirup));
            else
                TypeKey(XK_Up, { XK_Control_L });
            up = PumpUntil([&] { return d.dir.GetValue() != Value(PathOf(c.folder)); });
            PumpFor(50);
            cursor = CursorName(d);
            Click(GetHostWindow(d), CtrlPoint(d, d.ok));
        });
        EXPECT_TRUE(up);
        EXPECT_EQ(fs.dir.GetValue(), Value(Folder()));
        EXPECT_EQ(cursor, c.folder);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(Std(fs.result.GetCount() ? fs.result[0] : String()), dir.Path(c.folder));
    }
}

TEST_F(NavigateGuiTest, IntoAFolderByDoubleClickAndByTypedName)
{
    MakeFolder("docs");
    MakeFile("docs/letter.txt");
    MakeFolder("pics");
    MakeFile("pics/cat.png");
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    Point p = EntryPoint(fs, FindListed(fs, "docs"));
    Click(GetHostWindow(fs), p);
    Click(GetHostWindow(fs), p);
    ASSERT_TRUE(PumpUntil([&] { return fs.dir.GetValue() == PathOf("docs"); }));
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "letter.txt" }));

    fs.SetFolder(Folder());
    fs.file.SetFocus();
    TypeText("pics\n");
    ASSERT_TRUE(PumpUntil([&] { return fs.dir.GetValue() == PathOf("pics"); }));
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "cat.png" }));
    EXPECT_TRUE(fs.IsOpen()) << "entering a folder accepts nothing";

    // ".." typed into the file field goes up.
    fs.file.SetFocus();
    TypeText("..\n");
    ASSERT_TRUE(PumpUntil([&] { return fs.dir.GetValue() == Folder(); }));
}

TEST_F(NavigateGuiTest, NewFolderIsMadeAndPutUnderTheCursor)
{
    MakeFolder("existing");
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    fs.list.SetFocus();
    {
        DialogScript<TextInputDialog> input([](TextInputDialog&) { TypeText("Fresh folder\n"); });
        TypeKey(XK_F7);
        ASSERT_TRUE(PumpUntil([&] { return CursorName(fs) == "Fresh folder"; }, 10000));
        EXPECT_TRUE(input.Ran());
    }
    EXPECT_TRUE(Exists("Fresh folder"));
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "existing", "Fresh folder" }));

    // A name that exists is reported with the system's reason; the listing stays.
    PromptSeen seen;
    std::optional<PromptAnswer> answer;
    DialogScript<TextInputDialog> input([&](TextInputDialog&) {
        answer.emplace(seen, "OK");
        TypeText("existing\n");
    });
    fs.list.SetFocus();
    TypeKey(XK_F7);
    ASSERT_TRUE(PumpUntil([&] { return seen.ran; }, 10000));
    PumpFor(50);
    EXPECT_NE(seen.text.find("Creating directory failed"), std::string::npos) << seen.text;
    EXPECT_NE(seen.text.find("File exists"), std::string::npos) << seen.text;
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "existing", "Fresh folder" }));
}

TEST_F(NavigateGuiTest, RenameInPlace)
{
    MakeFile("draft.txt", 3);
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    Click(GetHostWindow(fs), EntryPoint(fs, FindListed(fs, "draft.txt")));
    ASSERT_TRUE(PumpUntil([&] { return CursorName(fs) == "draft.txt"; }));
    TypeKey(XK_F6);
    ASSERT_TRUE(PumpUntil([&] { return fs.list.IsRenaming(); }));
    // The part before the extension is selected: typing replaces it.
    TypeText("final\n");
    ASSERT_TRUE(PumpUntil([&] { return CursorName(fs) == "final.txt"; }));
    EXPECT_FALSE(Exists("draft.txt"));
    EXPECT_EQ(ReadFile(dir.Path("final.txt")), "xxx");
    EXPECT_EQ(ListedNames(fs), (std::vector<std::string>{ "final.txt" }));
}

// A key pressed right after the second click on the cursor entry, before the rename editor
// would open, drops the rename: no editor opens on the entry the key moved to (Down), nor
// behind the question that accepting asks (Enter when saving), and nothing is renamed.
TEST_F(NavigateGuiTest, AKeyRightAfterTheSecondClickRenamesNothing)
{
    struct Case {
        const char* what;
        const char* folder; // each its own, so that a rename in one leaves the next alone
        int mode;
        KeySym key;
        size_t prompts; // the questions asked (and cancelled)
    } cases[] = {
        { "Down", "down", FileSel::MODE_OPEN, XK_Down, 0 },
        { "Enter when saving", "enter", FileSel::MODE_SAVE, XK_Return, 1 },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSel fs;
        fs.mode = c.mode;
        PromptsAnswered prompts("Cancel");
        Point bravo, alpha;
        ASSERT_TRUE(ClickBravoTwice(fs, c.folder, bravo, alpha));
        TypeKey(c.key);
        PumpFor(1200);
        EXPECT_FALSE(fs.list.IsRenaming());
        EXPECT_EQ(prompts.texts.size(), c.prompts);
        EXPECT_TRUE(fs.IsOpen());
        TypeZzAndClick(fs, alpha);
        std::string in = std::string(c.folder) + "/";
        for(const std::string& n : names)
            EXPECT_TRUE(Exists((in + n).c_str())) << n;
        EXPECT_FALSE(Exists((in + "zz.txt").c_str()));
        fs.Close();
    }
}

// A wheel turn right after the second click on the cursor entry drops the rename as a key
// does, also over a list too short to scroll; without one the editor opens on that entry.
TEST_F(NavigateGuiTest, AWheelTurnRightAfterTheSecondClickRenamesNothing)
{
    struct Case {
        const char* folder; // each its own, so that a rename in one leaves the next alone
        int mode;
        unsigned button; // 4 turns the wheel up, 5 down; 0 leaves it alone
    } cases[] = {
        { "open-down", FileSel::MODE_OPEN, 5 }, { "open-up", FileSel::MODE_OPEN, 4 },
        { "save-down", FileSel::MODE_SAVE, 5 }, { "save-up", FileSel::MODE_SAVE, 4 },
        { "open-none", FileSel::MODE_OPEN, 0 }, { "save-none", FileSel::MODE_SAVE, 0 },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        FileSel fs;
        fs.mode = c.mode;
        PromptsAnswered prompts("Cancel");
        Point bravo, alpha;
        ASSERT_TRUE(ClickBravoTwice(fs, c.folder, bravo, alpha));
        const ScrollBar& bar = fs.list.GetScrollBar();
        ASSERT_LE(bar.GetTotal(), bar.GetPage()) << "the list must be too short to scroll";
        if(c.button) {
            Click(GetHostWindow(fs), bravo, c.button);
            PumpFor(1200);
            EXPECT_FALSE(fs.list.IsRenaming());
        }
        else {
            ASSERT_TRUE(PumpUntil([&] { return fs.list.IsRenaming(); }, 5000));
            EXPECT_EQ(String(fs.list.editor.GetText()), "bravo.txt");
        }
        EXPECT_EQ(CursorName(fs), "bravo.txt");
        TypeZzAndClick(fs, alpha);
        std::string in = std::string(c.folder) + "/";
        EXPECT_TRUE(prompts.texts.empty());
        EXPECT_TRUE(fs.IsOpen());
        EXPECT_EQ(Exists((in + "bravo.txt").c_str()), c.button != 0);
        EXPECT_EQ(Exists((in + "zz.txt").c_str()), c.button == 0);
        for(const char* n : { "alpha.txt", "charlie.txt" })
            EXPECT_TRUE(Exists((in + n).c_str())) << n;
        fs.Close();
    }
}

TEST_F(NavigateGuiTest, RenameNeverReplacesAnEntryNorLeavesTheFolder)
{
    MakeFile("a.txt", 1);
    MakeFile("b.txt", 2);
    MakeFolder("sub");
    struct Case {
        const char* typed; // replaces the "a" before ".txt"
        const char* message;
    } cases[] = {
        { "b", "already exists" },
        { "sub/a", "must not contain" },
        { "../a", "must not contain" },
    };
    // The folder's parent is the shared temporary folder: another program may keep an a.txt there.
    const bool outside_before = Exists("../a.txt");
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    for(const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fs.Reload();
        Click(GetHostWindow(fs), EntryPoint(fs, FindListed(fs, "a.txt")));
        ASSERT_TRUE(PumpUntil([&] { return CursorName(fs) == "a.txt"; }));
        TypeKey(XK_F6);
        ASSERT_TRUE(PumpUntil([&] { return fs.list.IsRenaming(); }));
        PromptSeen seen;
        PromptAnswer answer(seen, "OK");
        TypeText(c.typed);
        TypeKey(XK_Return);
        ASSERT_TRUE(PumpUntil([&] { return seen.ran; }, 10000));
        PumpFor(50);
        EXPECT_NE(seen.text.find("Renaming of file failed"), std::string::npos) << seen.text;
        EXPECT_NE(seen.text.find(c.message), std::string::npos) << seen.text;
        EXPECT_EQ(ReadFile(dir.Path("a.txt")), "x");
        EXPECT_EQ(ReadFile(dir.Path("b.txt")), "xx");
        EXPECT_FALSE(Exists("sub/a.txt"));
        EXPECT_EQ(Exists("../a.txt"), outside_before);
    }
}

} // namespace
