// Letters typed into the file list search in every script, as users type them: by their own
// keys, in either case, and composed from a dead key. The list narrows to what the search
// found; a search that found one entry gives it the cursor, so that Return opens it and the
// accept button is enabled.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/printers.h"
#include "tests/support/x11/compose_keys.h"

#include "ctrl/x11/events/x_events.h"

#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

class SearchScriptsGuiTest : public SelectorTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        SelectorTest::TearDown();
    }
};

// A Unicode keysym: the code point plus 0x1000000.
constexpr KeySym Uni(int c) { return KeySym(0x1000000 + c); }

TEST_F(SearchScriptsGuiTest, ASearchInAnyScriptOpensWhatItFound)
{
    LocaleScope locale("en_US.UTF-8");
    ASSERT_TRUE(locale.ok) << "the en_US.UTF-8 locale is missing: tools/install-deps.sh generates it";
    ASSERT_TRUE(OpenInputMethod()) << "no input method for en_US.UTF-8";
    struct Case {
        const char* what;
        std::vector<KeySym> keys;
        const char* found;
    } cases[] = {
        { "o-diaeresis", { XK_odiaeresis }, "\xC3\x96lkanne.txt" },
        { "capital-o-diaeresis", { XK_Odiaeresis }, "\xC3\x96lkanne.txt" },
        { "dead-diaeresis-o", { XK_dead_diaeresis, XK_o }, "\xC3\x96lkanne.txt" },
        { "thai-so-suea",
          { Uni(0x0E2A) },
          "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5.txt" },
        { "cyrillic-small-zhe", { Uni(0x0436) }, "\xD0\x96\xD0\xA3\xD0\xA0\xD0\x9D\xD0\x90\xD0\x9B.txt" },
    };
    std::vector<std::string> files = { "Apfel.txt", "Birne.txt" };
    for(const Case& c : cases)
        files.push_back(c.found);
    for(const std::string& f : files)
        MakeFile(f.c_str());
    for(const Case& c : cases)
        for(KeySym k : c.keys) {
            if(!XKeysymToKeycode(display, k)) {
                ASSERT_TRUE(MapSpareKey(k)) << c.what;
            }
        }
    for(const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSel fs;
        fs.SetFolder(Folder());
        std::vector<std::string> listed;
        std::string cursor;
        bool enabled = false;
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                ASSERT_TRUE(PumpUntil([&] { return d.list.HasFocus(); }, 5000)) << "the keyboard in the list";
                for(KeySym k : c.keys)
                    TypeKey(k);
                PumpUntil([&] { return ListedNames(d).size() == 1; }, 5000);
                PumpFor(50);
                listed = ListedNames(d);
                cursor = CursorName(d);
                enabled = d.ok.IsEnabled();
                TypeKey(XK_Return);
                PumpFor(300); // what Return does, it does at once
                if(d.IsOpen() && d.IsInLoop())
                    TypeKey(XK_Escape);
            },
            15000);
        EXPECT_EQ(listed, std::vector<std::string>{ c.found }) << "the search narrows the list";
        EXPECT_EQ(cursor, c.found) << "what the search found has the cursor";
        EXPECT_TRUE(enabled) << "the accept button";
        EXPECT_EQ(code, IDOK) << "Return opens what the search found";
        ASSERT_EQ(fs.result.GetCount(), 1);
        EXPECT_EQ(Std(fs.result[0]), c.found);
    }
}

} // namespace
