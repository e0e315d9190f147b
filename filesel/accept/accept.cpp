// Accepting: the OK button's reading of the file field (a name, a path, a folder, a mask,
// "." or ".."), and the accept step that checks the names and ends the dialog.
#include "filesel/dialog/file_sel.h"

#include "filesel/accept/file_names.h"
#include "filesel/folder/entry_lookup.h"
#include "foundation/path.h"
#include "foundation/process_environment.h"
#include "foundation/values/translate.h"
#include "richtext/qtf/qtf_format_writer.h"
#include "widgets/prompt/prompt.h"

namespace Qor {

void FileSel::SetPicked(const String& name, const WString& text)
{
    picked = name;
    picked_text = text;
}

void FileSel::FileEdited() { SetPicked(String(), WString()); }

bool FileSel::HoldsPickedName() const { return !picked.IsEmpty() && file.GetText() == picked_text; }

String FileSel::WithTypedHome(const String& name) const
{
    if(!basefolder.IsEmpty() || !(filesystem->PathStyle() & FileSystemInfo::STYLE_ONE_ROOT))
        return name;
    return WithHomeFolder(name, HomeFolder());
}

void FileSel::AddResultName(Vector<String>& list, String& name)
{
    if(name.IsEmpty())
        return;
    list.Add(WithTypedHome(CompleteFileName(name, GetActiveMask().Begin(), defaultext)));
    name.Clear();
}

void FileSel::Finish()
{
    list.DropPendingRename();
    if((filesystem->PathStyle() & FileSystemInfo::STYLE_ALL_FILES_STAR_DOT_STAR) && GetFolder().IsEmpty()) {
        file.ClearText();
        return;
    }
    result.Clear();
    if(mode == MODE_FOLDER) {
        String p = GetFolder();
        int cursor = list.GetCursor();
        if(cursor >= 0 && list.GetFile(cursor).folder)
            p = JoinPath(p, list.GetFile(cursor).name.Begin());
        result.Add(p);
        Break(1);
        return;
    }
    String t = String(file.GetText());
    if(t.IsEmpty())
        return;
    // The typed-name rules are for names the user typed: what the list put into the field,
    // and in open mode a typed name that is exactly a listed entry, is that entry.
    auto add = [&](String& n) {
        if(mode == MODE_OPEN && list.Find(n) >= 0)
            result.Add(n);
        else
            AddResultName(result, n);
    };
    if(HoldsPickedName())
        result.Add(picked);
    else if(mode == MODE_OPEN && multiselect && list.Find(t) < 0) {
        for(String& n : SplitFileNames(t))
            add(n);
    }
    else
        add(t);
    String d = GetFolder();
    String missing;
    int missing_count = 0;
    for(const String& n : result) {
        // With no folder listed (the list of roots, or none given) a name has nowhere to go:
        // taken as it stands it would land wherever the program was started.
        if(!IsFullPath(n.Begin()) && !IsFullPath(d.Begin()) &&
           (filesystem->PathStyle() & FileSystemInfo::STYLE_ONE_ROOT))
            return;
        // Only '/' separates: a listed name such as "a\\b.txt" is one entry.
        String p = IsFullPath(n.Begin()) ? n : MakeAbsoluteSystemPath(JoinPath(d, n.Begin()).Begin());
        // A name in a folder that is not there ("a/b" without a, "~nobody/x") would close the
        // dialog on a save that must fail: the user mends the name, kept in the field.
        if(mode == MODE_SAVE) {
            String folder = FolderOfPath(p.Begin());
            FileSystemEntry f;
            bool found = FindExactEntry(*filesystem, folder, f);
            if(!found || !f.is_directory) {
                String text = EscapeQtfText(folder.Begin()) +
                              (found ? Translate(" is not a directory.") : Translate(" does not exist."));
                ShowExclamation(text.Begin());
                return;
            }
        }
        // The exact name: a typed name with '*' or '?' must not take another entry's kind.
        FileSystemEntry e;
        bool exists = FindExactEntry(*filesystem, p, e);
        String q = EscapeQtfText(p.Begin());
        if(exists && e.is_directory) {
            ShowExclamation((q + Translate(" is directory.")).Begin());
            return;
        }
        if(!confirm)
            continue;
        if(mode == MODE_OPEN && !exists) {
            if(missing_count++)
                missing += '&';
            missing += q;
        }
        if(mode == MODE_SAVE && exists &&
           !AskOkCancel((q + Translate(" already exists.&Do you want to continue ?")).Begin()))
            return;
    }
    if(missing_count) {
        missing += missing_count == 1 ? Translate(" does not exist.") : Translate("&do not exist.");
        missing += Translate("&Do you want to continue ?");
        if(!AskOkCancel(missing.Begin()))
            return;
    }
    Break(1);
}

void FileSel::OkPressed()
{
    // The button takes no focus, so the editor may still hold the keyboard. A click on it is
    // a click on another control: the edit ends as a cancel, the keyboard goes back to the
    // list, and the dialog accepts the entry the list highlights.
    if(list.IsRenaming())
        list.EndRename();
    if(mode == MODE_FOLDER) {
        Finish();
        return;
    }
    // Return in the search field acts on what the search found, as in the list.
    if(list.HasFocus() || type.HasFocus() || search.HasFocus()) {
        if(SavesFieldName()) {
            Finish();
            return;
        }
        if(OpenItem())
            list.PlaceOwnCursor(0);
        return;
    }
    if(!file.HasFocus())
        return;
    // A name picked in the list is an entry of this folder, whatever characters it holds.
    if(HoldsPickedName()) {
        Finish();
        return;
    }
    String fn = String(file.GetText());
    // "." is the folder shown, as in any path: it is listed again, not left.
    if(fn == ".") {
        SetFolder(dir.GetValue().GetString());
        return;
    }
    // As the tool button: nothing is above the root folder.
    if(fn == "..") {
        if(dirup.IsEnabled())
            DirUp();
        return;
    }
    if(HasWildcards(fn.Begin())) {
        file.ClearText();
        int i = 0;
        while(i < masks.GetCount() && masks[i] != fn)
            i++;
        if(i < masks.GetCount())
            type.SetValue(type.GetKey(i));
        else {
            type.Add(fn, String(Translate("Custom file type (")) + fn + ")");
            type.SetValue(type.GetKey(type.GetCount() - 1));
        }
        ClearSearchAndReload();
        return;
    }
    if(fn.Find('"') >= 0) {
        Finish();
        return;
    }
    fn = WithTypedHome(fn);
    if(!IsFullPath(fn.Begin()))
        fn = JoinPath(dir.GetValue().GetString(), fn.Begin());
    // A trailing '\\' names a folder only where '\\' separates; on the standard file system
    // it is the last character of a file's name.
    if((filesystem->PathStyle() & FileSystemInfo::STYLE_ONE_ROOT) && fn != "/" &&
       (fn.EndsWith("/") || (BackslashSeparates() && fn.EndsWith("\\")))) {
        fn.Truncate(fn.GetLength() - 1);
        SetFolder(DropSoleTrailingDot(fn));
        return;
    }
    FileSystemEntry e;
    if(FindExactEntry(*filesystem, fn, e)) {
        if(e.is_directory) {
            SetFolder(DropSoleTrailingDot(fn));
            return;
        }
        SetFolder(DropSoleTrailingDot(FolderOfPath(fn.Begin())));
        file.SetText(WString(NameOfPath(fn.Begin())));
    }
    if(mode != MODE_FOLDER)
        Finish();
}

} // namespace Qor
