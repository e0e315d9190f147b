// The save selector proposes no name the user did not choose: opened over a folder of files,
// with the keyboard in the list, its file field holds the name the program put there, or
// nothing, until the user moves the list's cursor himself. Return then saves the program's
// name, or nothing; an arrow puts the name of the entry it reaches into the field. Without a
// window manager and under openbox. A name the program proposes saves in a folder that lists
// no file of the mask too, and in one that lists a subfolder first, where the list's own
// cursor stands on that folder.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/x11/openbox_run.h"
#include "tests/support/printers.h"
#include "tests/support/x11/private_server_run.h"

#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

class SaveNameTest : public SelectorTest {
protected:
    void CheckSaveNames();
    void CheckProposedName();
    void CheckBesideASubfolder();
};

class SaveNameUnderOpenbox : public SaveNameTest {
protected:
    void SetUp() override
    {
        if(IsPrivateServerChild()) {
            ASSERT_TRUE(RequireDisplay());
        }
    }
};

std::string FieldText(const FileSel& fs) { return Std(String(fs.file.GetText())); }

void SaveNameTest::CheckSaveNames()
{
    struct Case {
        const char* name;
        const char* proposed; // what the program puts into the file field; "" none
        bool subfolder;       // a folder "sub" of files lists first: Return enters it
        std::vector<KeySym> keys;
        // The field once the keys are handled while the dialog stays open; empty when they
        // end it.
        std::string field_after;
        bool saves; // the keys end the dialog with the proposed name
    } cases[] = {
        { "none-return-return", "", false, { XK_Return, XK_Return }, "", false },
        { "proposed-return", "draft.txt", false, { XK_Return, XK_Return }, "", true },
        { "none-down", "", false, { XK_Down }, "bravo.txt", false },
        { "none-up", "", false, { XK_Up }, "alpha.txt", false },
        { "proposed-down", "draft.txt", false, { XK_Down }, "bravo.txt", false },
        // Entering a folder puts the cursor on its first entry, a file: that is no choice of
        // it either.
        { "none-folder-return-return", "", true, { XK_Return, XK_Return }, "", false },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFolder(c.name);
        std::string folder = c.name;
        std::string listed = folder;
        if(c.subfolder) {
            MakeFolder((folder + "/sub").c_str());
            listed = folder + "/sub";
        }
        for(const std::string& in : { folder, listed })
            for(const char* n : { "alpha.txt", "bravo.txt", "charlie.txt" })
                MakeFile((in + "/" + n).c_str(), 1);
        FileSel fs;
        fs.mode = FileSel::MODE_SAVE;
        fs.SetFolder(PathOf(folder.c_str()));
        fs.file.SetText(WString(c.proposed));
        PromptsAnswered prompts("Cancel");
        std::string field_at_opening, field_after;
        bool open_after = false;
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                ASSERT_TRUE(PumpUntil([&] { return d.list.HasFocus() && d.list.GetCursor() >= 0; }, 5000))
                    << "the list takes the keyboard and a cursor as the dialog opens";
                field_at_opening = FieldText(d);
                bool arrow = false;
                for(KeySym k : c.keys) {
                    TypeKey(k);
                    arrow = arrow || k == XK_Down || k == XK_Up;
                    if(k == XK_Return)
                        PumpFor(300); // what a Return does, it does at once
                }
                if(arrow)
                    PumpUntil([&] { return FieldText(d) == c.field_after; }, 5000);
                if(c.subfolder)
                    PumpUntil([&] { return d.GetFolder() == PathOf(listed.c_str()); }, 5000);
                field_after = FieldText(d);
                open_after = d.IsOpen() && d.IsInLoop();
                if(open_after)
                    TypeKey(XK_Escape);
            },
            15000);
        EXPECT_EQ(field_at_opening, c.proposed) << "the field holds the program's name, or nothing";
        EXPECT_EQ(prompts.texts, std::vector<std::string>{}) << "nothing asked";
        if(c.saves) {
            EXPECT_EQ(code, IDOK);
            ASSERT_EQ(fs.result.GetCount(), 1);
            EXPECT_EQ(Std(fs.result[0]), c.proposed);
            continue;
        }
        EXPECT_TRUE(open_after) << "the keys ended the dialog";
        EXPECT_EQ(field_after, c.field_after);
        EXPECT_EQ(code, IDCANCEL) << (fs.result.GetCount() ? fs.result[0].Begin() : "");
    }
}

// A name the program proposes is one Return saves under, in a folder that lists no file of
// the mask too: the accept button follows the name field whoever set it, before the dialog
// runs or while it does.
void SaveNameTest::CheckProposedName()
{
    struct Case {
        const char* folder;
        std::vector<const char*> files; // none of the mask
        bool while_running;             // the program sets the name once the dialog shows
    } cases[] = {
        { "empty", {}, false },
        { "other-files", { "notes.txt", "old.pdf" }, false },
        { "empty-while-running", {}, true },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        MakeFolder(c.folder);
        for(const char* n : c.files)
            MakeFile((std::string(c.folder) + "/" + n).c_str());
        FileSel fs;
        fs.mode = FileSel::MODE_SAVE;
        fs.masks.Add("*.csv");
        fs.type.Add(0, "Tables (*.csv)");
        fs.type.SetValue(0);
        fs.SetFolder(PathOf(c.folder));
        if(!c.while_running)
            fs.file.SetText(WString("expenses.csv"));
        bool enabled = false;
        std::string label;
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                ASSERT_TRUE(PumpUntil([&] { return d.list.HasFocus(); }, 5000)) << "the keyboard in the list";
                if(c.while_running)
                    d.file.SetText(WString("expenses.csv"));
                PumpFor(20);
                enabled = d.ok.IsEnabled();
                label = Std(d.ok.GetLabel());
                TypeKey(XK_Return);
                PumpFor(300); // what Return does, it does at once
                if(d.IsOpen() && d.IsInLoop())
                    TypeKey(XK_Escape);
            },
            15000);
        EXPECT_TRUE(enabled) << "the accept button with a name in the field";
        EXPECT_EQ(label, "Save");
        EXPECT_EQ(code, IDOK) << "Return saves under the proposed name";
        ASSERT_EQ(fs.result.GetCount(), 1);
        EXPECT_EQ(Std(fs.result[0]), "expenses.csv");
    }
}

// Over a folder holding sub/ and a.txt the list's own cursor stands on sub as the dialog
// opens: Return and the accept button still save the proposed name in the folder shown. Only
// a cursor the user moved onto sub makes Return enter it.
void SaveNameTest::CheckBesideASubfolder()
{
    enum How { RETURN, BUTTON };
    struct Case {
        const char* folder;
        std::vector<KeySym> keys; // before the Return or the click
        How how;
        bool saves; // else the dialog enters sub and stays open
    } cases[] = {
        { "return", {}, RETURN, true },
        { "button", {}, BUTTON, true },
        { "home-return", { XK_Home }, RETURN, false },
        { "down-up-return", { XK_Down, XK_Up }, RETURN, false },
        { "down-up-button", { XK_Down, XK_Up }, BUTTON, false },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        MakeFolder(c.folder);
        MakeFolder((std::string(c.folder) + "/sub").c_str());
        MakeFile((std::string(c.folder) + "/a.txt").c_str(), 1);
        FileSel fs;
        fs.mode = FileSel::MODE_SAVE;
        fs.masks.Add("*.txt");
        fs.type.Add(0, "Texts (*.txt)");
        fs.type.SetValue(0);
        fs.SetFolder(PathOf(c.folder));
        fs.file.SetText(WString("report.txt"));
        PromptsAnswered prompts("Cancel");
        std::string cursor_at_opening, label_at_opening, label_before, folder_after;
        bool open_after = false;
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                ASSERT_TRUE(PumpUntil([&] { return d.list.HasFocus() && d.list.GetCursor() >= 0; }, 5000));
                cursor_at_opening = CursorName(d);
                label_at_opening = Std(d.ok.GetLabel());
                for(KeySym k : c.keys)
                    TypeKey(k);
                if(!c.keys.empty()) // the keys handled: the user's cursor on sub
                    PumpUntil([&] { return CursorName(d) == "sub" && Std(d.ok.GetLabel()) == "Open"; }, 5000);
                PumpFor(20);
                label_before = Std(d.ok.GetLabel());
                if(c.how == RETURN)
                    TypeKey(XK_Return);
                else
                    Click(GetHostWindow(d), CtrlPoint(d, d.ok));
                if(!c.saves)
                    PumpUntil([&] { return d.GetFolder() != PathOf(c.folder); }, 5000);
                PumpFor(300); // what a Return or a click does, it does at once
                open_after = d.IsOpen() && d.IsInLoop();
                folder_after = Std(d.GetFolder());
                if(open_after)
                    TypeKey(XK_Escape);
            },
            15000);
        EXPECT_EQ(cursor_at_opening, "sub") << "the list's own cursor on the folder listed first";
        EXPECT_EQ(label_at_opening, "Save");
        EXPECT_EQ(label_before, c.saves ? "Save" : "Open");
        EXPECT_EQ(prompts.texts, std::vector<std::string>{}) << "nothing asked";
        if(c.saves) {
            EXPECT_EQ(code, IDOK);
            ASSERT_EQ(fs.result.GetCount(), 1);
            EXPECT_EQ(Std(fs.GetFilePath(fs.result[0].Begin())), Std(PathOf(c.folder)) + "/report.txt")
                << "saved in the folder shown";
            continue;
        }
        EXPECT_EQ(code, IDCANCEL) << (fs.result.GetCount() ? fs.result[0].Begin() : "");
        EXPECT_TRUE(open_after);
        EXPECT_EQ(folder_after, Std(PathOf(c.folder)) + "/sub") << "the folder the user moved onto is entered";
    }
}

TEST_F(SaveNameTest, TheFieldHoldsTheProgramsNameUntilTheUserMovesTheCursor) { CheckSaveNames(); }

TEST_F(SaveNameTest, AProposedNameIsSavedInTheFolderShownBesideASubfolder) { CheckBesideASubfolder(); }

TEST_F(SaveNameUnderOpenbox, AProposedNameIsSavedInTheFolderShownBesideASubfolder)
{
    if(RunUnderOpenbox(1024, 768, 120000))
        return;
    CheckBesideASubfolder();
}

TEST_F(SaveNameUnderOpenbox, TheFieldHoldsTheProgramsNameUntilTheUserMovesTheCursor)
{
    if(RunUnderOpenbox(1024, 768, 120000))
        return;
    CheckSaveNames();
}

TEST_F(SaveNameTest, ReturnSavesUnderTheProposedNameInAFolderWithNoFileOfTheMask) { CheckProposedName(); }

TEST_F(SaveNameUnderOpenbox, ReturnSavesUnderTheProposedNameInAFolderWithNoFileOfTheMask)
{
    if(RunUnderOpenbox(1024, 768, 120000))
        return;
    CheckProposedName();
}

} // namespace
