// The file selector's listing: the current folder, the active mask and the reload that
// rebuilds the list and everything that depends on it.
#include "filesel/dialog/file_sel.h"

#include "ctrl/state/ctrl_hooks.h"
#include "ctrl/timer/timer.h"
#include "filesel/folder/load_file_list.h"
#include "filesel/folder/sort_orders.h"
#include "filesel/navigate/directory_up.h"
#include "foundation/path.h"
#include "foundation/system_text.h"
#include "foundation/values/translate.h"
#include "richtext/qtf/qtf_format_writer.h"
#include "widgets/prompt/prompt.h"

#include <cerrno>

namespace Qor {

namespace {

// One folder up; a text that does not shrink gives the root list, so falling back ends.
String ParentFolderText(String text, bool relative, bool backslash_separates)
{
    String before = text;
    DirectoryUp(text, relative, backslash_separates);
    return text == before ? String() : text;
}

} // namespace

String FileSel::GetFolder() const
{
    String text = dir.GetValue().GetString();
    if(basefolder.IsEmpty())
        return text;
    if(text.IsEmpty())
        return basefolder;
    return JoinPath(basefolder, text.Begin());
}

// A name typed as a full path ("~/x" among them) is already the path: joined to the folder it
// would name a file under a copy of that path.
String FileSel::GetFilePath(const char* name) const
{
    return IsFullPath(name) ? String(name) : JoinPath(GetFolder(), name);
}

String FileSel::GetActiveMask() const
{
    Value v = type.GetValue();
    if(v.IsNull())
        return "*";
    if(v.GetTypeNumber() == STRING_V || v.GetTypeNumber() == WSTRING_V)
        return v.GetString();
    int k = v.ToInt();
    return k >= 0 && k < masks.GetCount() ? masks[k] : String("*");
}

void FileSel::ClearSearchAndReload()
{
    search.SetValue(Value());
    Reload();
}

// Listing a large folder takes long enough for the next keys to queue up meanwhile: each
// change only arms a timer that the event loop runs after the queued input, so a burst of
// keys costs one listing and the list still ends as the last key leaves it.
void FileSel::SearchChanged()
{
    static bool hooked = false;
    if(!hooked) {
        AddKeyHook(&FileSel::SettleSearchBeforeKey);
        hooked = true;
    }
    CancelTimers(&search_timer);
    Qor::ScheduleTimer(0, MakeCallback(this, &FileSel::ListForSearch), &search_timer);
}

void FileSel::ListForSearch()
{
    // The field shows its text before the listing holds the loop.
    RepaintNow();
    Reload();
}

void FileSel::SettleSearch()
{
    if(IsSearchPending())
        Reload();
}

bool FileSel::IsSearchPending() const { return HasTimers(&search_timer); }

void FileSel::Reload()
{
    CancelTimers(&search_timer);
    list.EndRename();
    list.Clear();
    String d = GetFolder();
    String mask = GetActiveMask();
    bool show_hidden_files = hiddenfiles.GetValue().ToInt() != 0;
    bool show_hidden = hidden.GetValue().ToInt() != 0;
    String search_text = search.GetValue().GetString();
    String folder_text = dir.GetValue().GetString();
    // A relative folder would be listed, and named files saved, wherever the program was
    // started, unseen by the user: the field shows the folder that is listed.
    if(basefolder.IsEmpty() && !folder_text.IsEmpty() && !IsFullPath(folder_text.Begin()) &&
       (filesystem->PathStyle() & FileSystemInfo::STYLE_ONE_ROOT)) {
        folder_text = MakeAbsoluteSystemPath(folder_text.Begin());
        dir.SetValue(folder_text);
        d = GetFolder();
    }
    bool ok = LoadFileList(list, d, mask.Begin(), mode == MODE_FOLDER, WhenIcon, *filesystem, search_text, show_hidden,
                           show_hidden_files);
    if(!ok) {
        // A folder given before the dialog shows (the documents folder the user has since
        // removed) gives way quietly to the nearest folder above it that lists. One the user
        // moves to is reported, and the dialog goes back to where the user was.
        bool shown = IsOpen();
        if(shown && !falling_back) {
            int reason = errno;
            String message = String(Translate("[A3* Unable to read the directory !]&&")) +
                             EscapeQtfText(folder_text.Begin()) + "&&" + SystemErrorText(reason);
            ShowExclamation(message.Begin());
        }
        if(!basefolder.IsEmpty() && folder_text.IsEmpty()) {
            Break(2);
            return;
        }
        // Back to the last folder that could be read. When there is none, when that is the
        // failed folder itself (removed while shown) or fails as well, the nearest parent that
        // still lists; the root list always lists. That reload sets up everything for the
        // folder shown.
        bool up = falling_back || !shown || lastfolder.IsEmpty() || lastfolder == folder_text;
        dir.SetValue(up ? ParentFolderText(folder_text, !basefolder.IsEmpty(), BackslashSeparates()) : lastfolder);
        lastfolder.Clear();
        bool was_falling_back = falling_back;
        falling_back = true;
        Reload();
        falling_back = was_falling_back;
        return;
    }
    places.ClearCursor();
    if(!d.IsEmpty())
        places.FindSetCursor(d);
    hiddenfiles.Enable(!show_hidden);
    int style = filesystem->PathStyle();
    bool drive_letters = style & FileSystemInfo::STYLE_ALL_FILES_STAR_DOT_STAR;
    if(!d.IsEmpty()) {
        for(Ctrl* c :
            { (Ctrl*)&dirup, (Ctrl*)&newfolder, (Ctrl*)&selectfiles, (Ctrl*)&unselectfiles, (Ctrl*)&togglefiles })
            c->Enable();
        list.renameonclick = true;
    }
    else {
        if(drive_letters) {
            for(Ctrl* c : { (Ctrl*)&newfolder, (Ctrl*)&selectfiles, (Ctrl*)&unselectfiles, (Ctrl*)&togglefiles })
                c->Disable();
            list.renameonclick = false;
        }
        dir.SetValue(d);
        dirup.Disable();
    }
    if(style & FileSystemInfo::STYLE_ONE_ROOT) {
        if(d == "/" || (!basefolder.IsEmpty() && folder_text.IsEmpty()))
            dirup.Disable();
    }
    if(drive_letters && !basefolder.IsEmpty() && folder_text.IsEmpty())
        dirup.Disable();
    lastfolder = folder_text;
    if(!lastfolder.IsEmpty() || !basefolder.IsEmpty()) {
        if(sortext.GetValue().ToInt() != 0 && mode != MODE_FOLDER)
            list.Sort(FileListSortExt());
        else
            list.Sort(FileListSortName());
    }
    // What a search found alone is what Return and the accept button act on. It is the list's
    // own cursor: in save mode it proposes no existing file, while a folder found is the one
    // the user looked for and is entered rather than the name in the field saved.
    folder_chosen = false;
    if(!search_text.IsEmpty() && list.GetCount() == 1) {
        list.PlaceOwnCursor(0);
        folder_chosen = list.GetFile(0).folder;
    }
    UpdateFileInfo();
}

} // namespace Qor
