// Making a table's grid consistent: spans cut at the edges, rows in which no single-row
// cell begins and columns that no cell begins in removed, column widths brought to a sum
// of 10000.

#include "richtext/table/rich_table.h"

#include "foundation/assert.h"

#include <algorithm>

namespace Qor {

namespace {

// Brings a table's cells, span records and column widths into agreement. Normalize first has
// NormalizeSpans rebuild the records from each cell's hspan and vspan, then removes rows and
// columns by what those records show, and scales the widths last. Each removal shifts indexes and
// so leaves the records stale, which is why a rebuild follows it before the next check.
constexpr int WIDTH_SUM = 10000;

} // namespace

void RichTable::NormalizeSpans()
{
    int columns = GetColumns();
    int rows = GetRows();
    for(OwnedArray<TableCell>& r : cell)
        r.SetCount(columns);
    InvalidateLayout();
    span.SetCount(rows);
    for(int r = 0; r < rows; r++) {
        span[r].SetCount(columns);
        for(int c = 0; c < columns; c++)
            span[r][c] = SpanRecord{ true, c, r };
    }
    for(int r = 0; r < rows; r++)
        for(int c = 0; c < columns; c++) {
            // Cells are met from the top left, so one that is still visible here was not covered
            // by an earlier cell and owns its rectangle.
            if(!span[r][c].visible)
                continue;
            TableCell& owner = cell[r][c];
            // Spans come from outside data too: negative ones count as none.
            int last_row = rows - 1;
            // A span that begins in the header stops at the header's last row: with 4 rows, a
            // header of 2 and vspan 3 in row 0, last_row drops from 3 to 1 and vspan becomes 1.
            if(r < format.header)
                last_row = std::min(last_row, format.header - 1);
            // Added in 64 bits, since a huge vspan plus r would overflow an int.
            last_row = (int)std::min<int64>(last_row, (int64)r + std::max(owner.vspan, 0));
            int last_column = (int)std::min<int64>(columns - 1, (int64)c + std::max(owner.hspan, 0));
            owner.vspan = last_row - r;
            owner.hspan = last_column - c;
            for(int rr = r; rr <= last_row; rr++)
                for(int cc = c; cc <= last_column; cc++) {
                    if(rr == r && cc == c)
                        continue;
                    TableCell& covered = cell[rr][cc];
                    covered.Reset();
                    // A walk along a row steps over covered cells by their column span + 1.
                    covered.hspan = last_column - cc;
                    span[rr][cc] = SpanRecord{ false, c, r };
                }
        }
}

// True when some visible cell of the row ends in it.
bool RichTable::RowHasOwnEnd(int row) const
{
    for(int c = 0; c < cell[row].GetCount(); c++)
        if(IsVisible(row, c) && cell[row][c].vspan == 0)
            return true;
    return false;
}

bool RichTable::ColumnHasVisibleCell(int column) const
{
    for(int r = 0; r < GetRows(); r++)
        if(IsVisible(r, column))
            return true;
    return false;
}

void RichTable::Normalize()
{
    NormalizeSpans();
    // Row 0 is kept whatever it holds. After a removal r stays put, because the following row has
    // moved into its place.
    for(int r = 1; r < GetRows();) {
        if(RowHasOwnEnd(r)) {
            r++;
            continue;
        }
        // Every cell that begins here runs on into the next row: it begins there instead.
        if(r + 1 < GetRows())
            for(int c = 0; c < GetColumns(); c++)
                if(IsVisible(r, c)) {
                    // Visible cells of this row all have vspan of at least 1, so the cell below is
                    // a covered one and can be overwritten. One row less keeps the same last row:
                    // vspan 2 at row r becomes 1 at r + 1.
                    TableCell& below = cell[r + 1][c];
                    below.Copy(cell[r][c]);
                    below.vspan--;
                }
        RemoveRow(r);
        NormalizeSpans();
    }
    for(int c = 1; c < GetColumns();) {
        if(ColumnHasVisibleCell(c)) {
            c++;
            continue;
        }
        // Read before RemoveColumn drops the entry; the left neighbour then takes it over, which
        // keeps the sum of the widths.
        int width = format.column[c];
        RemoveColumn(c);
        format.column[c - 1] += width;
        NormalizeSpans();
    }
    NormalizeWidths();
}

void RichTable::NormalizeWidths()
{
    Vector<int>& w = format.column;
    int n = w.GetCount();
    int64 sum = 0;
    for(int x : w)
        sum += x;
    if(n == 0 || sum == WIDTH_SUM)
        return;
    InvalidateLayout();
    int others = 0;
    for(int i = 0; i < n - 1; i++) {
        w[i] = sum < 1 ? WIDTH_SUM / n : (int)(w[i] * (int64)WIDTH_SUM / sum);
        others += w[i];
    }
    // The last column takes what rounding down left over, so the sum is exact: widths 1, 1, 1
    // become 3333, 3333 and 3334.
    w[n - 1] = WIDTH_SUM - others;
}

// Shortens the cells from above that span this row. A cell that begins in the row goes with it, so
// a caller that wants to keep it must move it down first, as Normalize does.
void RichTable::RemoveRow(int row)
{
    QOR_ASSERT(row >= 0 && row < GetRows(), "removed row outside the table");
    if(row < format.header)
        format.header--;
    if(row < span.GetCount())
        for(int c = 0; c < span[row].GetCount(); c++) {
            const SpanRecord& s = span[row][c];
            // Only the owner's own column counts, so a cell three columns wide loses one row and
            // not three.
            if(!s.visible && s.owner_column == c && s.owner_row < row)
                cell[s.owner_row][c].vspan--;
        }
    cell.Remove(row);
    if(row < span.GetCount())
        span.Remove(row);
    InvalidateLayout();
}

void RichTable::RemoveColumn(int column)
{
    QOR_ASSERT(column >= 0 && column < GetColumns(), "removed column outside the table");
    // The owners must be shortened while the records still hold this column; the next loop removes
    // it.
    for(int r = 0; r < span.GetCount() && r < cell.GetCount(); r++)
        if(column < span[r].GetCount()) {
            const SpanRecord& s = span[r][column];
            if(!s.visible && s.owner_row == r && s.owner_column < column)
                cell[r][s.owner_column].hspan--;
        }
    for(int r = 0; r < cell.GetCount(); r++) {
        if(column < cell[r].GetCount())
            cell[r].Remove(column);
        if(r < span.GetCount() && column < span[r].GetCount())
            span[r].Remove(column);
    }
    if(column < format.column.GetCount())
        format.column.Remove(column);
    InvalidateLayout();
}

} // namespace Qor
