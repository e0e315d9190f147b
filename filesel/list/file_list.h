// FileList: the file selector's list of folder entries, a ColumnList that paints each
// entry's icon, name and extension itself, with an in-place rename editor, a jump by
// first letter and sorting by a file order.
#pragma once

#include "draw/display/display.h"
#include "draw/font/font.h"
#include "draw/image/image.h"
#include "foundation/callback.h"
#include "foundation/string.h"
#include "foundation/values/color.h"
#include "foundation/values/time.h"
#include "foundation/values/value.h"
#include "foundation/values/value_order.h"
#include "foundation/wstring.h"
#include "lists/columnlist/column_list.h"
#include "widgets/edit/edit_field.h"

#include <deque>
#include <optional>

namespace Qor {

class Draw;

class FileList : public ColumnList, public Display {
public:
    // One entry; held in the item's Value (key and shown value alike).
    struct File {
        bool folder = false;
        bool executable = false;
        bool hidden = false;
        Image icon;
        String name; // UTF-8
        Font font;
        Color ink;
        int64 length = 0;
        Time time;
        Color extensionink;
        String description; // shown after the name
        Font descriptionfont;
        Value data;      // the caller's
        Color underline; // Null: no line under the name
    };

    // An order on a folder flag and a name.
    using NameLess = bool (*)(bool a_folder, const char* a, bool b_folder, const char* b);

    // A file order, as the selector's sort choices implement it.
    class Order {
    public:
        virtual bool Less(const File& a, const File& b) const = 0;
        virtual ~Order() = default;
        // The same order when it reads nothing of a file but its folder flag and name (sorting
        // then compares the names side by side); null otherwise.
        virtual NameLess GetNameLess() const { return nullptr; }
    };

    // Sorts item Values by the files they hold.
    class FileOrder : public ValueOrder {
    public:
        explicit FileOrder(const Order& order) : order(&order) {}
        bool Less(const Value& a, const Value& b) const override;

    private:
        const Order* order;
    };

    FileList();
    ~FileList() override;

    // A Null extensionink draws the extension in ink.
    void Add(const String& name, const Image& icon, Font font, Color ink, bool folder, int64 length, Time time,
             Color extensionink, const String& description, Font descriptionfont, const Value& data, Color underline,
             bool executable, bool hidden);
    // The record of item i (0 <= i < item count).
    const File& GetFile(int i) const;
    // The first entry of exactly that name; -1 when there is none.
    int Find(const String& name) const;
    // Moves the cursor to the first entry of exactly that name; false when there is none.
    bool FindSetCursor(const char* name);
    // Keeps the cursor on the entry of the same name.
    void Sort(const Order& order);

    // Opens the editor on the cursor entry (nothing without a cursor), scrolled into view.
    // The edit lasts while the entry stays where the editor opened on it and while the
    // editor has the keyboard: a scroll, a reflow of the columns or a sort that moves it,
    // and the focus going anywhere but to a pop-up (the editor's own menu), end the edit as
    // EndRename does.
    void StartRename();
    // Closes the editor and reports the new name for the entry it was opened on.
    void AcceptRename();
    // Closes the editor without renaming.
    void EndRename();
    // Drops a rename that waits for its delay after a second click; an open editor stays.
    void DropPendingRename();
    // Moves the cursor to the first entry from `from` on whose name starts with ch (a
    // capital ASCII letter or digit), accents ignored; false when there is none.
    bool FindByFirstChar(int from, int ch);

    bool IsRenaming() const { return editor.IsVisible(); }

    // Places the cursor for the list's own sake (on gaining the focus without one, or on the
    // first entry of a folder just entered), not as the user's choice of that entry; while it
    // runs, IsPlacingOwnCursor answers true to the cursor's notices.
    void PlaceOwnCursor(int i);
    bool IsPlacingOwnCursor() const { return placing_own_cursor; }

    // A click acts on the entry the user saw under the pointer, in the rows the screen showed
    // when it was made: rows painted count as shown only once the window system has drawn
    // them. A click made before a new listing was on screen (queued behind the Return that
    // renamed, or behind a scroll, or made while the new rows were on their way to the
    // screen) acts on the entry shown there, wherever the listing put it, on none when it is
    // no longer listed, and a click on empty space acts on no entry.
    // A click (left or right) or a key that moves the cursor while the editor is open accepts
    // the rename first; a key then moves in the rows as they were, from the entry renamed.
    // The second click of a double click acts on the entry the first one did; on empty space
    // it opens nothing.
    void LeftButtonDown(Point p, dword keyflags) override;
    void LeftDoubleClick(Point p, dword keyflags) override;
    void RightButtonDown(Point p, dword keyflags) override;
    bool ProcessKey(dword key, int count) override;
    void WheelRotated(Point p, int zdelta, dword keyflags) override;
    // Without a cursor the list takes one on the first entry in view: its own, not the user's.
    void FocusGained() override;
    void FocusLost() override;
    void ChildFocusLost() override;
    void Layout() override;
    // A sideways wheel turn drops a waiting rename as any other does.
    Image DispatchMouse(int event, Point p, int zdelta, dword keyflags) override;

    // Notes the rows painted, to count as the ones the user sees once they are drawn.
    void Paint(Draw& w) override;
    // Takes the rows as they are now for the ones the user sees, before they are painted: for
    // input meant for a listing that it settles (a click queued behind the letters of a search).
    void NoteShown();

    // The list's display: paints one entry and sizes it.
    void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
    Size GetStandardSize(const Value& q) const override;

    int iconwidth = 16;
    EditField editor;
    bool renameonclick = false;
    bool nameonly = false;   // draw file names (not folders') from after their last '/' or '\'
    bool letterjump = false; // typed letters and digits move the cursor
    bool selectfolders = false;

    Callback2<const String&, const String&> WhenRename; // old name, new name
    Callback WhenCtrlClick;

private:
    enum { RENAME_TIMER = 1, FOCUS_TIMER = 2 };
    bool placing_own_cursor = false;
    // The entry clicked a second time, while its rename waits.
    int rename_clicked = -1;
    void StartClickedRename();
    // The name of the entry the editor was opened on; the cursor may leave it meanwhile.
    String renaming;
    // Where that entry was when the editor opened on it.
    int renaming_index = -1;
    Rect renaming_rect;
    // The names of the entries in the view's places as one paint drew them, and the view they
    // were painted in.
    struct Rows {
        Vector<String> names;
        Size size{ 0, 0 }; // empty until the first paint
        int columns = 0;
        // A rename reported since that paint: the rows still hold the entry's old name.
        String renamed_from, renamed_to;
        int mark = 0; // the window system's mark after the paint
    };
    // The rows the screen shows, and those painted since, oldest first, which the screen
    // shows once the window system has drawn them.
    Rows shown;
    std::deque<Rows> painted;
    Rows RowsNow() const;
    // The rows shown when the input being handled was made.
    const Rows& RowsSeen();
    // The entry the last left press acted on (empty: none), for the second press of a double
    // click; press_lost when the entry shown was no longer listed, press_noted until then.
    String pressed;
    bool press_lost = false;
    bool press_noted = false;
    // The name of the entry shown at p; none for empty space (or outside the places).
    std::optional<String> NameShownAt(Point p);
    // The index of the entry listed by that name, or by the name a rename since the last paint
    // gave it; -1 when gone.
    int FindShown(const String& name);
    // Ends an open edit as accepted, then finds the entry shown at p: -1 for empty space,
    // LOST when the entry is no longer listed.
    enum { LOST = -2 };
    int AcceptRenameAndFind(Point p);
    // Reports a rename unless the listing no longer holds the entry.
    void ReportRename(const String& oldname, const String& newname);
    bool MoveAcceptingRename(dword key, int count);
    void PlaceEditor(int i);
    void KeepEditorOnItsEntry();
    void ListScrolled();
    void TakeFocusBack();
};

// Draws one name at (x, y) in the width given: the extension in its own ink, long names
// shortened by path segments and a middle "..." that keeps the extension; height is unused.
void DrawFileName(Draw& w, int x, int y, int width, int height, const WString& name, bool folder, Font font, Color ink,
                  Color extensionink, const WString& description, Font descriptionfont, bool nameonly, Color underline);

} // namespace Qor
