// Runs the fontTools check of a subset from the source tree.
#include "tests/pdf/support/subset_check.h"

#include "tests/support/source_folder.h"

#include <cstdio>
#include <cstdlib>

namespace Qor::test {

// Writes the subset to a temporary file and passes check_subset.py its path, the source font's
// path, the first code and the characters in hex, then returns the script's status and output.
ToolRun FontToolsCheck(const std::string& subset, const std::string& source_path, int first,
                       const std::u16string& chars)
{
    std::string script = QorTest::SourcePath("tests/pdf/support/check_subset.py");
    TempFolder folder("qor_subset");
    std::string path = folder.Path("subset.ttf");
    WriteFile(path, Qor::String(subset.data(), int(subset.size())));
    std::string command = "/usr/bin/python3 " + script + " " + path + " " + source_path + " " + std::to_string(first);
    for(char16_t c : chars) {
        // A char16_t takes at most four hex digits, so with the blank and the terminator 6 of the
        // 8 bytes are used.
        char hex[8];
        std::snprintf(hex, sizeof(hex), " %04X", unsigned(c));
        command += hex;
    }
    return RunTool(command);
}

} // namespace Qor::test
