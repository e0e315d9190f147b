// One folder up on the folder text, absolute and relative to a base folder.
#include "filesel/navigate/directory_up.h"

#include "tests/support/printers.h"

#include <string>

namespace {

using namespace Qor;

TEST(DirectoryUp, ShortensByTheLastComponent)
{
    struct Case {
        const char* folder;
        bool relative;
        const char* up;
        const char* name;
    } cases[] = {
        { "/home/user/", false, "/home", "user" },
        { "/home/user//", false, "/home", "user" },
        { "/home", false, "/", "home" },
        { "/", false, "", "" },
        { "", false, "", "" },
        { "docs/letters", false, "docs/letters", "" },
        { "//server/share", false, "//server/share", "" },
        { "docs/letters", true, "docs", "letters" },
        { "docs/", true, "", "" },
        { "docs", true, "", "" },
        { "", true, "", "" },
    };
    for(const Case& c : cases) {
        String folder = c.folder;
        String name = DirectoryUp(folder, c.relative, false);
        EXPECT_EQ(folder, c.up) << c.folder << (c.relative ? " relative" : "");
        EXPECT_EQ(name, c.name) << c.folder << (c.relative ? " relative" : "");
    }
}

// On the standard file system a backslash is a character of a name: a folder named "x\\"
// or "\\" is left by one step, and its own name is given back for the cursor.
TEST(DirectoryUp, ATrailingBackslashSeparatesOnlyWhereBackslashesSeparate)
{
    struct Case {
        const char* folder;
        bool relative;
        bool backslash_separates;
        const char* up;
        const char* name;
    } cases[] = {
        { "/tmp/d/x\\", false, false, "/tmp/d", "x\\" },  // not the sibling "x"
        { "/tmp/d/\\", false, false, "/tmp/d", "\\" },    // one level, not two
        { "/tmp/d/x\\/", false, false, "/tmp/d", "x\\" }, // only the '/' goes
        { "/\\", false, false, "/", "\\" },               // below the root
        { "docs/x\\", true, false, "docs", "x\\" },       // relative
        { "/tmp/d/x\\", false, true, "/tmp/d", "x" },     // where '\\' separates
        { "/tmp/d/\\", false, true, "/tmp", "d" },        // where '\\' separates
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + (c.relative ? " relative" : "") +
                     (c.backslash_separates ? " backslash separates" : ""));
        String folder = c.folder;
        String name = DirectoryUp(folder, c.relative, c.backslash_separates);
        EXPECT_EQ(folder, c.up);
        EXPECT_EQ(name, c.name);
    }
}

} // namespace
