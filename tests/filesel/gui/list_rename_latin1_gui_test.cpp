// The file list's rename editor on names with a byte that is not UTF-8 (a Latin-1 name on a
// UTF-8 system): the stem is selected up to the extension as for any other name, so a name
// typed over it keeps the extension, and the other bytes of the name stay as they were.
#include "filesel/list/file_list.h"

#include "tests/support/lambda_callback.h"
#include "tests/support/x11/input_window.h"

#include "draw/font/font.h"

#include <X11/keysym.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

class FileListRenameLatin1Gui : public PrivateDisplayTest {
protected:
    FileList list;
    std::optional<OpenInput> window;
    std::vector<std::pair<std::string, std::string>> renames;

    void SetUp() override
    {
        PrivateDisplayTest::SetUp();
        list.WhenRename = Lambda<const String&, const String&>(
            [this](const String& a, const String& b) { renames.emplace_back(a.Begin(), b.Begin()); });
        window.emplace(list, Rect(40, 40, 340, 240));
        ASSERT_TRUE(window->IsOpen());
        MovePointer(window->GetWindow(), Point(250, 180));
        PumpFor(50);
    }
    void TearDown() override
    {
        window.reset();
        PrivateDisplayTest::TearDown();
    }
};

TEST_F(FileListRenameLatin1Gui, TheStemEndsAtTheDotAfterAnInvalidByte)
{
    struct Case {
        const char* name;
        int stem; // units of the decoded name before the dot
        const char* renamed;
    } cases[] = {
        { "n\xe9.txt", 2, "x.txt" },       // the dot is kept escaped with the byte before it
        { "\xe9-latin1.txt", 8, "x.txt" }, // the dot is a character of its own
        { "caf\xe9", 4, "x" },             // no extension: the whole name
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.Clear();
        renames.clear();
        list.Add(c.name, Image(), GetStandardFont(), Color(0, 0, 0), false, 10, Qor::Time(), Color(), "",
                 GetStandardFont(), Value(), Color(), false, false);
        list.SetCursor(0);
        list.StartRename();
        ASSERT_TRUE(PumpUntil([&] { return list.IsRenaming() && list.editor.HasFocus(); }, 5000));
        int from = 0, to = 0;
        list.editor.GetSelection(from, to);
        EXPECT_EQ(std::make_pair(from, to), std::make_pair(0, c.stem));
        TypeText("x");
        TypeKey(XK_Return);
        ASSERT_TRUE(PumpUntil([&] { return !renames.empty(); }, 5000));
        EXPECT_EQ(renames, (std::vector<std::pair<std::string, std::string>>{ { c.name, c.renamed } }));
    }
}

} // namespace
