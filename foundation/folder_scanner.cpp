// FolderScanner and the file wrappers; every path goes to the system through
// ToSystemText and every name read back through FromSystemText.
#include "foundation/folder_scanner.h"

#include "foundation/path.h"
#include "foundation/system_text.h"
#include "foundation/vector.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Qor {

FolderScanner::FolderScanner()
{
    // Until a first successful read the mode is 0, so tests such as S_ISREG on GetStatus's result
    // are false.
    std::memset(&status, 0, sizeof(status));
}

FolderScanner::FolderScanner(const char* mask) : FolderScanner()
{
    Search(mask);
}

FolderScanner::~FolderScanner()
{
    Close();
}

void FolderScanner::Close()
{
    // Next already closes at the end of the folder, so a later Close or the destructor must find
    // nullptr here and not close twice.
    if(handle) {
        closedir(handle);
        handle = nullptr;
    }
}

bool FolderScanner::Search(const char* mask)
{
    Close();
    has_entry = false;
    status_read = false;
    const char* slash = std::strrchr(mask, '/');
    // The slash stays in the part: "/x*" gives "/", not an empty text that would look like a mask
    // without a folder.
    String folder_part = slash ? String(mask, int(slash - mask) + 1) : String();
    String current = CurrentFolder();
    // Opened as the system reads it: '\\' is part of a folder's name, not a separator.
    folder = NormalizeSystemPath(folder_part.Begin(), current.Begin());
    String name_part = NameOfPath(mask);
    if(HasWildcards(mask)) {
        pattern = name_part;
        // A folder that cannot be opened leaves handle null, which Next reports as no entry.
        handle = opendir(ToSystemText(folder).Begin());
        return Next();
    }
    name = name_part;
    type = DT_UNKNOWN;
    // No folder is open on this path, so a Next after a search by name ends the scan.
    if(stat(ToSystemText(mask).Begin(), &status) != 0)
        return false;
    has_entry = status_read = true;
    return true;
}

bool FolderScanner::Next()
{
    has_entry = false;
    if(!handle)
        return false;
    while(const dirent* entry = readdir(handle)) {
        name = FromSystemText(entry->d_name);
        type = entry->d_type;
        status_read = false;
        if(MatchesPattern(pattern.Begin(), name.Begin())) {
            has_entry = true;
            return true;
        }
    }
    name.Clear();
    Close();
    return false;
}

const struct stat& FolderScanner::GetStatus()
{
    if(has_entry && !status_read) {
        // Read into a local so that a failure, such as a dangling link, leaves the earlier status
        // whole; status_read then stays false.
        struct stat s;
        if(stat(ToSystemText(JoinPath(folder, name.Begin())).Begin(), &s) == 0) {
            status = s;
            status_read = true;
        }
    }
    return status;
}

bool FileExists(const char* path)
{
    FolderScanner scanner(path);
    // GetStatus must run before HasStatus: after a wildcard search nothing has read the status
    // yet.
    return scanner.HasEntry() && S_ISREG(scanner.GetStatus().st_mode) && scanner.HasStatus();
}

bool MoveFile(const char* from, const char* to)
{
    // An existing target file is replaced; a move to another file system fails.
    return std::rename(ToSystemText(from).Begin(), ToSystemText(to).Begin()) == 0;
}

bool DeleteFile(const char* path)
{
    return unlink(ToSystemText(path).Begin()) == 0;
}

static bool IsExistingDirectory(const String& path)
{
    FolderScanner scanner(path.Begin());
    return scanner.HasEntry() && S_ISDIR(scanner.GetStatus().st_mode) && scanner.HasStatus();
}

bool MakeFolderPath(const String& path)
{
    String current = MakeAbsolutePath(path.Begin());
    Vector<String> missing;
    // Climbs until a folder exists or only "/" is left, collecting the deepest folder first.
    while(current.GetLength() >= 2 && !IsExistingDirectory(current)) {
        missing.Add(current);
        current = FolderOfPath(current.Begin());
    }
    // Backwards, so each parent exists before its child; a failure leaves the folders already
    // made.
    for(int i = missing.GetCount() - 1; i >= 0; i--)
        if(mkdir(ToSystemText(missing[i]).Begin(), 0755) != 0)
            return false;
    return true;
}

} // namespace Qor
