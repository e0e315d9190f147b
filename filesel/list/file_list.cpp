// FileList: its entries, the jump by first letter, sorting and the rename editor.
#include "filesel/list/file_list.h"

#include "ctrl/frame/ctrl_frame.h"
#include "ctrl/input/key_codes.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/loop/event_loop.h"
#include "ctrl/tree/global_refs.h"
#include "draw/font/font_metrics.h"
#include "draw/text/text_chars.h"
#include "foundation/callback_action.h"
#include "foundation/chartable.h"
#include "foundation/values/value_rep.h"
#include "foundation/wstring.h"
#include "lists/array/index_sort.h"

#include <algorithm>
#include <optional>

namespace Qor {

namespace {

const FileList::File& FileOf(const Value& v)
{
    const FileList::File* f = GetRawValue<FileList::File>(v);
    QOR_ASSERT(f, "a list value that holds no file record");
    return *f;
}

} // namespace

bool FileList::FileOrder::Less(const Value& a, const Value& b) const { return order->Less(FileOf(a), FileOf(b)); }

FileList::FileList()
{
    SetItemHeight(std::max(GetStandardFontSize().cy, 16));
    ResolveLayout(1);
    Refresh();
    AppendChild(editor);
    editor.Hide();
    editor.SetFrame(GetBlackLineFrame());
    SetDisplay(*this);
    GetScrollBar().ScrollAction().Chain(MakeCallback(this, &FileList::ListScrolled));
}

FileList::~FileList() {}

void FileList::Add(const String& name, const Image& icon, Font font, Color ink, bool folder, int64 length, Time time,
                   Color extensionink, const String& description, Font descriptionfont, const Value& data,
                   Color underline, bool executable, bool hidden)
{
    File f;
    f.folder = folder;
    f.executable = executable;
    f.hidden = hidden;
    f.icon = icon;
    f.name = name;
    f.font = font;
    f.ink = ink;
    f.length = length;
    f.time = time;
    f.extensionink = IsNull(extensionink) ? ink : extensionink;
    f.description = description;
    f.descriptionfont = descriptionfont;
    f.data = data;
    f.underline = underline;
    ColumnList::Add(Value::FromRep(new RawValueRep<File>(f)), folder ? selectfolders : true);
}

const FileList::File& FileList::GetFile(int i) const { return FileOf(GetKey(i)); }

int FileList::Find(const String& name) const
{
    for(int i = 0; i < GetCount(); i++)
        if(GetFile(i).name == name)
            return i;
    return -1;
}

bool FileList::FindSetCursor(const char* name)
{
    int i = Find(name);
    if(i >= 0)
        SetCursor(i);
    return i >= 0;
}

void FileList::Sort(const Order& order)
{
    // The entries move: an editor would stay over whichever comes to its place.
    EndRename();
    String name;
    bool had_cursor = IsCursor();
    if(had_cursor)
        name = GetFile(GetCursor()).name;
    // The comparisons read side by side copies of what they need: reaching each name through
    // its item, Value and record costs cache misses that took ten times the sort of the names.
    struct Key {
        const char* name;
        int index;
        bool folder;
    };
    int n = GetCount();
    Vector<Key> keys;
    keys.Reserve(n);
    for(int i = 0; i < n; i++) {
        const File& f = GetFile(i);
        keys.Add(Key{ f.name.Begin(), i, f.folder });
    }
    if(NameLess less = order.GetNameLess())
        SortRange(keys.begin(), keys.end(),
                  [&](const Key& a, const Key& b) { return less(a.folder, a.name, b.folder, b.name); });
    else
        SortRange(keys.begin(), keys.end(),
                  [&](const Key& a, const Key& b) { return order.Less(GetFile(a.index), GetFile(b.index)); });
    Vector<int> positions;
    positions.Reserve(n);
    for(const Key& k : keys)
        positions.Add(k.index);
    keys.Clear();
    Reorder(positions);
    if(had_cursor)
        FindSetCursor(name.Begin());
}

bool FileList::FindByFirstChar(int from, int ch)
{
    for(int i = std::max(from, 0); i < GetCount(); i++) {
        WString name(GetFile(i).name);
        int first = name.IsEmpty() ? 0 : name[0];
        int c = CapitalCaseChar(BaseAsciiChar(first));
        if(c && c == ch) {
            ClearSelection();
            SetCursor(i);
            return true;
        }
    }
    return false;
}

void FileList::PlaceEditor(int i)
{
    Rect r = GetItemRect(i);
    renaming_rect = r;
    int h = GetFile(i).font.GetMetrics().height;
    r.left += iconwidth + 2;
    r.top += (r.Height() - h - 4) / 2;
    r.bottom = r.top + h + 2;
    editor.SetRect(r);
}

void FileList::StartRename()
{
    if(!IsCursor())
        return;
    int i = GetCursor();
    // What is typed renames the entry the user sees under the editor: never one out of view.
    GetScrollBar().ScrollInto(i, 1);
    const File& f = GetFile(i);
    renaming_index = i;
    PlaceEditor(i);
    editor.SetFont(f.font);
    WString text = WString(f.name);
    editor.SetText(text);
    renaming = f.name;
    editor.Show();
    editor.SetFocus();
    // The part before the extension is what a rename usually changes. A dot the decoder
    // kept as an escaped byte, after an invalid one, is shown as a dot and counts as one.
    int slash = -1, dot = -1;
    for(int k = 0; k < text.GetLength(); k++)
        if(int c = TextCharAt(text.Begin(), k, text.GetLength()); c == '/')
            slash = k;
        else if(c == '.')
            dot = k;
    editor.SetSelection(0, dot > slash ? dot : text.GetLength());
}

void FileList::DropPendingRename() { CancelTimer(RENAME_TIMER); }

// An editor left where it was would stand over whichever entry came to its place, and Enter
// would rename an entry out of view. Following its entry instead would leave the focus in an
// editor scrolled away, typed into blind. So the edit ends as a cancel: a scroll is no
// decision about the name, nothing is renamed without Enter or a click, and the scroll the
// user asked for stays (the selector relists after a rename, bringing the cursor back into
// view). A change of the column's width alone leaves the entry in place: the editor takes it.
void FileList::KeepEditorOnItsEntry()
{
    if(!editor.IsVisible())
        return;
    int i = renaming_index;
    bool there = i >= 0 && i < GetCount() && GetFile(i).name == renaming;
    Rect r = there ? GetItemRect(i) : Rect(0, 0, 0, 0);
    if(!there || r.TopLeft() != renaming_rect.TopLeft() || r.Height() != renaming_rect.Height())
        EndRename();
    else if(r != renaming_rect)
        PlaceEditor(i);
}

void FileList::ListScrolled()
{
    // A scroll moves the clicked entry from under the pointer: no rename waits past it.
    DropPendingRename();
    KeepEditorOnItsEntry();
}

void FileList::Layout()
{
    ColumnList::Layout();
    KeepEditorOnItsEntry();
}

void FileList::TakeFocusBack()
{
    if(editor.HasFocus() && !editor.IsVisible())
        SetFocus();
}

// The rename waits only while nothing else happens; the cursor still on the clicked entry
// also covers moves made by the program.
void FileList::StartClickedRename()
{
    if(GetCursor() == rename_clicked)
        StartRename();
}

void FileList::EndRename()
{
    DropPendingRename();
    bool had_focus = editor.HasFocus();
    editor.Hide();
    renaming.Clear();
    renaming_index = -1;
    // Taking the focus puts a cursor on the first visible entry when there is none; while the
    // list removes its cursor or its entries (whose scroll ends an edit) that waits a turn.
    if(had_focus && IsCursor())
        SetFocus();
    else if(had_focus)
        ScheduleTimer(0, MakeCallback(this, &FileList::TakeFocusBack), FOCUS_TIMER);
}

void FileList::ReportRename(const String& oldname, const String& newname)
{
    // The entry the editor was opened on, wherever the cursor went since; none when the
    // listing no longer holds it.
    if(Find(oldname) < 0)
        return;
    // Both the rows on screen and those on their way there were painted before it.
    auto note = [&](Rows& r) {
        r.renamed_from = oldname;
        r.renamed_to = newname;
    };
    note(shown);
    for(Rows& r : painted)
        note(r);
    WhenRename(oldname, newname);
}

void FileList::AcceptRename()
{
    String oldname = renaming;
    bool open = editor.IsVisible();
    EndRename();
    if(open)
        ReportRename(oldname, String(editor.GetText()));
}

FileList::Rows FileList::RowsNow() const
{
    Rows r;
    int first = GetFirstVisible();
    int n = std::min(GetPlaceCount(), GetCount() - first);
    r.names.Reserve(std::max(n, 0));
    for(int j = 0; j < n; j++)
        r.names.Add(GetFile(first + j).name);
    r.size = GetViewSize();
    r.columns = GetColumnCount();
    return r;
}

// The drawing of a paint reaches the screen only after the program sent it: a click made
// meanwhile (the user's hand already moving while a long relisting ended) was aimed at the
// rows before, though it is read after the paint.
void FileList::Paint(Draw& w)
{
    ColumnList::Paint(w);
    // Only a window's paint reaches the screen (not one into an image).
    if(!IsPaintingWindowCall())
        return;
    Rows r = RowsNow();
    r.mark = RequestDrawnMarkCall();
    // Paints of one window go out in turn: the screen has shown those before a later one.
    if(!painted.empty() && painted.back().mark == r.mark)
        painted.back() = std::move(r);
    else
        painted.push_back(std::move(r));
    // A window system that never draws (none, or one gone) must not keep them all.
    if(painted.size() > 16) {
        shown = std::move(painted.front());
        painted.pop_front();
    }
}

void FileList::NoteShown()
{
    shown = RowsNow();
    painted.clear();
}

const FileList::Rows& FileList::RowsSeen()
{
    while(!painted.empty() && IsDrawnBeforeInputCall(painted.front().mark)) {
        shown = std::move(painted.front());
        painted.pop_front();
    }
    return shown;
}

std::optional<String> FileList::NameShownAt(Point p)
{
    const Rows& seen = RowsSeen();
    // Before the first paint, or once the view changed its shape, the rows as they are now
    // are the best guess.
    if(seen.size.IsEmpty() || seen.size != GetViewSize() || seen.columns != GetColumnCount()) {
        int i = GetItemAt(p);
        return i >= 0 ? std::optional<String>(GetFile(i).name) : std::nullopt;
    }
    int j = GetPlaceAt(p);
    return j >= 0 && j < seen.names.GetCount() ? std::optional<String>(seen.names[j]) : std::nullopt;
}

int FileList::FindShown(const String& name)
{
    const Rows& seen = RowsSeen();
    int i = Find(name);
    if(i < 0 && name == seen.renamed_from && !seen.renamed_from.IsEmpty())
        i = Find(seen.renamed_to);
    return i;
}

int FileList::AcceptRenameAndFind(Point p)
{
    // The rename relists and sorts: the row under the pointer may then hold another entry
    // (the renamed one, moved there), and the click must not act on it. So the entry is read
    // off the rows shown before.
    std::optional<String> name = NameShownAt(p);
    if(editor.IsVisibleUpward())
        AcceptRename();
    if(!name)
        return -1;
    int i = FindShown(*name);
    return i >= 0 ? i : LOST;
}

void FileList::LeftButtonDown(Point p, dword keyflags)
{
    int c = GetCursor();
    // A click that ends an open rename starts no new one.
    bool ended_rename = editor.IsVisibleUpward();
    int i = AcceptRenameAndFind(p);
    press_noted = true;
    press_lost = i == LOST;
    pressed = i >= 0 ? GetFile(i).name : String();
    if(i != LOST)
        LeftButtonDownOn(p, i, keyflags);
    DropPendingRename();
    if(!ended_rename && GetCursor() == c && c >= 0 && !HasCapture() && renameonclick &&
       !(keyflags & (K_SHIFT | K_CTRL))) {
        rename_clicked = c;
        ScheduleTimer(750, MakeCallback(this, &FileList::StartClickedRename), RENAME_TIMER);
    }
    if(keyflags & K_CTRL)
        WhenCtrlClick();
}

void FileList::LeftDoubleClick(Point p, dword keyflags)
{
    // The second click of a double click is no request to rename what it opens.
    DropPendingRename();
    // It lands where the first one did: on the entry that one acted on, or on none.
    int i = press_noted ? (press_lost ? LOST : pressed.IsEmpty() ? -1 : Find(pressed)) : AcceptRenameAndFind(p);
    press_noted = false;
    if(i == LOST)
        return;
    LeftButtonDownOn(p, i, keyflags);
    // A double click on empty space, or on a column edge, opens nothing.
    if(i >= 0 && !HasCapture())
        WhenLeftDouble();
}

void FileList::RightButtonDown(Point p, dword keyflags)
{
    // The right click moves the cursor: the editor must not stay on an entry it left.
    int i = AcceptRenameAndFind(p);
    if(i != LOST)
        RightButtonDownOn(p, i, keyflags);
}

bool FileList::ProcessKey(dword key, int count)
{
    // A key means the user went on to something other than the entry clicked twice.
    if(!(key & K_KEYUP))
        DropPendingRename();
    if(editor.IsVisible()) {
        if(key == K_ESCAPE) {
            EndRename();
            return true;
        }
        if(key == K_ENTER) {
            AcceptRename();
            return true;
        }
        if(ColumnList::TakesKeyCount(key))
            return MoveAcceptingRename(key, count);
    }
    if(letterjump && IsLatin1CharKey(key)) {
        int c = CapitalCaseChar((int)key);
        if((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
            if(!FindByFirstChar(GetCursor() + 1, c))
                FindByFirstChar(0, c);
            return true;
        }
    }
    return ColumnList::ProcessKey(key, count);
}

// A key that moves the cursor ends the edit as a click on the list does. It moves in the rows
// the user saw, from the entry being renamed; the cursor then stays on the entry it reached,
// wherever the rename's relisting put it.
bool FileList::MoveAcceptingRename(dword key, int count)
{
    String oldname = renaming;
    String newname = String(editor.GetText());
    EndRename();
    bool done = ColumnList::ProcessKey(key, count);
    String target = IsCursor() ? GetFile(GetCursor()).name : String();
    ReportRename(oldname, newname);
    int j = target.IsEmpty() ? -1 : FindShown(target);
    if(j >= 0 && j != GetCursor())
        SetCursor(j);
    return done;
}

void FileList::WheelRotated(Point p, int zdelta, dword keyflags)
{
    // A wheel turn is the user going on to something else, as a key is, also where the
    // list is too short to scroll.
    DropPendingRename();
    ColumnList::WheelRotated(p, zdelta, keyflags);
}

void FileList::PlaceOwnCursor(int i)
{
    bool was = placing_own_cursor;
    placing_own_cursor = true;
    SetCursor(i);
    placing_own_cursor = was;
}

void FileList::FocusGained()
{
    bool was = placing_own_cursor;
    placing_own_cursor = true;
    ColumnList::FocusGained();
    placing_own_cursor = was;
}

void FileList::FocusLost()
{
    DropPendingRename();
    ColumnList::FocusLost();
}

// The keyboard left the editor (a click on another control, Tab, an access key, another
// window): the edit ends as a cancel, as a scroll ends it. Only Enter in the editor or a
// click on the list renames, so a key meant for the control the user turned to (Enter for
// the entry the list highlights) never renames the entry left behind, and a name the
// selector would refuse raises no question while the user is busy elsewhere. The editor's
// own menu, a pop-up, leaves the edit open.
void FileList::ChildFocusLost()
{
    if(editor.IsVisible() && !editor.HasFocus()) {
        Ctrl* now = GetCtrlGlobalRefs().focus_ctrl;
        if(!now || !now->GetRootCtrl()->IsPopup())
            EndRename();
    }
    ColumnList::ChildFocusLost();
}

Image FileList::DispatchMouse(int event, Point p, int zdelta, dword keyflags)
{
    if(event == MOUSE_HWHEEL)
        DropPendingRename();
    return ColumnList::DispatchMouse(event, p, zdelta, keyflags);
}

} // namespace Qor
