// FileSel: the file selector dialog. It lists one folder, moves between folders and a
// list of places, filters by a type mask and a search text, creates and renames folders,
// and accepts one name (or several) for opening, for saving or as a chosen folder.
//
// A program sets mode, masks and type (the type list's key k stands for masks[k]) and the
// title, calls SetFolder (which lists the folder and labels the accept button for the mode)
// and then RunThenClose(): IDOK when the user accepted, with the names in result
// (GetFilePath gives a path), IDCANCEL when not; after RunLoop() the dialog would stay on
// screen. The dialog opens with the focus in the list; typed letters go to the search
// field, Alt+F to the file name field. In save mode the file name field holds the name the
// program put there (file.SetText after SetFolder), or nothing, until the user moves the
// list's cursor onto a file; Enter with an empty field saves nothing. Enter and the accept
// button save the name in the field in the folder shown, unless the user moved the list's
// cursor onto a folder since, which they then enter.
//
// The library links the GTK host look, whose start-up registration makes every skin change
// run the host skin: a program linking the selector takes the GTK theme's look. For the
// standard look alone it calls SetSkinCallbacks(StandardSkin, nullptr)
// (ctrl/settings/skin_change.h, widgets/skin/standard_skin.h) before InitWindowSystem, or
// later followed by ApplySkinChange().
#pragma once

#include "filesel/dialog/file_sel_layout.h"
#include "filesel/list/file_list.h"
#include "foundation/callback.h"
#include "foundation/file_system_info.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "lists/array/array_ctrl.h"
#include "widgets/scroll/size_grip.h"

namespace Qor {

class Stream;

class FileSel : public WithFileSelectorLayout<TopWindow> {
public:
    enum { MODE_OPEN = 0, MODE_SAVE = 1, MODE_FOLDER = 2 };

    // The whole dialog, places list included; it lists no folder until it reloads.
    FileSel();
    ~FileSel() override;

    // Stores or loads the folder text, placement, list settings, sort choice, splitter
    // and hidden-file options.
    void ArchiveBinary(Stream& s) override;
    // The dialog's shortcuts, for keys the focused control left unused.
    bool ProcessKey(dword key, int count) override;
    bool TakesKeyCount(dword key) const override;
    // A click meets the list that the search text asks for. A wheel turn anywhere over the
    // dialog, up, down or sideways, drops a rename that waits to open, as one over the list
    // does.
    void ChildMouse(Ctrl* child, int event, Point p, int zdelta, dword keyflags) override;
    void ChildFrameAreaMouse(Ctrl* child, int event, Point p, int zdelta, dword keyflags) override;
    void WheelRotated(Point p, int zdelta, dword keyflags) override;
    Image DispatchMouse(int event, Point p, int zdelta, dword keyflags) override;

    // Folder listing, sorting and file information.
    // The folder text joined to basefolder (either alone when the other is empty).
    String GetFolder() const;
    String GetFilePath(const char* name) const;
    // The mask of the chosen type; "*" when none applies.
    String GetActiveMask() const;
    void Reload();
    void ClearSearchAndReload();
    // A change of the search text lists the folder once the keys already queued are
    // handled; these list it now when a change still waits, and tell whether one does.
    void SettleSearch();
    bool IsSearchPending() const;
    void UpdateFileInfo();
    void UpdateOkButton();

    // Places. A negative row means the end.
    void AddPlace(const String& path, const Image& icon, const String& name, const char* group, int row);
    // A relative path is taken against the working folder.
    void AddPlacePath(const String& path, const String& name, const char* group, int row);
    // The home and user folders (a relative user folder lies in the home folder), a
    // separator, then the volumes.
    void AddFolderPlaces();
    void AddSystemPlaces(int row);
    void ArrangePanes();
    void PlaceSplitterBars();
    void PlaceChosen();

    // Navigation, new folder, rename and selection by mask.
    // Lists the folder (a relative one, without basefolder, taken in the working folder).
    // One that cannot be listed gives way, before the dialog shows, quietly to the nearest
    // folder above it that lists; while it shows, with a message, to the folder listed before.
    void SetFolder(const String& folder);
    void DirUp();
    // Enters the cursor folder (true), else accepts unless choosing a folder (false).
    bool OpenItem();
    void NewFolder();
    void RenameFile(const String& oldname, const String& newname);
    void SelectByMask(const char* title, bool select);
    void SelectFiles();
    void UnselectFiles();
    void ToggleFiles();

    // Accepting names.
    void OkPressed();
    // The accept step: fills result and ends the loop with 1 when everything is accepted.
    void Finish();
    // Completes name, appends it to list and empties it.
    void AddResultName(Vector<String>& list, String& name);

    SizeGrip sizegrip;
    Button dirup;
    Button newfolder;
    Button selectfiles;
    Button unselectfiles;
    Button togglefiles;

    Vector<String> masks;        // an int key k of `type` stands for masks[k]
    Vector<String> reservedlist; // carried by the stored state only
    int reservedint = 0;         // carried by the stored state only
    FileSystemInfo* filesystem;
    String lastfolder;   // the folder text of the last listing that worked
    String basefolder;   // when set, the folder text is relative to it
    String reservedtext; // carried by the stored state only
    String defaultext;   // given to a typed name without extension when the mask gives none
    // The names of the last accept step. In open and save mode each name as listed or
    // typed, relative to GetFolder() (it may hold subfolders; GetFilePath(name) gives its
    // path); a name typed as a full path may stay full (a file not there yet, "~/x" or
    // "~user/x", or names typed in quotes), and GetFilePath gives it as it is. A typed path of
    // an existing file moves the dialog to its folder and leaves the bare name. In save mode
    // a name in a folder that does not exist is refused with a message and kept in the file
    // field. In folder mode one path: GetFolder() joined with the folder under the list's
    // cursor, if any.
    Vector<String> result;
    Ctrl* preview = nullptr; // optional third pane, given the cursor file's path

    FileList list;
    ArrayCtrl places;

    // The accept button reads "Open", and in save mode "Save" unless the field is empty or the
    // user moved the list's cursor onto a folder, which accepting then opens.
    int mode = MODE_OPEN;
    bool confirm = true;
    bool multiselect = false;

    // May replace the icon of a listed entry: (is a folder, the entry, its icon).
    CallbackHolder<void, bool, const FileSystemEntry&, Image&> WhenIcon;
    int columns = 1; // the column count `list` is given at construction

private:
    // The identity of the search's listing timer: past the Ctrl part, whose timer numbers are
    // the program's.
    char search_timer = 0;

    // Whether a key only edits the text of the field that has the focus (or the search text
    // the list hands it to), so that it may wait with the search's listing.
    bool KeyOnlyEditsText(const Ctrl* focus, dword key) const;
    static bool SettleSearchBeforeKey(Ctrl* focus, dword key, int count);

    // The search field's action.
    void SearchChanged();
    void ListForSearch();

    // Set while a reload falls back from a folder that failed: only the first failure is
    // reported.
    bool falling_back = false;

    // The file list's double click, which has no use for OpenItem's answer.
    void OpenItemAction();

    // Whether '\\' separates folders on the file system shown; on the standard one it is a
    // character of names.
    bool BackslashSeparates() const;
    // A typed name with a leading "~" read as the home folder, where the selector shows the
    // whole standard file system; elsewhere "~" is an ordinary name.
    String WithTypedHome(const String& name) const;

    // The name of the entry whose name the list last put into the file field, and the text
    // it put there. While the field holds that text, unedited, accepting takes the entry's
    // own bytes: quotes, a trailing dot or a missing extension are part of a real name.
    String picked;
    WString picked_text;
    void SetPicked(const String& name, const WString& text);
    // The file field's action: the user changed the text.
    void FileEdited();
    bool HoldsPickedName() const;

    // Whether the user put the list's cursor on a folder since the name field last changed:
    // only then does accepting from the list enter that folder rather than save the name.
    bool folder_chosen = false;
    // The list's action: the cursor moved (or was clicked where it stands).
    void ListCursorMoved();
    // The name field's text changed, whoever changed it.
    void FileTextChanged();
    // In save mode, whether accepting from the list saves the name in the field in the
    // folder shown, rather than entering the folder under the cursor.
    bool SavesFieldName() const;
};

} // namespace Qor
