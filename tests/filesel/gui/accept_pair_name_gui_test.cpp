// Accepting on a real X server a name with a character beyond U+FFFF, typed by its Unicode
// keysym: saving over such an existing file asks the question with the name in it.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/x11/compose_keys.h"

#include <optional>

namespace {

using namespace Qor;
using namespace QorTest;

using AcceptPairNameGuiTest = SelectorTest;

TEST_F(AcceptPairNameGuiTest, SavingOverAFileNamedBeyondTheBasicPlaneAsksWithItsName)
{
    const char* name = "\xF0\x9F\x98\x80.txt"; // 😀.txt, in its four bytes as the system has it
    MakeFile(name, 4);
    const KeySym grin = 0x1000000 + 0x1F600;
    ASSERT_TRUE(MapSpareKey(grin));
    FileSel fs;
    fs.mode = FileSel::MODE_SAVE;
    fs.SetFolder(Folder());
    PromptSeen seen;
    std::optional<PromptAnswer> ok;
    int code = RunSelector(fs, [&](FileSel& d) {
        ok.emplace(seen, "OK");
        d.file.SetFocus();
        TypeKey(grin);
        TypeText(".txt\n");
    });
    EXPECT_TRUE(seen.ran);
    EXPECT_EQ(seen.text, dir.Path(name) + " already exists.\nDo you want to continue ?");
    EXPECT_EQ(code, 1);
    ASSERT_EQ(fs.result.GetCount(), 1);
    EXPECT_EQ(std::string(fs.result[0].Begin()), name);
}

} // namespace
