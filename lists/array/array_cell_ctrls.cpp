// Cell controls: a control hosted in each cell of a column (made by the column's factory) or
// in one cell (put there by the owner), created, ordered for the focus and placed over its
// cell, or parked out of sight while its row is not in view.

#include "lists/array/array_column.h"

#include "foundation/callback_action.h"

#include <algorithm>

namespace Qor {

namespace {

// Where the controls of rows out of view wait: far outside, yet still visible children, so
// the focus can still reach them. As far up as a logical position (15 bits) reaches.
const Rect PARKED(-1000, -16000, -999, -15999);

// The low bit of an override word tags it as a control; clearing the bit gives back the address.
// This relies on a CellCtrl having an even address. Words without the bit, 0 among them, give
// null.
ArrayCtrl::CellCtrl* AsCellCtrl(uintptr_t w)
{
    return w & 1 ? reinterpret_cast<ArrayCtrl::CellCtrl*>(w & ~uintptr_t(1)) : nullptr;
}

} // namespace

ArrayCtrl::CellCtrl::CellCtrl(Ctrl& hosted, bool owned, bool hide_value)
    : owned(owned), hide_value(hide_value), hosted(&hosted)
{
    // The control becomes a child of its cell here; the cell itself joins the list only when
    // PlaceLineCtrls inserts it.
    AppendChild(hosted);
}

ArrayCtrl::CellCtrl::~CellCtrl()
{
    // Controls made by a factory die with their cell. One put in by the owner is only detached, so
    // it outlives the cell.
    if(owned)
        delete hosted;
    else
        hosted->Detach();
}

void ArrayCtrl::CellCtrl::LeftButtonDown(Point, dword)
{
    // A click on the cell beside the control counts as a click meant for the control.
    if(hosted->WantsFocus())
        hosted->SetFocus();
}

ArrayCtrl::Column& ArrayCtrl::Column::SetCtrlFactory(Callback2<int, OwnedPtr<Ctrl>&> f)
{
    factory = f;
    // Without an owner the factory is only stored. The option must be set before SyncAllCtrls,
    // which does nothing without it. Cells that already have a control keep it, since the factory
    // is asked only for cells with none.
    if(owner) {
        owner->options |= CELL_CTRLS;
        owner->SyncAllCtrls();
    }
    return *this;
}

void ArrayCtrl::FreeCellCtrls(Vector<uintptr_t>& line)
{
    for(uintptr_t& w : line)
        if(CellCtrl* c = AsCellCtrl(w)) {
            // The word is cleared before the delete, so a lookup made during the destruction finds
            // no control instead of a dying one.
            w = 0;
            delete c;
        }
}

void ArrayCtrl::FreeAllCellCtrls()
{
    for(Vector<uintptr_t>& line : cell_overrides)
        FreeCellCtrls(line);
}

ArrayCtrl::CellCtrl* ArrayCtrl::GetCellCtrl(int row, int column) const
{
    // The override lines are only as long as they were needed, so a position past their end simply
    // has no control.
    if(row < 0 || row >= cell_overrides.GetCount() || column < 0 || column >= cell_overrides[row].GetCount())
        return nullptr;
    return AsCellCtrl(cell_overrides[row][column]);
}

void ArrayCtrl::SetCellCtrl(int row, int column, Ctrl& c, bool value)
{
    QOR_ASSERT(row >= 0 && column >= 0 && column < columns.GetCount(),
               "a cell control at a negative row or outside the columns");
    GrowRows(row);
    // Read before the control stands in the cell and speaks for it.
    Value v = GetColumnValue(row, column);
    if(cell_overrides.GetCount() <= row)
        cell_overrides.SetCount(row + 1);
    Vector<uintptr_t>& line = cell_overrides[row];
    if(line.GetCount() <= column)
        line.SetCount(column + 1, 0);
    if(CellCtrl* old = AsCellCtrl(line[column]))
        delete old;
    CellCtrl* cell = new CellCtrl(c, false, value);
    // Bit 0 is the tag that AsCellCtrl tests; without it the cell would never be found or freed.
    line[column] = reinterpret_cast<uintptr_t>(cell) | 1;
    if(value)
        c.SetValue(v);
    options |= CELL_CTRLS;
    SyncLineCtrls(row);
    RefreshRow(row);
}

void ArrayCtrl::SetCellCtrlValue(int row, int index, const Value& v)
{
    if(!HasOption(CELL_CTRLS))
        return;
    // Only a column bound to exactly this one index is updated; a row number or a map of several
    // values has no single stored value to pass on.
    for(int c = 0; c < columns.GetCount(); c++)
        if(CellCtrl* cell = GetCellCtrl(row, c))
            if(cell->IsValueHidden() && columns[c].GetIndexCount() == 1 && columns[c].GetIndex(0) == index)
                cell->GetHosted().SetValue(v);
}

Ctrl* ArrayCtrl::SyncLineCtrls(int row, Ctrl* after)
{
    if(!HasOption(CELL_CTRLS))
        return nullptr;
    // Without a given predecessor, the nearest cell control before this row is searched backwards,
    // from right to left in each row, so that the focus order stays row by row.
    if(!after)
        for(int r = row - 1; r >= 0 && !after; r--)
            for(int c = columns.GetCount() - 1; c >= 0 && !after; c--) {
                after = GetCellCtrl(r, c);
                if(!after && columns[c].factory) {
                    // That row was never synchronised: every row up to this one is, in order.
                    Ctrl* last = nullptr;
                    for(int i = 0; i <= row; i++)
                        last = PlaceLineCtrls(i, last);
                    return last;
                }
            }
    return PlaceLineCtrls(row, after);
}

Ctrl* ArrayCtrl::PlaceLineCtrls(int row, Ctrl* after)
{
    Size view = GetViewSize();
    for(int c = 0; c < columns.GetCount(); c++) {
        CellCtrl* cell = GetCellCtrl(row, c);
        if(!cell && columns[c].factory) {
            OwnedPtr<Ctrl> made;
            columns[c].factory(row, made);
            // With no control made, the cell stays empty and the factory is asked again at the
            // next sync of the row.
            if(!made)
                continue;
            Ctrl* hosted = made.Detach();
            // The value goes in before the list's action is chained, so setting it cannot run
            // RunCtrlsAction.
            hosted->SetValue(GetColumnValue(row, c));
            // The factory's own action is kept, with the list's chained to it.
            Callback action = hosted->GetAction();
            action.Chain(MakeCallback(this, &ArrayCtrl::RunCtrlsAction));
            hosted->SetAction(action);
            // Only a control that the factory left without a vertical position gets this layout:
            // full cell width, centred in height.
            if(hosted->GetLogicalPos().y == LOGPOS_DEFAULT)
                hosted->StretchHorizontal(0, 0).CentreVertical(POS_STDSIZE);
            cell = new CellCtrl(*hosted, true, true);
            if(cell_overrides.GetCount() <= row)
                cell_overrides.SetCount(row + 1);
            Vector<uintptr_t>& line = cell_overrides[row];
            if(line.GetCount() <= c)
                line.SetCount(c + 1, 0);
            line[c] = reinterpret_cast<uintptr_t>(cell) | 1;
        }
        if(!cell)
            continue;
        // A control holding the focus stays where it is in the focus order.
        if(!(cell->GetParent() == this && cell->HasFocusInTree()))
            InsertChildAfter(*cell, after);
        Rect r = GetCellContentRect(row, c);
        // A cell that shows even partly is placed. In a view 200 high, a cell from 190 to 210 is
        // placed and one from 200 to 220 is parked.
        if(row >= first_visible && row <= last_visible && r.bottom > 0 && r.top < view.cy) {
            cell->SetRect(r);
            // The range of rows with placed controls widens here, for SyncPendingCtrls to know
            // which ones may need parking.
            placed_low = std::min(placed_low, row);
            placed_high = std::max(placed_high, row);
        }
        else if(cell->GetRectInParent() != PARKED)
            cell->SetRect(PARKED);
        after = cell;
    }
    return after;
}

void ArrayCtrl::SyncPendingCtrls()
{
    if(!HasOption(CELL_CTRLS))
        return;
    int n = GetCount();
    // The rows placed last time are synchronised first, which parks those scrolled away, then the
    // rows now in view. With 10 to 19 placed and 15 to 24 now visible, rows 10 to 14 are parked.
    // The old range must be read before it is reset.
    int low = std::max(placed_low, 0);
    int high = std::min(placed_high, n - 1);
    // An inverted range stands for none: the first row placed sets both ends through min and max.
    placed_low = n - 1;
    placed_high = 0;
    for(int row = low; row <= high; row++)
        SyncLineCtrls(row);
    // last_visible can lie far past the end, INT32_MAX after a reset, hence the limit to the last
    // row.
    for(int row = first_visible; row <= std::min(last_visible, n - 1); row++)
        SyncLineCtrls(row);
}

void ArrayCtrl::SyncAllCtrls()
{
    if(!HasOption(CELL_CTRLS))
        return;
    int n = GetCount();
    placed_low = n - 1;
    placed_high = 0;
    // The last cell of each row is handed on to the next, which saves SyncLineCtrls' backward
    // search.
    Ctrl* after = nullptr;
    for(int row = 0; row < n; row++)
        after = PlaceLineCtrls(row, after);
}

void ArrayCtrl::StoreCellCtrlValues()
{
    if(!HasOption(CELL_CTRLS))
        return;
    for(int row = 0; row < cell_overrides.GetCount(); row++)
        for(int c = 0; c < columns.GetCount(); c++) {
            CellCtrl* cell = GetCellCtrl(row, c);
            if(!cell || columns[c].GetIndexCount() != 1)
                continue;
            // A control that does not stand for the cell's value must not overwrite the stored
            // one.
            if(!cell->IsValueHidden())
                continue;
            Vector<Value>& values = GrowRows(row).values;
            int index = columns[c].GetIndex(0);
            // A row may hold fewer values than the column's index needs: for index 3, a row of 2
            // values grows to 4.
            if(values.GetCount() <= index)
                values.SetCount(index + 1);
            values[index] = cell->GetHosted().GetValue();
        }
}

void ArrayCtrl::FocusFirstCellCtrl()
{
    if(!HasOption(CELL_CTRLS) || IsEditing() || cursor < 0)
        return;
    // The leftmost control that accepts the focus gets it; the ones that refuse are passed over.
    for(int c = 0; c < columns.GetCount(); c++)
        if(CellCtrl* cell = GetCellCtrl(cursor, c))
            if(cell->GetHosted().FocusIfFocusable())
                return;
}

} // namespace Qor
