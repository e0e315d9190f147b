// One folder into the file list.
#include "filesel/folder/load_file_list.h"

#include "draw/image_ops/image_filters.h"
#include "draw/look/sys_colors.h"
#include "filesel/folder/search_match.h"
#include "filesel/icons/file_icons.h"
#include "foundation/path.h"
#include "widgets/images/ctrl_img.h"

#include <cerrno>

namespace Qor {

namespace {

// Returns true even when no root is listed or matches, which ends the fallback in FileSel::Reload:
// climbing parent folders stops at the root list at the latest.
bool LoadRoots(FileList& list, FileSystemInfo& fs, const String& key)
{
    OwnedArray<FileSystemEntry> roots = fs.ListEntries(String(), 1000000);
    for(const FileSystemEntry& e : roots)
        if(MatchesSearch(e, key))
            list.Add(e.name, GetRootIcon(e.root_kind), GetStandardFont().Bold(), SysColorText(), true, -1, Time(),
                     SysColorDisabled(), e.extra_text1, GetStandardFont(), Value(INT_NULL), Color(), false, false);
    return true;
}

} // namespace

bool LoadFileList(FileList& list, const String& folder, const char* patterns, bool foldersonly,
                  const FileIconCallback& whenicon, FileSystemInfo& fs, const String& search, bool showhidden,
                  bool showhiddenfiles)
{
    // Reduced once for the whole listing; MatchesSearch reduces each name the same way, so a
    // search for "ab" becomes "AB" and finds "Cab".
    String key = SearchKeyOfName(search);
    if(folder.IsEmpty())
        return LoadRoots(list, fs, key);
    bool star_dot_star = fs.PathStyle() & FileSystemInfo::STYLE_ALL_FILES_STAR_DOT_STAR;
    // Cleared first because Reload reads errno after a false return, and a value left by an
    // earlier call would be reported as the reason.
    errno = 0;
    OwnedArray<FileSystemEntry> entries = fs.ListEntries(JoinPath(folder, star_dot_star ? "*.*" : "*"), 1000000);
    // Tested before any filtering: a folder whose entries are all filtered out still counts as
    // read, and Reload stays in it.
    if(entries.GetCount() == 0)
        return false;
    bool volumes = folder == "/media" || folder == "/mnt";
    Font normal = GetStandardFont();
    Font bold = GetStandardFont().Bold();
    Color grey(0x80, 0x80, 0x80);
    for(const FileSystemEntry& e : entries) {
        bool grayed = foldersonly && !e.is_directory;
        // The hidden flag decides under the "*.*" style, a leading dot otherwise. With showhidden
        // set the result no longer matters, as the next line lets everything through.
        bool hidden_by_rule = star_dot_star && !showhidden ? e.is_hidden : e.name[0] == '.';
        // showhiddenfiles reveals files only; a hidden folder needs showhidden.
        bool visible = !hidden_by_rule || showhidden || (showhiddenfiles && e.is_file);
        if(e.name == "." || e.name == "..")
            continue;
        if(!e.is_directory && !MatchesPatternList(patterns, e.name.Begin()))
            continue;
        if(!visible || !MatchesSearch(e, key))
            continue;
        // Any one of the owner, group or other execute bits is enough: 0644 gives 0, 0755 gives
        // 0111.
        bool executable = e.mode & 0111;
        Image icon = volumes ? GetDriveIcon(e.name) : GetFileIcon(folder, e.name, e.is_directory, executable);
        if(icon.GetLength() == 0)
            icon = e.is_directory ? CtrlImg::Dir() : CtrlImg::File();
        // Called once the default icon is settled, so the callback can replace it; the contrast
        // change for hidden entries then applies to its choice too.
        if(whenicon)
            whenicon(e.is_directory, e, icon);
        Color ink = grayed ? SysColorDisabled() : e.is_hidden ? MixColors(SysColorText(), grey, 200) : SysColorText();
        Color extension_ink = grayed           ? SysColorDisabled()
                              : e.is_directory ? SysColorText()
                              : e.is_hidden    ? MixColors(SysColorMark(), grey, 200)
                                               : SysColorMark();
        list.Add(e.name, e.is_hidden ? AdjustImageContrast(icon, 200) : icon, e.is_directory ? bold : normal, ink,
                 e.is_directory, e.is_directory ? -1 : e.length, Time(), extension_ink, String(), Font::Null(),
                 Value(INT_NULL), Color(), executable, e.is_hidden);
    }
    return true;
}

} // namespace Qor
