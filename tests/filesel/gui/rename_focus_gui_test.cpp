// The rename editor and the keyboard, through the real selector without a window manager
// and under openbox: whichever way the keyboard leaves the open editor (a click on another
// control, Tab, Shift+Tab, an access key, another window), the edit ends as a cancel, so
// Down and Return then open (or save over) the entry the list highlights and rename nothing.
// And a sideways wheel turn right after the second click drops the waiting rename as a
// turn up or down does.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/private_server_run.h"
#include "tests/support/x11/test_window.h"
#include "tests/support/x11/typed_ahead.h"

#include "widgets/menu/menu_bar.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

class RenameFocusTest : public RenameSelectorTest {
protected:
    void CheckEveryWayTheKeyboardLeaves(int mode);
    void CheckSidewaysTurns();
    void CheckTheEditorsMenu();
};

// Under openbox the test body runs in a child on openbox's server: there the fixture takes
// that display, and the parent, which only starts it, needs none.
class RenameFocusUnderOpenbox : public RenameFocusTest {
protected:
    void SetUp() override
    {
        if(IsPrivateServerChild()) {
            ASSERT_TRUE(RequireDisplay());
        }
    }
};

bool IsDialogOpen(const char* title)
{
    for(Ctrl* c : GetTopCtrls())
        if(TopWindow* w = dynamic_cast<TopWindow*>(c); w && w->IsOpen() && String(w->GetTitle()) == title)
            return true;
    return false;
}

// The X focus is the selector's, and a window manager, when there is one, took it so (it
// may have moved the focus on its own as the window before closed).
bool HasXFocusSettled(const FileSel& fs)
{
    Window w = GetHostWindow(fs);
    if(XInputFocus() != w)
        return false;
    if(ReadProperty(root, "_NET_SUPPORTING_WM_CHECK").IsEmpty())
        return true;
    String active = ReadProperty(root, "_NET_ACTIVE_WINDOW");
    return active.GetLength() >= int(sizeof(long)) && Window(*reinterpret_cast<const long*>(active.Begin())) == w;
}

// A window of another program takes the X focus, then gives it back to the selector.
void ForeignWindowTakesTheFocus(FileSel& fs)
{
    TestWindow other(120, 80, Color(200, 200, 250), 880, 640);
    ASSERT_TRUE(other.MapAndWait());
    XSetInputFocus(display, other.GetWindow(), RevertToParent, X_CURRENT_TIME);
    ASSERT_TRUE(PumpUntil([&] { return !fs.list.IsRenaming(); }, 5000)) << "the other window took the focus";
    XSetInputFocus(display, GetHostWindow(fs), RevertToParent, X_CURRENT_TIME);
    ASSERT_TRUE(PumpUntil([&] { return fs.list.HasFocus() && HasXFocusSettled(fs); }, 5000))
        << "the keyboard comes back to the list";
}

// The selector's own prompt (F7, a new folder) takes the focus and is cancelled.
void PromptTakesTheFocus(FileSel& fs)
{
    DialogScript<TextInputDialog> input([](TextInputDialog&) { TypeKey(XK_Escape); });
    TypeKey(XK_F7);
    ASSERT_TRUE(PumpUntil([&] { return input.Ran() && !IsDialogOpen("New directory"); }, 10000));
    ASSERT_TRUE(PumpUntil([&] { return fs.list.HasFocus() && HasXFocusSettled(fs); }, 5000))
        << "the keyboard comes back to the list";
}

// Open mode, or save mode, where Return saves over the highlighted file after the question.
void RenameFocusTest::CheckEveryWayTheKeyboardLeaves(int mode)
{
    struct Way {
        const char* name;
        std::function<void(FileSel&)> leave;
        // The entry Down highlights next: after a relisting the list has no cursor, and Down
        // goes to its first entry.
        const char* highlighted;
    } ways[] = {
        { "click-search", [](FileSel& fs) { Click(GetHostWindow(fs), CtrlPoint(fs, fs.search)); }, "charlie.txt" },
        { "click-file", [](FileSel& fs) { Click(GetHostWindow(fs), CtrlPoint(fs, fs.file)); }, "charlie.txt" },
        { "click-place", [](FileSel& fs) { Click(GetHostWindow(fs), PlacePoint(fs, 0)); }, "alpha.txt" },
        { "tab", [](FileSel&) { TypeKey(XK_Tab); }, "charlie.txt" },
        { "shift-tab", [](FileSel&) { TypeKey(XK_Tab, { XK_Shift_L }); }, "charlie.txt" },
        { "alt-f", [](FileSel&) { TypeKey(XK_f, { XK_Alt_L }); }, "charlie.txt" },
        { "prompt", PromptTakesTheFocus, "charlie.txt" },
        { "other-window", ForeignWindowTakesTheFocus, "charlie.txt" },
    };
    const std::vector<std::string> all = { "alpha.txt", "bravo.txt", "charlie.txt" };
    for(const Way& w : ways) {
        std::string folder = std::string(mode == FileSel::MODE_SAVE ? "save-" : "open-") + w.name;
        SCOPED_TRACE(folder);
        MakeNamesFolder(folder.c_str());
        FileSel fs;
        fs.mode = mode;
        // A place of the folder itself: choosing it lists the same entries again.
        fs.AddPlace(PathOf(folder.c_str()), Image(), "Here", "PLACES:FOLDER", 0);
        fs.SetFolder(PathOf(folder.c_str()));
        PromptsAnswered prompts("OK");
        bool left = false, closed_empty = false;
        std::string highlighted;
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                ASSERT_TRUE(OpenEditorOnBravo(d));
                TypeText("qq");
                ASSERT_TRUE(PumpUntil([&] { return String(d.list.editor.GetText()) == "qq.txt"; }, 5000));
                w.leave(d);
                left = PumpUntil([&] { return !d.list.IsRenaming(); }, 5000);
                closed_empty = FolderNames(folder.c_str()) == all;
                TypeKey(XK_Down);
                PumpUntil([&] { return CursorName(d) == w.highlighted; }, 5000);
                highlighted = CursorName(d);
                TypeKey(XK_Return);
            },
            15000);
        EXPECT_TRUE(left) << "the editor closed as the keyboard left it";
        EXPECT_TRUE(closed_empty) << "closing it renamed nothing";
        EXPECT_EQ(highlighted, w.highlighted);
        EXPECT_EQ(code, IDOK);
        EXPECT_EQ(fs.result.GetCount(), 1);
        if(fs.result.GetCount() == 1) {
            EXPECT_EQ(std::string(fs.result[0].Begin()), w.highlighted)
                << "Return accepts the entry the list highlights";
        }
        EXPECT_EQ(FolderNames(folder.c_str()), all) << "no file was renamed";
        if(mode == FileSel::MODE_SAVE) {
            EXPECT_EQ(prompts.texts.size(), 1u);
            if(!prompts.texts.empty()) {
                EXPECT_EQ(prompts.texts[0], dir.Path((folder + "/" + w.highlighted).c_str()) +
                                                " already exists.\nDo you want to continue ?");
            }
        }
        else
            EXPECT_TRUE(prompts.texts.empty());
    }
}

// Buttons 6 and 7 over the list, a place and the file field, sent with the second click so
// that both arrive well within the rename's delay.
void RenameFocusTest::CheckSidewaysTurns()
{
    struct Case {
        const char* folder;
        Point (*over)(const FileSel& fs);
        unsigned button; // 6 turns left, 7 right
    } cases[] = {
        { "list-left", [](const FileSel& fs) { return CtrlPoint(fs, fs.list); }, 6 },
        { "list-right", [](const FileSel& fs) { return CtrlPoint(fs, fs.list); }, 7 },
        { "place-left", [](const FileSel& fs) { return PlacePoint(fs, 0); }, 6 },
        { "place-right", [](const FileSel& fs) { return PlacePoint(fs, 0); }, 7 },
        { "file-left", [](const FileSel& fs) { return CtrlPoint(fs, fs.file); }, 6 },
        { "file-right", [](const FileSel& fs) { return CtrlPoint(fs, fs.file); }, 7 },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        FileSel fs;
        PromptsAnswered prompts("Cancel");
        Point bravo, alpha;
        ASSERT_TRUE(ClickBravoTwice(fs, c.folder, bravo, alpha));
        Click(GetHostWindow(fs), c.over(fs), c.button);
        PumpFor(1200);
        EXPECT_FALSE(fs.list.IsRenaming());
        EXPECT_EQ(CursorName(fs), "bravo.txt");
        TypeZzAndClick(fs, alpha);
        EXPECT_TRUE(NothingRenamed(c.folder));
        EXPECT_TRUE(prompts.texts.empty());
        fs.Close();
    }
}

// The editor's own menu (a right click on it), a pop-up that takes the keyboard while it is
// open, leaves the edit open: the keyboard comes back to the editor, and Return renames.
void RenameFocusTest::CheckTheEditorsMenu()
{
    MakeNamesFolder("menu");
    FileSel fs;
    fs.SetFolder(PathOf("menu"));
    PromptsAnswered prompts("Cancel");
    bool open_meanwhile = false, back_in_editor = false;
    std::string text;
    int code = RunSelector(fs, [&](FileSel& d) {
        ASSERT_TRUE(OpenEditorOnBravo(d));
        TypeText("qq");
        DialogScript<MenuBar> menu(
            [&](MenuBar&) {
                open_meanwhile = d.list.IsRenaming() && !d.list.editor.HasFocus();
                TypeKey(XK_Escape);
            },
            [](MenuBar& m) { return m.IsPopup(); });
        Click(GetHostWindow(d), CtrlPoint(d, d.list.editor), 3);
        back_in_editor = PumpUntil([&] { return menu.Ran() && d.list.editor.HasFocus(); }, 5000);
        text = String(d.list.editor.GetText()).Begin();
        TypeKey(XK_Return);
        PumpUntil([&] { return Exists("menu/qq.txt"); }, 5000);
        TypeKey(XK_Escape);
    });
    EXPECT_TRUE(open_meanwhile) << "the menu had the keyboard, and the edit stayed open";
    EXPECT_TRUE(back_in_editor);
    EXPECT_EQ(text, "qq.txt");
    EXPECT_TRUE(Exists("menu/qq.txt") && !Exists("menu/bravo.txt")) << "Return renamed bravo.txt";
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_TRUE(prompts.texts.empty());
}

TEST_F(RenameFocusTest, TheEditEndsAsACancelWheneverTheKeyboardLeavesIt)
{
    for(int mode : { FileSel::MODE_OPEN, FileSel::MODE_SAVE })
        CheckEveryWayTheKeyboardLeaves(mode);
}

TEST_F(RenameFocusTest, ASidewaysTurnDropsAWaitingRename) { CheckSidewaysTurns(); }

TEST_F(RenameFocusTest, TheEditorsOwnMenuLeavesTheEditOpen) { CheckTheEditorsMenu(); }

TEST_F(RenameFocusUnderOpenbox, TheEditEndsAsACancelWheneverTheKeyboardLeavesIt)
{
    if(RunUnderOpenbox(1024, 768, 240000))
        return;
    for(int mode : { FileSel::MODE_OPEN, FileSel::MODE_SAVE })
        CheckEveryWayTheKeyboardLeaves(mode);
}

TEST_F(RenameFocusUnderOpenbox, ASidewaysTurnDropsAWaitingRename)
{
    if(RunUnderOpenbox(1024, 768, 120000))
        return;
    CheckSidewaysTurns();
}

TEST_F(RenameFocusUnderOpenbox, TheEditorsOwnMenuLeavesTheEditOpen)
{
    if(RunUnderOpenbox(1024, 768, 60000))
        return;
    CheckTheEditorsMenu();
}

} // namespace
