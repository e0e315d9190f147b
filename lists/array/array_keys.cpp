// ArrayCtrl's keys: type-ahead search, cursor movement with Shift extending the selection,
// Enter and Esc, and for every other key the row menu's bindings.

#include "lists/array/array_ctrl.h"

#include "ctrl/input/key_codes.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/tree/global_refs.h"
#include "foundation/values/convert.h"
#include "widgets/bar/bar.h"

#include <algorithm>
#include <cstdlib>

namespace Qor {

namespace {

// Whether a filter matches the first character of a value's text to the typed one.
bool FilterMatches(int (*filter)(int), dword key, const Value& v)
{
    int typed = filter(int(key));
    // A filter result of 0 means the key is not accepted; without this test it would match a text
    // whose first character also maps to 0.
    if(typed == 0)
        return false;
    String text = FormatValue(v);
    return typed == filter(int(static_cast<signed char>(text.IsEmpty() ? 0 : text[0])));
}

} // namespace

bool ArrayCtrl::AppendingAllowed() const
{
    return HasOption(INSERTING_ALLOWED) || HasOption(APPENDING_ALLOWED) || HasOption(AUTO_APPEND);
}

// Tests the column filters against the column values first, then the index filters against the
// single values, and stops at the first hit. A hit moves the cursor to the row, so the callers
// only have to end their search.
bool ArrayCtrl::MatchKeyAtRow(int row, dword key)
{
    bool match = false;
    for(int c = 0; c < columns.GetCount() && !match; c++)
        if(auto filter = columns[c].GetKeyFilter())
            match = FilterMatches(filter, key, GetColumnValue(row, c));
    for(int i = 0; i < index_info.GetCount() && !match; i++)
        if(auto filter = index_info[i].key_filter)
            match = FilterMatches(filter, key, Get(row, i));
    if(match)
        SetCursor(row, true);
    return match;
}

void ArrayCtrl::ExtendSelectionByKey(int from, dword key)
{
    // The cursor move itself selected the cursor row and made it the anchor.
    if(!HasOption(MULTI_SELECT) || cursor < 0 || !(key & K_SHIFT) || from < 0)
        return;
    // The selection is rebuilt from the old anchor on each move, so reversing direction shrinks
    // it. With from 3 and the cursor on 6, four rows starting at 3 are selected; putting the
    // anchor back on 3 lets the next Shift move start there too.
    ClearSelection();
    SelectRange(std::min(from, cursor), std::abs(from - cursor) + 1, true);
    anchor = from;
}

// Moves by the view height less one row, but by at least one row, and passes over disabled rows in
// the direction of travel. With a step of 20 and a view of 200 the page is 180, so the cursor goes
// 9 rows. Without a cursor only the scroll bar moves.
void ArrayCtrl::MovePage(int dir)
{
    int step = default_row_height + Grid();
    int page = std::max(GetViewSize().cy - step, step);
    if(cursor < 0) {
        if(dir > 0)
            sb.NextPage();
        else
            sb.PrevPage();
        return;
    }
    int n = GetCount();
    int target = cursor + dir * page / step;
    while(target >= 0 && target < n && !IsRowEnabled(target))
        target += dir > 0 ? 1 : -1;
    if(target < 0 || target >= n)
        return;
    // The cursor row's offset from the top of the view is taken before SetCursor changes the
    // cursor; scrolling by it afterwards keeps the cursor at the same height on screen. A row
    // above the view counts as offset 0.
    int distance = std::max(GetLineY(cursor) - GetScrollPos(), 0);
    if(SetCursor(target, true))
        sb.SetPosition(GetLineY(target) - distance);
}

// Names the same keys that ProcessKey repeats, with or without Shift; the two lists have to be
// changed together.
bool ArrayCtrl::TakesKeyCount(dword key) const
{
    dword move = key & ~K_SHIFT;
    return move == K_UP || move == K_DOWN || move == K_PAGEUP || move == K_PAGEDOWN;
}

// Runs a repeated movement key one step at a time, so disabled rows and refused moves are handled
// at each step. An unmoved cursor ends the loop only when there is a cursor: without one the keys
// scroll the view, and the remaining repeats still count.
bool ArrayCtrl::ProcessKey(dword key, int count)
{
    dword move = key & ~K_SHIFT;
    bool repeats = move == K_UP || move == K_DOWN || move == K_PAGEUP || move == K_PAGEDOWN;
    if(!repeats || count <= 1)
        return ProcessKeyOnce(key);
    bool taken = false;
    for(int i = 0; i < count; i++) {
        int before = cursor;
        if(!ProcessKeyOnce(key))
            break;
        taken = true;
        if(cursor == before && cursor >= 0)
            break; // at the end: the rest would change nothing
    }
    return taken;
}

bool ArrayCtrl::ProcessKeyOnce(dword key)
{
    if(!IsEditable())
        return false;
    bool editing = HasOption(EDITING);
    // Noted before any move, because moving the cursor sets a new anchor and Shift must extend
    // from the old one.
    int from = anchor;
    if(!editing && IsLatin1CharKey(key) && key != K_SPACE) {
        bool filtered = false;
        for(int c = 0; c < columns.GetCount() && !filtered; c++)
            filtered = columns[c].GetKeyFilter() != nullptr;
        // Once a column has a filter, a character key is taken even when no row matches, so it
        // does not reach the row menu's bindings.
        if(filtered) {
            // The search starts below the cursor and wraps round to end on the cursor row itself:
            // with the cursor on 2 of 5 rows it tries 3, 4, 0, 1, 2. Only stored rows are
            // searched, hence the limit on the second loop.
            int start = cursor + 1;
            int stored = rows.GetCount();
            for(int row = start; row < stored; row++)
                if(MatchKeyAtRow(row, key))
                    return true;
            for(int row = 0; row < std::min(start, stored); row++)
                if(MatchKeyAtRow(row, key))
                    return true;
            return true;
        }
    }
    int last = GetCount() - 1;
    if(!editing)
        switch(key) {
        case K_HOME:
        case K_CTRL | K_HOME:
        case K_CTRL | K_PAGEUP:
        case K_SHIFT | K_HOME:
        case K_CTRL | K_SHIFT | K_HOME:
        case K_CTRL | K_SHIFT | K_PAGEUP:
            GoBegin();
            ExtendSelectionByKey(from, key);
            return true;
        case K_END:
        case K_CTRL | K_END:
        case K_CTRL | K_PAGEDOWN:
        case K_SHIFT | K_END:
        case K_CTRL | K_SHIFT | K_END:
        case K_CTRL | K_SHIFT | K_PAGEDOWN:
            GoEnd();
            ExtendSelectionByKey(from, key);
            return true;
        case K_PAGEUP:
        case K_SHIFT | K_PAGEUP:
            MovePage(-1);
            ExtendSelectionByKey(from, key);
            return true;
        case K_PAGEDOWN:
        case K_SHIFT | K_PAGEDOWN:
            // Leaving the last row downwards drops the cursor; with the append line on, having no
            // cursor stands for being on that line, where Enter inserts a row and Up returns to
            // the last one.
            if(AppendingAllowed() && HasOption(APPEND_LINE) && cursor >= 0 && cursor == last)
                ClearCursor();
            else {
                MovePage(1);
                ExtendSelectionByKey(from, key);
            }
            return true;
        case K_CTRL | K_A:
            if(HasOption(MULTI_SELECT)) {
                // The cursor goes to the end and the range is then extended back to row 0; K_SHIFT
                // is passed because ExtendSelectionByKey does nothing without it.
                GoEnd();
                anchor = 0;
                ExtendSelectionByKey(0, K_SHIFT);
            }
            return true;
        default:
            break;
        }
    switch(key) {
    case K_UP:
    case K_SHIFT | K_UP:
        if(cursor < 0) {
            if(AppendingAllowed() && HasOption(APPEND_LINE))
                SetCursor(last, true);
            else
                sb.PrevLine();
            return true;
        }
        {
            // Editing follows the cursor in the same column.
            int edited = GetFocusedEditorColumn();
            for(int row = cursor - 1; row >= 0; row--)
                if(IsRowEnabled(row)) {
                    if(SetCursor(row, true)) {
                        if(edited >= 0)
                            StartEdit(edited);
                        else
                            ExtendSelectionByKey(from, key);
                    }
                    break;
                }
        }
        return true;
    case K_DOWN:
    case K_SHIFT | K_DOWN:
        if(!editing && AppendingAllowed() && HasOption(APPEND_LINE) && cursor >= 0 && cursor == last) {
            if(HasOption(MULTI_SELECT))
                ClearSelection();
            ClearCursor();
            return true;
        }
        if(cursor < 0) {
            sb.NextLine();
            return true;
        }
        {
            int edited = GetFocusedEditorColumn();
            bool edit = false;
            for(int row = cursor + 1; row <= last; row++)
                if(IsRowEnabled(row)) {
                    // Editing resumes only if the cursor move was accepted; a refused one leaves
                    // edit false.
                    edit = SetCursor(row, true) && edited >= 0;
                    break;
                }
            if(edit)
                StartEdit(edited);
            else
                ExtendSelectionByKey(from, key);
        }
        return true;
    case K_ENTER:
        if(cursor < 0 && AppendingAllowed() && HasOption(APPEND_LINE)) {
            DoInsert(rows.GetCount());
            return true;
        }
        if(editing) {
            // An accepted new row opens the next one when the list appends by itself.
            if(IsInserting() && HasOption(AUTO_APPEND)) {
                // Accepting runs the owner's callbacks, so whether the list is editable is asked
                // again before another row is opened.
                if(AcceptEdit() && IsEditable())
                    DoInsert(rows.GetCount());
            }
            else
                AcceptEdit();
            return true;
        }
        if(cursor >= 0) {
            // Without a runnable action Enter is not taken here and falls through to the row
            // menu's bindings.
            auto* a = WhenEnterKey.GetAction();
            if(a && a->CanRun()) {
                WhenEnterKey();
                return true;
            }
        }
        break;
    case K_TAB:
    case K_SHIFT | K_TAB:
        // Tab moves between the row's editors as between any controls. Past the last (or
        // before the first) it would leave the row with its editors open, taking Enter and
        // Escape with it: the row is accepted first, and the keyboard goes on from the list;
        // a refused row keeps the keyboard.
        if(editing) {
            Ctrl* focus = GetCtrlGlobalRefs().focus_ctrl.Get();
            bool forward = key == K_TAB;
            if(focus && IsAncestorOf(focus) &&
               (forward ? FocusNextCtrl(focus, this, false, false, false) : FocusPrevCtrl(focus, this, false, false))) {
                if(GetFocusedEditorColumn() >= 0)
                    return true;
                focus->SetFocus(); // a cell control is no part of the row under edit
            }
            // The result is inverted on purpose: an accepted row reports the key as not taken, so
            // Tab can go on from the list, while a refused row takes the key and stops it there.
            return !AcceptRow();
        }
        break;
    case K_ESCAPE:
        if(editing) {
            // The row number is noted before the cancel so that the cursor can be put back on it.
            int row = cursor;
            CancelCursor();
            SetCursor(row, true);
            return true;
        }
        break;
    default:
        break;
    }
    // Keys that no case has taken end here, including Enter, Tab and Escape when no row is being
    // edited.
    return Bar::ScanKeys::Scan(WhenBar, key);
}

} // namespace Qor
