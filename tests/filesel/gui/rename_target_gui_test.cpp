// What a click or key does while the rename editor is open, through the real selector without a
// window manager and under openbox, in open and save mode, with a typed name that moves the
// entry in the sorted list (qq) and one that keeps its place (bz): a click on another entry
// (a double click, or a click and Return), Down or a right click take the typed name and then
// act on the entry the user clicked or moved to, wherever the relisting put it, and on none
// when another program removed it; a click on the accept button ends the edit as a cancel and
// accepts the highlighted entry; a rename that fails because another program removed the file
// lists the folder again.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/private_server_run.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

class RenameTargetTest : public RenameSelectorTest {
protected:
    void CheckWhereTheInputActs(int mode);
};

// Under openbox the test body runs in a child on openbox's server: there the fixture takes
// that display, and the parent, which only starts it, needs none.
class RenameTargetUnderOpenbox : public RenameTargetTest {
protected:
    void SetUp() override
    {
        if(IsPrivateServerChild()) {
            ASSERT_TRUE(RequireDisplay());
        }
    }
};

// Where alpha.txt and charlie.txt were shown while the editor was open on bravo.txt.
struct Shown {
    Point alpha, charlie;
};

// Waits until the input ended the edit, then Return accepts what the list highlights.
void ReturnOnceTheEditEnded(FileSel& fs)
{
    EXPECT_TRUE(PumpUntil([&] { return !fs.list.IsRenaming(); }, 5000)) << "the edit ended";
    TypeKey(XK_Return);
}

void DoubleClick(FileSel& fs, Point p)
{
    Click(GetHostWindow(fs), p);
    Click(GetHostWindow(fs), p);
}

void RenameTargetTest::CheckWhereTheInputActs(int mode)
{
    struct Way {
        const char* name;
        // Runs with the editor open on bravo.txt and the new name typed; the dialog ends
        // meanwhile or by itself afterwards.
        std::function<void(FileSel&, Shown)> act;
        // The folder afterwards; "*" stands for the renamed bravo.txt.
        std::vector<std::string> on_disk;
        const char* answer;            // the entry the dialog accepts; null: the user cancels it
        const char* failure = nullptr; // what the one message shown says, when there is one
    } ways[] = {
        { "double-click",
          [](FileSel& fs, Shown at) { DoubleClick(fs, at.charlie); },
          { "alpha.txt", "*", "charlie.txt" },
          "charlie.txt" },
        { "click-return",
          [](FileSel& fs, Shown at) {
              Click(GetHostWindow(fs), at.charlie);
              ReturnOnceTheEditEnded(fs);
          },
          { "alpha.txt", "*", "charlie.txt" },
          "charlie.txt" },
        { "right-click-return",
          [](FileSel& fs, Shown at) {
              Click(GetHostWindow(fs), at.charlie, 3);
              ReturnOnceTheEditEnded(fs);
          },
          { "alpha.txt", "*", "charlie.txt" },
          "charlie.txt" },
        { "down-return",
          [](FileSel& fs, Shown) {
              TypeKey(XK_Down);
              ReturnOnceTheEditEnded(fs);
          },
          { "alpha.txt", "*", "charlie.txt" },
          "charlie.txt" },
        { "accept-button",
          [](FileSel& fs, Shown) { Click(GetHostWindow(fs), CtrlPoint(fs, fs.ok)); },
          { "alpha.txt", "bravo.txt", "charlie.txt" },
          "bravo.txt" },
        // Another program removes the file being renamed: the rename fails and the list
        // shows the folder as it is.
        { "renamed-one-vanished",
          [](FileSel& fs, Shown) {
              unlink(fs.GetFilePath("bravo.txt").Begin());
              TypeKey(XK_Return);
              EXPECT_TRUE(PumpUntil([&] { return FindListed(fs, "bravo.txt") < 0; }, 5000))
                  << "the failed rename listed the folder again";
              // A window manager gives the keyboard back once the message is gone, in its own
              // time: the user types on when the dialog has it, as the list shows.
              EXPECT_TRUE(PumpUntil([&] { return fs.list.HasFocus(); }, 5000)) << "the list has the keyboard back";
              TypeKey(XK_Escape);
          },
          { "alpha.txt", "charlie.txt" },
          nullptr,
          "No such file or directory" },
        // Another program removes the entry clicked: the relisting moves charlie.txt onto its
        // row, and the double click opens nothing.
        { "clicked-one-vanished",
          [](FileSel& fs, Shown at) {
              unlink(fs.GetFilePath("alpha.txt").Begin());
              DoubleClick(fs, at.alpha);
              EXPECT_TRUE(PumpUntil([&] { return !fs.list.IsRenaming(); }, 5000)) << "the edit ended";
              PumpFor(300);
              TypeKey(XK_Escape);
          },
          { "*", "charlie.txt" },
          nullptr },
    };
    for(const Way& w : ways) {
        for(const char* typed : { "qq", "bz" }) {
            std::string folder = std::string(mode == FileSel::MODE_SAVE ? "save-" : "open-") + w.name + "-" + typed;
            std::string renamed = std::string(typed) + ".txt";
            SCOPED_TRACE(folder);
            MakeNamesFolder(folder.c_str());
            FileSel fs;
            fs.mode = mode;
            fs.SetFolder(PathOf(folder.c_str()));
            PromptsAnswered prompts("OK");
            int code = RunSelector(
                fs,
                [&](FileSel& d) {
                    ASSERT_TRUE(OpenEditorOnBravo(d));
                    TypeText(typed);
                    ASSERT_TRUE(PumpUntil([&] { return String(d.list.editor.GetText()) == renamed.c_str(); }, 5000));
                    w.act(d,
                          { EntryPoint(d, FindListed(d, "alpha.txt")), EntryPoint(d, FindListed(d, "charlie.txt")) });
                },
                15000);
            std::vector<std::string> on_disk;
            for(const std::string& n : w.on_disk)
                on_disk.push_back(n == "*" ? renamed : n);
            std::sort(on_disk.begin(), on_disk.end());
            EXPECT_EQ(FolderNames(folder.c_str()), on_disk);
            if(w.failure) {
                EXPECT_EQ(prompts.texts.size(), 1u);
                if(!prompts.texts.empty()) {
                    EXPECT_NE(prompts.texts[0].find(w.failure), std::string::npos) << prompts.texts[0];
                }
            }
            if(!w.answer) {
                EXPECT_EQ(code, IDCANCEL);
                if(!w.failure) {
                    EXPECT_TRUE(prompts.texts.empty());
                }
                continue;
            }
            EXPECT_EQ(code, IDOK);
            EXPECT_EQ(fs.result.GetCount(), 1);
            if(fs.result.GetCount() == 1) {
                EXPECT_EQ(std::string(fs.result[0].Begin()), w.answer) << "the dialog accepts the entry the user meant";
            }
            std::vector<std::string> asked;
            if(mode == FileSel::MODE_SAVE)
                asked.push_back(dir.Path((folder + "/" + w.answer).c_str()) +
                                " already exists.\nDo you want to continue ?");
            EXPECT_EQ(prompts.texts, asked);
        }
    }
}

TEST_F(RenameTargetTest, InputWhileTheEditorIsOpenActsOnTheEntryMeantInOpenMode)
{
    CheckWhereTheInputActs(FileSel::MODE_OPEN);
}

TEST_F(RenameTargetTest, InputWhileTheEditorIsOpenActsOnTheEntryMeantInSaveMode)
{
    CheckWhereTheInputActs(FileSel::MODE_SAVE);
}

TEST_F(RenameTargetUnderOpenbox, InputWhileTheEditorIsOpenActsOnTheEntryMeantInOpenMode)
{
    if(RunUnderOpenbox(1024, 768, 240000))
        return;
    CheckWhereTheInputActs(FileSel::MODE_OPEN);
}

TEST_F(RenameTargetUnderOpenbox, InputWhileTheEditorIsOpenActsOnTheEntryMeantInSaveMode)
{
    if(RunUnderOpenbox(1024, 768, 240000))
        return;
    CheckWhereTheInputActs(FileSel::MODE_SAVE);
}

} // namespace
