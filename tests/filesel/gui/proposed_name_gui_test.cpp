// A name the program proposes is one Return saves under, in a folder that lists no file of
// the mask too: the accept button follows the name field whoever set it, before the dialog
// runs or while it does. Without a window manager and under openbox.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/printers.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/private_server_run.h"

#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

class ProposedNameTest : public SelectorTest {
protected:
    void CheckProposedName();
};

class ProposedNameUnderOpenbox : public ProposedNameTest {
protected:
    void SetUp() override
    {
        if(IsPrivateServerChild()) {
            ASSERT_TRUE(RequireDisplay());
        }
    }
};

void ProposedNameTest::CheckProposedName()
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

TEST_F(ProposedNameTest, ReturnSavesUnderTheProposedNameInAFolderWithNoFileOfTheMask) { CheckProposedName(); }

TEST_F(ProposedNameUnderOpenbox, ReturnSavesUnderTheProposedNameInAFolderWithNoFileOfTheMask)
{
    if(RunUnderOpenbox(1024, 768, 120000))
        return;
    CheckProposedName();
}

} // namespace
