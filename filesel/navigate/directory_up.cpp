// One folder up.
#include "filesel/navigate/directory_up.h"

namespace Qor {

// Strips trailing separators, then cuts the text at its last '/', so "/home/ann/" gives "ann" and
// leaves "/home".
String DirectoryUp(String& folder, bool relative, bool backslash_separates)
{
    auto separator = [&](char c) { return c == '/' || (backslash_separates && c == '\\'); };
    while(!folder.IsEmpty() && separator(folder.End()[-1]))
        folder.Truncate(folder.GetLength() - 1);
    String name;
    int i = folder.FindLast('/');
    if(relative) {
        if(i >= 0) {
            name = folder.Mid(i + 1);
            folder = folder.Left(i);
        }
        else
            folder.Clear();
        return name;
    }
    // The empty test comes first because folder[0] needs a character; past this line i is at least
    // 0.
    if(folder.IsEmpty() || folder[0] != '/' || folder.StartsWith("//"))
        return name;
    // Left(0) would turn "/home" into "", so the root is put back by hand.
    if(i == 0) {
        name = folder.Mid(1);
        folder = "/";
    }
    else {
        name = folder.Mid(i + 1);
        folder = folder.Left(i);
    }
    return name;
}

} // namespace Qor
