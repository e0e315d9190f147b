// Painting the rows cell by cell through their displays, with the grid, the cursor and
// selection colours, and the info pop-up over a clipped cell.

#include "lists/array/array_column.h"

#include "draw/display/display.h"
#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"
#include "lists/paint/row_colors_internal.h"
#include "widgets/display/drop_marks.h"
#include "widgets/label/label_look.h"

namespace Qor {

// Draws the visible part of the list and keeps the geometry and colours of a cell in one place for
// its other users. Paint walks the rows from the first visible one and, within each, the header
// tabs that reach into the view, asking GetCellPaintInfo for value, colours, style and display.
// SyncInfoPopup uses the same GetCellPaintInfo, so the pop-up looks like the cell under it.
// GetCellRect computes the rectangle that Paint builds up with its running x, and the two must
// agree, as mouse hits are tested against GetCellRect. Row and grid colours are plain state that
// takes effect through a repaint.
ArrayCtrl& ArrayCtrl::SetEvenRowColor(Color paper, Color ink)
{
    even_paper = paper;
    even_ink = ink;
    Refresh();
    return *this;
}

ArrayCtrl& ArrayCtrl::SetOddRowColor(Color paper, Color ink)
{
    odd_paper = paper;
    odd_ink = ink;
    Refresh();
    return *this;
}

ArrayCtrl& ArrayCtrl::SetGridColor(Color c)
{
    grid_color = c;
    Refresh();
    return *this;
}

// A negative column margin means none was set: the header tab's margin plus 2 is used, or just 2
// when the column has no tab.
int ArrayCtrl::GetCellMargin(int column)
{
    int m = columns[column].margin;
    if(m >= 0)
        return m;
    int tab = header.FindIndex(column);
    return (tab >= 0 ? header.Tab(tab).GetMargin() : 0) + 2;
}

// The result is in view coordinates. A tab 100 wide that starts at 200, with the header scrolled
// by 50, gives 150 to 249 with VERT_GRID, which keeps one pixel for the line; the last tab gets
// that pixel back and ends at 250. A column without a tab gets a rectangle of zero width.
Rect ArrayCtrl::GetCellRect(int row, int column)
{
    int top = GetLineY(row) - GetScrollPos();
    Rect r(0, top, 0, top + GetRowHeight(row));
    int tab = header.FindIndex(column);
    if(tab < 0)
        return r;
    r.left = header.GetTabRect(tab).left - header.GetScroll();
    r.right = r.left + header.GetTabWidth(tab) - (HasOption(VERT_GRID) ? 1 : 0) + (tab == header.GetCount() - 1);
    return r;
}

Rect ArrayCtrl::GetCellContentRect(int row, int column)
{
    Rect r = GetCellRect(row, column);
    int m = GetCellMargin(column);
    r.left += m;
    r.right -= m;
    return r;
}

// Fills in everything needed to draw one cell and returns its display. The style bits set here are
// 1 for the cursor row, 2 for focus, 4 for a selected row and 8 for a list that is not editable.
const Display* ArrayCtrl::GetCellPaintInfo(int row, int column, bool focus, Value& value, Color& ink, Color& paper,
                                           dword& style)
{
    // A drop_column of -2 marks every cell of the row as the target, a column number marks one
    // cell, and -1 stands for a place between rows, which Paint draws as a line.
    bool drop = row == drop_row && (drop_column == -2 || drop_column == column);
    style = IsEditable() ? 0 : 8;
    if(IsSelected(row))
        style |= 4;
    if(row == cursor && !HasOption(NO_CURSOR))
        style |= 1;
    bool focused = false;
    if(drop) {
        style |= 1 | 2;
        focused = true;
    }
    else if(focus) {
        style |= 2;
        focused = true;
    }
    bool odd = row & 1;
    ink = odd ? odd_ink : even_ink;
    paper = HasOption(NO_BACKGROUND) ? Color() : odd ? odd_paper : even_paper;
    // With multiple selection the cursor row shows by its focus frame (Paint), not by colour:
    // every row can be selected, so every cursor row can carry the frame. ColumnList colours a
    // cursor item that cannot be selected, which gets no frame (GetItemStyle there).
    SetHighlightedRowColors((style & 4) || (!HasOption(MULTI_SELECT) && (style & 1)) || drop, focused, ink, paper);
    CellCtrl* cell = GetCellCtrl(row, column);
    // A control that shows the value itself gets a null value painted beneath it, so the text does
    // not appear twice.
    value = cell && cell->IsValueHidden() ? Value(INT_NULL) : GetConvertedValue(row, column);
    return GetCellDisplay(row, column);
}

void ArrayCtrl::Paint(Draw& w)
{
    Size sz = GetViewSize();
    // Selected rows lose their focus colours while a drag passes over.
    bool focus = HasFocusInTree() && !(drag_flags & DRAG_HOVER);
    int vg = HasOption(VERT_GRID) ? 1 : 0;
    int last_tab = header.GetCount() - 1;
    // The first tab that reaches into the view.
    int first_tab = 0;
    // With a scroll of 150 and tabs 100 wide, x starts at -150; the first tab ends at -50 and is
    // skipped, and painting starts with the second tab at x = -50.
    int first_x = -header.GetScroll();
    while(first_tab <= last_tab) {
        int tw = header.GetTabWidth(first_tab);
        if(first_x + tw - vg + (first_tab == last_tab) >= 0)
            break;
        first_x += tw;
        first_tab++;
    }
    int scroll = GetScrollPos();
    int count = GetCount();
    int row = GetLineAt(scroll);
    int bottom = 0;
    // With no row at the scroll position the loop is skipped, and bottom stays 0 so that the code
    // below it fills the view from the top.
    for(int i = IsNullInt(row) ? count : row; i < count; i++) {
        int top = GetLineY(i) - scroll;
        if(top > sz.cy)
            break;
        bottom = top + GetRowHeight(i);
        int x = first_x;
        for(int j = first_tab; j <= last_tab && x <= sz.cx; j++) {
            int tw = header.GetTabWidth(j);
            int c = header.Tab(j).GetIndex();
            Rect cell(x, top, x + tw - vg + (j == last_tab), bottom);
            x += tw;
            // x has already moved on, so a tab whose index names no column still takes up its
            // width and the later cells keep their places.
            if(c >= 0 && c < columns.GetCount() && w.IsPainting(cell)) {
                int m = GetCellMargin(c);
                Value value;
                Color ink, paper;
                dword style;
                const Display* d = GetCellPaintInfo(i, c, focus, value, ink, paper, style);
                bool edited = HasOption(EDITING) && i == cursor && columns[c].editor.Get();
                if(edited) {
                    // A live editor covers the cell: around it the row's own paper, not the
                    // cursor's colour, so that the row's editors read as one row of fields.
                    ink = i & 1 ? odd_ink : even_ink;
                    paper = HasOption(NO_BACKGROUND) ? Color() : i & 1 ? odd_paper : even_paper;
                    style &= ~dword(1 | 4);
                }
                // A cell too narrow for its two margins gets background only. Otherwise the
                // margins are painted as two strips and the display draws clipped between them, so
                // long content cannot run into the neighbouring cell.
                if(tw < 2 * m || edited)
                    d->PaintBackground(w, cell, value, ink, paper, style);
                else {
                    d->PaintBackground(w, Rect(cell.left, top, cell.left + m, bottom), value, ink, paper, style);
                    d->PaintBackground(w, Rect(cell.right - m, top, cell.right, bottom), value, ink, paper, style);
                    cell.left += m;
                    cell.right -= m;
                    w.Clip(cell);
                    d->Paint(w, cell, value, ink, paper, style);
                    w.End();
                }
            }
            if(vg)
                w.DrawRect(x - 1, top, 1, bottom - top, grid_color);
        }
        if(HasOption(HORZ_GRID))
            w.DrawRect(0, bottom, sz.cx, 1, grid_color);
        if(i == cursor && !HasOption(NO_CURSOR) && HasOption(MULTI_SELECT)) {
            // select_count may be stale and is brought up to date before it is read. The frame is
            // left out when the cursor row is the one selected row, as the highlight already shows
            // where the cursor is.
            UpdateSelectionCount();
            if(!(select_count == 1 && IsSelected(i)) && focus)
                DrawFocusFrame(w, Rect(0, top, x, bottom), SysColorText());
        }
        bottom += Grid();
        if(!HasOption(NO_BACKGROUND) && x < sz.cx)
            w.DrawRect(x, top, sz.cx - x, bottom - top, SysColorPaper());
        // The mark lies on the border above the target row, moved up by one pixel except at row 0,
        // where that would fall outside the list. A drop after the last row is drawn once the loop
        // is done.
        if(i == drop_row && drop_column == -1)
            DrawHorzDropMark(w, 0, i == 0 ? top : top - 1, sz.cx);
    }
    int y = bottom;
    if(HasOption(APPEND_LINE) && cursor < 0) {
        w.DrawRect(0, y, sz.cx, default_row_height, HasFocus() ? SysColorHighlight() : SysColorFace());
        y += default_row_height;
    }
    if(!HasOption(NO_BACKGROUND) && y < sz.cy)
        w.DrawRect(0, y, sz.cx, sz.cy - y, SysColorPaper());
    if(drop_row == count && drop_column == -1)
        DrawHorzDropMark(w, 0, bottom - 1, sz.cx);
    // Keeps the offsets this picture was drawn at; OnScroll passes the new ones to the tracker.
    tracker.x = header.GetScroll();
    tracker.y = scroll;
}

// Brings the pop-up in line with the cell under the pointer, or dismisses it. A pointer over the
// pop-up itself counts as being over the list, otherwise the pop-up would vanish as soon as it was
// reached.
void ArrayCtrl::SyncInfoPopup()
{
    if(!HasOption(INFO_POPUP) || IsEditing() || !IsInOpenWindow() || !(IsUnderMouse() || info.HasMouse())) {
        info.Dismiss();
        return;
    }
    Point p = GetMousePosInView();
    int row = GetLineAt(p.y + GetScrollPos());
    if(!IsNullInt(row))
        for(int c = 0; c < columns.GetCount(); c++) {
            Rect cell = GetCellRect(row, c);
            if(cell.Contains(p)) {
                // A cell with its own control gets no pop-up: the break leads to the Dismiss
                // below.
                if(GetCellCtrl(row, c))
                    break;
                Value value;
                Color ink, paper;
                dword style;
                const Display* d = GetCellPaintInfo(row, c, HasFocusInTree(), value, ink, paper, style);
                info.Set(this, cell, value, d, ink, paper, style, GetCellMargin(c));
                return;
            }
        }
    info.Dismiss();
}

} // namespace Qor
