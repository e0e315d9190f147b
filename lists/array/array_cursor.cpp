// The cursor row and the selection, with their notifications in the order owners rely on:
// leaving a row is a transaction (acceptance, then kill-cursor, then the new row).

#include "lists/array/array_ctrl.h"

#include "ctrl/tree/global_refs.h"

#include <algorithm>

namespace Qor {

// The move can be refused at any point up to the acceptance of the old row, and a refusal there
// leaves the cursor where it was. Once the old row is accepted, the move goes through and returns
// true.
bool ArrayCtrl::SetCursor(int row, bool select)
{
    int count = GetCount();
    if(HasOption(NO_CURSOR) || count == 0)
        return false;
    // The test uses the row as passed, before clamping: with 5 stored rows, asking for row 9 skips
    // it and lands on row 4, even if row 4 is disabled.
    if(row >= 0 && row < rows.GetCount() && !IsRowEnabled(row))
        return false;
    row = std::clamp(row, 0, count - 1);
    bool moved = false;
    if(row != cursor) {
        RefreshRow(cursor);
        if(cursor >= 0) {
            if(!AcceptRow())
                return false;
            // The cursor still names the row being left here, so a WhenKillCursor handler can read
            // that row's values through it.
            ClearBoundCtrls();
            WhenKillCursor();
            int old = cursor;
            cursor = -1;
            RefreshRow(old);
        }
        cursor = row;
        ScrollInto(row);
        RefreshRow(row);
        // Needs the new cursor in place, because the editors load from the cursor row.
        LoadEditors();
        Ctrl* focus = GetCtrlGlobalRefs().focus_ctrl.Get();
        bool in_row = false;
        for(int c = 0; c < columns.GetCount() && !in_row; c++)
            if(CellCtrl* cell = GetCellCtrl(cursor, c))
                in_row = focus && (cell == focus || cell->IsAncestorOf(focus));
        // When the focus is already in a control of this row, as after tabbing into it, it stays
        // there instead of jumping to the row's first control.
        if(!in_row)
            FocusFirstCellCtrl();
        ClearModified();
        RunAction();
        WhenEnterRow();
        WhenCursor();
        moved = true;
    }
    // Runs even when the cursor did not move, so choosing the cursor row again reduces a multiple
    // selection to that row. WhenSel may fire three times here: from ClearSelection if rows were
    // selected, from SelectRow, and directly.
    if(select && HasOption(MULTI_SELECT)) {
        ClearSelection();
        anchor = cursor;
        SelectRow(cursor, true);
        WhenSel();
    }
    else if(moved)
        WhenSel();
    SyncInfoPopup();
    return true;
}

bool ArrayCtrl::ClearCursor()
{
    if(cursor >= 0 && !AcceptRow())
        return false;
    // Also reached without a cursor; WhenCursor and WhenSel are then still sent, but not
    // WhenKillCursor.
    DropCursor();
    return true;
}

void ArrayCtrl::DropCursor()
{
    if(cursor >= 0) {
        ClearBoundCtrls();
        WhenKillCursor();
        int old = cursor;
        cursor = -1;
        RefreshRow(old);
    }
    WhenCursor();
    WhenSel();
    SyncInfoPopup();
}

// Unlike DropCursor, this sends no WhenKillCursor and also resets the anchor. The revert comes
// first, while the cursor still names the edited row.
void ArrayCtrl::CancelCursor()
{
    RevertRowEdits();
    ClearBoundCtrls();
    anchor = -1;
    cursor = -1;
    WhenCursor();
    WhenSel();
    SyncInfoPopup();
}

void ArrayCtrl::GoBegin()
{
    if(HasOption(NO_CURSOR)) {
        ScrollInto(-1);
        return;
    }
    // Only the first enabled row is tried; if SetCursor refuses it, the cursor stays put.
    for(int row = 0; row < GetCount(); row++)
        if(IsRowEnabled(row)) {
            SetCursor(row, true);
            return;
        }
}

void ArrayCtrl::GoEnd()
{
    if(HasOption(NO_CURSOR)) {
        ScrollInto(GetCount());
        return;
    }
    for(int row = GetCount() - 1; row >= 0; row--)
        if(IsRowEnabled(row)) {
            SetCursor(row, true);
            return;
        }
}

void ArrayCtrl::FocusGained()
{
    UpdateSelectionCount();
    // Several selected rows may lie anywhere in the view, so all of it is repainted; otherwise the
    // cursor row is enough.
    if(select_count > 1)
        Refresh();
    else if(cursor >= 0)
        RefreshRow(cursor);
    else if(HasOption(FOCUS_SETS_CURSOR))
        GoBegin();
    FocusFirstCellCtrl();
    SyncInfoPopup();
}

void ArrayCtrl::FocusLost()
{
    UpdateSelectionCount();
    if(select_count > 1)
        Refresh();
    else if(cursor >= 0)
        RefreshRow(cursor);
    SyncInfoPopup();
}

void ArrayCtrl::ChildFocusGained()
{
    if(cursor >= 0)
        RefreshRow(cursor);
    // Tabbing into a cell control takes the cursor to its row, except while a row is being
    // accepted: a control taking the focus then must not move the cursor.
    Ctrl* focus = GetCtrlGlobalRefs().focus_ctrl.Get();
    if(accept_nesting == 0 && focus && HasOption(CELL_CTRLS))
        for(int row = 0; row < cell_overrides.GetCount(); row++)
            for(int c = 0; c < columns.GetCount(); c++) {
                CellCtrl* cell = GetCellCtrl(row, c);
                if(cell && (cell == focus || cell->IsAncestorOf(focus))) {
                    if(HasOption(NO_CURSOR))
                        ScrollInto(row);
                    else
                        SetCursor(row, true);
                    Ctrl::ChildFocusGained();
                    return;
                }
            }
    Ctrl::ChildFocusGained();
}

void ArrayCtrl::ChildFocusLost()
{
    if(cursor >= 0)
        RefreshRow(cursor);
    Ctrl::ChildFocusLost();
}

// Selection flags live in stored rows, so selecting a row past them makes it a stored one.
void ArrayCtrl::SelectRow(int row, bool sel)
{
    ArrayCtrlRow& r = GrowRows(row);
    r.flags = byte(sel ? r.flags | ArrayCtrlRow::SELECTED : r.flags & ~ArrayCtrlRow::SELECTED);
    MarkSelectionStale();
    RefreshRow(row);
    WhenSelection();
    WhenSel();
    SyncInfoPopup();
}

void ArrayCtrl::SelectRange(int start, int count, bool sel)
{
    QOR_ASSERT(start >= 0 && count >= 0, "negative start row or count");
    for(int row = start; row < start + count; row++) {
        ArrayCtrlRow& r = GrowRows(row);
        r.flags = byte(sel ? r.flags | ArrayCtrlRow::SELECTED : r.flags & ~ArrayCtrlRow::SELECTED);
        RefreshRow(row);
    }
    // One round of notifications covers the whole range, where calling SelectRow for 50 rows would
    // send 50.
    MarkSelectionStale();
    WhenSelection();
    WhenSel();
    SyncInfoPopup();
}

// GetCount includes virtual rows: with 3 stored rows and a virtual count of 10, all 10 become
// stored.
void ArrayCtrl::SelectAll() { SelectRange(0, GetCount(), true); }

void ArrayCtrl::ClearSelection()
{
    // Recounts first, since select_count may be stale; with nothing selected, no notification goes
    // out.
    UpdateSelectionCount();
    if(select_count == 0)
        return;
    for(int row = 0; row < rows.GetCount(); row++)
        if(rows[row].flags & ArrayCtrlRow::SELECTED) {
            RefreshRow(row);
            rows[row].flags &= ~ArrayCtrlRow::SELECTED;
        }
    select_count = 0;
    WhenSelection();
    WhenSel();
    SyncInfoPopup();
}

void ArrayCtrl::UpdateSelectionCount()
{
    select_count = 0;
    for(const ArrayCtrlRow& r : rows)
        if(r.flags & ArrayCtrlRow::SELECTED)
            select_count++;
    select_count_stale = false;
}

// Changes only mark the count stale, and the rows are scanned on the next request. Code reading
// select_count directly must call UpdateSelectionCount first.
int ArrayCtrl::GetSelectCount()
{
    if(select_count_stale)
        UpdateSelectionCount();
    return select_count;
}

} // namespace Qor
