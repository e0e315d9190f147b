// The list's stored table: value indexes, rows, reading and changing values, growing,
// inserting and removing rows, separators.

#include "lists/array/array_ctrl.h"

#include "draw/font/font_metrics.h"
#include "foundation/values/value_array.h"
#include "lists/array/separator_display.h"

#include <algorithm>

namespace Qor {

namespace {

// Holds the table as rows of values addressed by index, where a value that was never stored reads
// as null. Reads of the cursor row go through the open editors and bound controls before the
// stored row, so the user's unsaved input is seen; other rows come from storage or a cell control.
// Writes pass through SetRaw, which grows the storage as needed, and RowChanged then brings the
// view and caches up to date. Line positions, cell overrides and column caches run parallel to the
// rows, so inserting or removing rows has to shift them all.
Value NullValue() { return Value(INT_NULL); }

} // namespace

// Identifiers and index_info grow together, so one position serves both; the new index starts with
// an empty identifier.
ArrayCtrlIndexInfo& ArrayCtrl::AddIndex()
{
    identifiers.Add(String());
    return index_info.Add(new ArrayCtrlIndexInfo);
}

// The virtual count can extend the list beyond its stored rows but not hide any: 3 stored and 10
// virtual give 10, and -1 leaves the stored count.
int ArrayCtrl::GetCount() const { return std::max(rows.GetCount(), virtual_count); }

Value ArrayCtrl::GetStoredValue(int row, int index) const
{
    if(row < 0 || row >= rows.GetCount() || index < 0)
        return NullValue();
    // A cell control in step with its cell holds the value as the user left it.
    if(HasOption(CELL_CTRLS))
        for(int c = 0; c < columns.GetCount(); c++)
            if(CellCtrl* cell = GetCellCtrl(row, c))
                if(cell->IsValueHidden() && columns[c].GetIndexCount() == 1 && columns[c].GetIndex(0) == index)
                    return cell->GetHosted().GetValue();
    const Vector<Value>& v = rows[row].values;
    return index < v.GetCount() ? v[index] : NullValue();
}

// Looks for the index in the column editors first, then in the bound controls, and falls back on
// the stored value.
Value ArrayCtrl::GetCursorRowValue(int index) const
{
    if(cursor < 0)
        return NullValue();
    for(const Column& c : columns) {
        Ctrl* e = c.editor.Get();
        int i = e ? c.FindIndex(index) : -1;
        if(i < 0)
            continue;
        Value v = e->GetValue();
        int type = v.GetTypeNumber();
        // An editor over several indexes may return them as one array; i is the position of the
        // wanted index within the column, and a short array yields null.
        if(c.GetIndexCount() > 1 && (type == VALUEARRAY_V || type == VALUEMAP_V)) {
            ValueArray a(v);
            return i < a.GetCount() ? a[i] : NullValue();
        }
        return v;
    }
    for(const BoundCtrl& b : bound)
        if(b.index == index && b.ctrl.Get())
            return b.ctrl->GetValue();
    return GetStoredValue(cursor, index);
}

void ArrayCtrl::AddBoundCtrl(int index, Ctrl& c)
{
    BoundCtrl& b = bound.Add();
    b.index = index;
    b.ctrl = &c;
}

// Fills the editors and bound controls from the cursor row, and enables the bound ones that
// ClearBoundCtrls disabled. A bound control with a null index shows the row number instead of a
// value.
void ArrayCtrl::LoadEditors()
{
    for(int i = 0; i < columns.GetCount(); i++)
        if(Ctrl* e = columns[i].editor.Get())
            e->SetValue(GetColumnValue(cursor, i));
    for(const BoundCtrl& b : bound)
        if(Ctrl* c = b.ctrl.Get()) {
            c->Enable();
            c->SetValue(IsNullInt(b.index) ? Value(cursor) : GetStoredValue(cursor, b.index));
        }
}

void ArrayCtrl::ClearBoundCtrls()
{
    for(const BoundCtrl& b : bound)
        if(Ctrl* c = b.ctrl.Get()) {
            c->SetValue(NullValue());
            c->Disable();
        }
}

void ArrayCtrl::ReloadEditors(int index)
{
    for(int i = 0; i < columns.GetCount(); i++)
        if(Ctrl* e = columns[i].editor.Get())
            if(columns[i].FindIndex(index) >= 0)
                e->SetValue(GetColumnValue(cursor, i));
    for(const BoundCtrl& b : bound)
        if(b.index == index && b.ctrl.Get())
            b.ctrl->SetValue(GetStoredValue(cursor, index));
}

Value ArrayCtrl::Get(int row, int index) const
{
    return row >= 0 && row == cursor ? GetCursorRowValue(index) : GetStoredValue(row, index);
}

Value ArrayCtrl::GetCursorKey() const { return cursor < 0 ? NullValue() : GetCursorRowValue(0); }

Vector<Value> ArrayCtrl::GetRowValues(int row) const
{
    Vector<Value> v;
    for(int i = 0; i < GetIndexCount(); i++)
        v.Add(Get(row, i));
    return v;
}

bool ArrayCtrl::IsSelected(int row) const
{
    return row >= 0 && row < rows.GetCount() && (rows[row].flags & ArrayCtrlRow::SELECTED);
}

// Rows past the stored ones have no flags and count as enabled. There is no upper limit, so
// callers check the row against GetCount themselves.
bool ArrayCtrl::IsRowEnabled(int row) const
{
    if(row < 0)
        return false;
    return row >= rows.GetCount() || (rows[row].flags & ArrayCtrlRow::ENABLED);
}

// The flag needs a stored row, so a row that was only virtual becomes stored here, along with
// those before it.
void ArrayCtrl::SetRowEnabled(int row, bool enabled)
{
    ArrayCtrlRow& r = GrowRows(row);
    r.flags = byte(enabled ? r.flags | ArrayCtrlRow::ENABLED : r.flags & ~ArrayCtrlRow::ENABLED);
    RefreshRow(row);
}

// Disabled rows are skipped, and the cursor row is compared by what its editors hold at the
// moment. A negative from starts at row 0; no match gives -1.
int ArrayCtrl::Find(const Value& v, int index, int from) const
{
    for(int r = std::max(from, 0); r < GetCount(); r++)
        if(IsRowEnabled(r) && Get(r, index) == v)
            return r;
    return -1;
}

bool ArrayCtrl::FindSetCursor(const Value& v, int index, int from)
{
    int row = Find(v, index, from);
    return row >= 0 && SetCursor(row, true);
}

const Display* ArrayCtrl::GetCellDisplay(int row, int column) const
{
    if(row >= 0 && row < cell_overrides.GetCount() && column < cell_overrides[row].GetCount()) {
        uintptr_t w = cell_overrides[row][column];
        // Only a nonzero word with a clear low bit is a display's address; otherwise the column's
        // display is used.
        if(w != 0 && !(w & 1))
            return reinterpret_cast<const Display*>(w);
    }
    return GetColumnDisplay(column);
}

void ArrayCtrl::SetCellDisplay(int row, int column, const Display& d)
{
    QOR_ASSERT(row >= 0 && column >= 0, "negative row or column");
    if(cell_overrides.GetCount() <= row)
        cell_overrides.SetCount(row + 1);
    Vector<uintptr_t>& line = cell_overrides[row];
    if(line.GetCount() <= column)
        line.SetCount(column + 1, 0);
    // A cell control in this place is deleted before its slot is overwritten with the display.
    if(CellCtrl* cell = GetCellCtrl(row, column))
        delete cell;
    // Only the address is kept, so the display must outlive its use in this cell.
    line[column] = reinterpret_cast<uintptr_t>(&d);
    RefreshRow(row);
}

// Grows but never shrinks: asking for row 7 of 3 stored rows makes 8, with the rows between
// created as well.
ArrayCtrlRow& ArrayCtrl::GrowRows(int row)
{
    QOR_ASSERT(row >= 0, "negative row");
    if(rows.GetCount() <= row)
        rows.SetCount(row + 1);
    return rows[row];
}

// The cursor row takes its own path, which also updates editors, modified marks and caches. For
// other rows only the value and its cell control change, and the caller has to follow with
// RowChanged.
void ArrayCtrl::SetRaw(int row, int index, const Value& v)
{
    QOR_ASSERT(row >= 0 && index >= 0, "negative row or value index");
    if(row == cursor) {
        SetCursorRowValue(index, v);
        return;
    }
    SetCellCtrlValue(row, index, v);
    Vector<Value>& values = GrowRows(row).values;
    if(values.GetCount() <= index)
        values.SetCount(index + 1);
    values[index] = v;
}

void ArrayCtrl::SetCursorRowValue(int index, const Value& v)
{
    QOR_ASSERT(cursor >= 0 && index >= 0, "a cursor-row value set with no cursor, or at a negative index");
    Vector<Value>& values = GrowRows(cursor).values;
    if(values.GetCount() <= index)
        values.SetCount(index + 1);
    values[index] = v;
    // The value is stored first because the bound controls are reloaded from the stored row.
    ReloadEditors(index);
    SetCellCtrlValue(cursor, index, v);
    if(modified.GetCount() <= index)
        modified.SetCount(index + 1, false);
    modified[index] = true;
    InvalidateCaches(cursor);
    RefreshRow(cursor);
}

bool ArrayCtrl::IsIndexModified(int index) const
{
    return index >= 0 && index < modified.GetCount() && modified[index];
}

void ArrayCtrl::RowChanged(int row)
{
    SyncScrollInfo();
    Refresh();
    SyncInfoPopup();
    SyncLineCtrls(row);
    InvalidateCaches(row);
}

void ArrayCtrl::Set(int row, int index, const Value& v)
{
    SetRaw(row, index, v);
    RowChanged(row);
}

// Sets the leading indexes only; values of the row beyond the given ones stay as they are.
void ArrayCtrl::SetRow(int row, const Vector<Value>& values)
{
    for(int i = 0; i < values.GetCount(); i++) {
        SetRaw(row, i, values[i]);
        RowChanged(row);
    }
    InvalidateCaches(row);
    SyncScrollInfo();
    RefreshRow(row);
}

void ArrayCtrl::Add()
{
    if(GetIndexCount() == 0) {
        rows.Add();
        SyncScrollInfo();
        Refresh();
        InvalidateCaches(cursor);
        InvalidateCaches(rows.GetCount() - 1);
        return;
    }
    // A generator takes precedence over the default value. The row goes below the virtual rows
    // too: with 2 stored and 5 virtual it becomes row 5, and the storage grows to 6.
    Vector<Value> values;
    for(ArrayCtrlIndexInfo& info : index_info)
        values.Add(info.generator ? info.generator->Get() : info.default_value);
    SetRow(GetCount(), values);
}

void ArrayCtrl::AddValue(const Value& v)
{
    int row = GetCount();
    SetRaw(row, 0, v);
    RowChanged(row);
}

void ArrayCtrl::SetCount(int n)
{
    QOR_ASSERT(n >= 0, "negative row count");
    // The cursor is cancelled while its row still exists.
    if(cursor >= n)
        CancelCursor();
    rows.SetCount(n);
    if(cell_overrides.GetCount() > n) {
        // The slots are plain words, so trimming them would not free the cell controls; they are
        // released first.
        for(int row = n; row < cell_overrides.GetCount(); row++)
            FreeCellCtrls(cell_overrides[row]);
        cell_overrides.Trim(n);
    }
    // Rows cut away may have been selected.
    MarkSelectionStale();
    if(n == 0)
        ForgetSort();
    Refresh();
    SyncInfoPopup();
    SyncAllCtrls();
    SyncScrollInfo();
    PlaceEditors();
}

// A count of -1 turns virtual rows off. The cursor is cancelled only if it lies beyond both the
// new count and the stored rows.
void ArrayCtrl::SetVirtualCount(int n)
{
    QOR_ASSERT(n >= -1, "virtual count below -1");
    if(cursor >= std::max(n, rows.GetCount()))
        CancelCursor();
    virtual_count = n;
    Refresh();
    SyncInfoPopup();
    SyncScrollInfo();
}

void ArrayCtrl::InsertRows(int row, int count)
{
    QOR_ASSERT(row >= 0 && count >= 0, "negative row or count");
    // Inserting among stored rows shifts the column caches too; at or past their end the storage
    // simply grows to hold the new rows.
    if(row < rows.GetCount()) {
        rows.InsertN(row, count);
        for(Column& c : columns)
            c.InsertCacheRows(row, count);
    }
    else if(rows.GetCount() < row + count)
        rows.SetCount(row + count);
    // The cursor stays with its row. This has to come before the defaults are set below, since
    // SetRaw would otherwise take a new row for the cursor row and write into its editors.
    if(cursor >= row)
        cursor += count;
    if(row < cell_overrides.GetCount())
        cell_overrides.InsertN(row, count);
    if(row < lines.GetCount()) {
        // The old position of this line is where the new lines begin, and everything from here
        // down is laid out again from it.
        int y = lines[row].y;
        for(RowLine *l = lines.InsertN(row, count), *e = l + count; l < e; l++)
            *l = RowLine{ 0, INT_NULL };
        RecalcLinePositions(row, y);
    }
    if(virtual_count >= 0)
        virtual_count += count;
    for(int r = row; r < row + count; r++)
        for(int j = 0; j < GetIndexCount(); j++) {
            ArrayCtrlIndexInfo& info = index_info[j];
            Value v = info.generator ? info.generator->Get() : info.default_value;
            // A null default is not written, as a missing value already reads as null.
            if(!v.IsNull()) {
                SetRaw(r, j, v);
                RowChanged(r);
            }
        }
    Refresh();
    SyncScrollInfo();
    PlaceEditors();
    SyncAllCtrls();
    SyncInfoPopup();
}

// Takes out a stored row with its cache, line and overrides, but leaves the cursor number alone;
// RevertRowEdits, for one, resets it after the call.
void ArrayCtrl::RemoveRow(int row)
{
    QOR_ASSERT(row >= 0 && row < rows.GetCount(), "row outside the stored rows");
    rows.Remove(row);
    for(Column& c : columns)
        c.RemoveCacheRow(row);
    if(row < lines.GetCount()) {
        int y = lines[row].y;
        lines.Remove(row);
        RecalcLinePositions(row, y);
    }
    if(row < cell_overrides.GetCount()) {
        FreeCellCtrls(cell_overrides[row]);
        cell_overrides.Remove(row);
    }
    // Neither 0 nor the -1 for no virtual rows is counted down.
    if(virtual_count > 0)
        virtual_count--;
    Refresh();
    PlaceEditors();
    SyncAllCtrls();
    SyncInfoPopup();
    SyncScrollInfo();
    MarkSelectionStale();
}

void ArrayCtrl::Clear()
{
    // The editors close without accepting or reverting anything.
    EndEdit();
    bool had_cursor = cursor >= 0;
    if(had_cursor) {
        // The owner hears of the lost cursor while the cursor and rows are still there, and of the
        // new state only after the rows are gone.
        WhenKillCursor();
        cursor = -1;
        info.Dismiss();
    }
    rows.Clear();
    if(had_cursor) {
        WhenCursor();
        WhenSel();
    }
    // The controls are freed while the override slots that hold them still exist.
    FreeAllCellCtrls();
    cell_overrides.Clear();
    lines.Clear();
    ClearCaches();
    ClearBoundCtrls();
    virtual_count = -1;
    anchor = -1;
    // No rows are left to be selected.
    select_count = 0;
    select_count_stale = false;
    ForgetSort();
    SyncScrollInfo();
    Refresh();
    SyncInfoPopup();
}

void ArrayCtrl::AddSeparator()
{
    int row = GetCount();
    Add();
    SetRowHeight(row, GetStandardFontSize().cy / 2);
    for(int c = 0; c < GetColumnCount(); c++)
        SetCellDisplay(row, c, GetArrayCtrlSeparatorDisplay());
    // Disabled, the separator is passed over by the arrow keys and by Find.
    rows[row].flags &= ~ArrayCtrlRow::ENABLED;
}

} // namespace Qor
