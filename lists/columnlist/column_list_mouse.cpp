// ColumnList and the mouse: clicks that move the cursor, column edges dragged to change the
// column count, the context menu, the wheel, and the list as a drag source and drop target.

#include "lists/columnlist/column_list.h"

#include "ctrl/clip/transfer.h"
#include "ctrl/focus/focus_routing.h"
#include "ctrl/input/input_host.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/input/resize_host.h"
#include "ctrl/topwindow/top_window.h"
#include "widgets/display/drop_marks.h"
#include "widgets/menu/menu_bar.h"

#include <algorithm>

namespace Qor {

namespace {

// A column edge answers a press this many pixels to either side.
constexpr int EDGE_ZONE = 3;

} // namespace

// Finds the column whose right edge lies within EDGE_ZONE of px, or -1. Taking off one column
// width after another turns x into the distance from the current edge: with columns 100 wide, px
// 198 gives 98, then -2, so the answer is 1.
int ColumnList::EdgeAt(int px) const
{
    if(GetColumnWidth(0) == 0)
        return -1;
    int x = px;
    for(int k = 0;; k++) {
        int cw = GetColumnWidth(k);
        x -= cw;
        if(x >= -EDGE_ZONE && x <= EDGE_ZONE)
            return k;
        // Past the point, or a column without width that would walk on for ever.
        if(x < 0 || cw <= 0)
            return -1;
    }
}

// Decides what a press means. A column edge wins over the item under it and starts a captured
// drag; a press on a selected item with multi-select waits for LeftButtonUp; anything else is a
// click at once.
void ColumnList::LeftButtonDownOn(Point p, int i, dword keyflags)
{
    deferred_click = false;
    int k = EdgeAt(p.x);
    if(k >= 0) {
        drag_column = k;
        drag_x = p.x;
        // Keeping the grab error lets the mark stand on the edge itself: a press at 198 on the
        // edge at 200 gives -2, and 198 less -2 is 200 again.
        drag_offset = p.x - (k + 1) * GetColumnWidth(0);
        SetCapture();
        Refresh(drag_x - drag_offset, 0, 1, GetViewSize().cy);
        SyncInfo();
        return;
    }
    if(multi_select && i >= 0 && items[i].selected) {
        // The click waits for the release, so that a drag can start from the selection.
        deferred_click = true;
        return;
    }
    DoClick(p, i, keyflags);
}

void ColumnList::DoClick(Point p, int i, dword keyflags)
{
    FocusIfFocusable();
    // Passing false leaves the selected flags alone, so that the Shift and Ctrl branches below can
    // build on them.
    if(i >= 0)
        PlaceCursor(i, false);
    else if(click_kill && cursor >= 0)
        KillCursor();
    if(multi_select && cursor >= 0) {
        if(keyflags & K_SHIFT)
            ShiftSelect();
        else if(keyflags & K_CTRL)
            SetItemSelected(cursor, !items[cursor].selected);
        else {
            // These flags are cleared without a notification, since SetItemSelected below recounts
            // and notifies once for the whole change.
            for(int j = 0; j < items.GetCount(); j++)
                if(items[j].selected) {
                    items[j].selected = false;
                    RefreshItem(j);
                }
            anchor = cursor;
            SetItemSelected(cursor, true);
        }
    }
    WhenLeftClick();
    // Reduces the point to its cell: with columns 100 wide and rows 20 high, (230, 45) becomes
    // (30, 5). A zero width or height skips the division.
    int w = GetHitColumnWidth();
    WhenLeftClickPos(Point(w > 0 ? p.x % w : p.x, item_height > 0 ? p.y % item_height : p.y));
}

void ColumnList::LeftButtonDown(Point p, dword keyflags) { LeftButtonDownOn(p, GetItemAt(p), keyflags); }

void ColumnList::LeftDoubleClick(Point p, dword keyflags)
{
    // On a selected item with multi-select the click part still waits for the release, so
    // WhenLeftDouble then runs before WhenLeftClick.
    LeftButtonDownOn(p, GetItemAt(p), keyflags);
    WhenLeftDouble();
}

void ColumnList::LeftButtonUp(Point p, dword keyflags)
{
    // The item is looked up at the release point, not remembered from the press.
    if(multi_select && deferred_click)
        DoClick(p, GetItemAt(p), keyflags);
    deferred_click = false;
    if(HasCapture()) {
        ReleaseOwnCapture();
        Refresh();
        SyncInfo();
    }
}

void ColumnList::PointerMoved(Point p, dword)
{
    if(HasCapture()) {
        int wv = sb.GetViewSizeWithoutBar().cx;
        int height = GetViewSize().cy;
        // Repaints the mark's strip at its old place and, once drag_x has moved, at its new one.
        Refresh(drag_x - drag_offset, 0, 1, height);
        drag_x = p.x;
        Refresh(drag_x - drag_offset, 0, 1, height);
        // The dragged edge has drag_column + 1 columns to its left, and the count follows from
        // their width: pulling the edge of column 1 to x 200 in a width of 600 gives 2 * 600 / 200
        // = 6. The lower bound on p.x also covers a pointer left of the view.
        int64 n = int64(drag_column + 1) * wv / std::max(p.x, GetMinColumnWidth());
        // Past this count the columns would be narrower than the minimum, and the last of
        // them would reach right of the view where no pointer finds its items.
        n = std::clamp<int64>(n, 1, GetMaxColumnCount(GetViewSize().cx));
        if(n != column_count) {
            column_count = int(n);
            Refresh();
        }
        SyncScrollBar();
    }
    SyncInfo();
}

void ColumnList::RightButtonDown(Point p, dword keyflags) { RightButtonDownOn(p, GetItemAt(p), keyflags); }

void ColumnList::RightButtonDownOn(Point, int i, dword)
{
    // A right press on a selected item leaves cursor and selection as they are, so the menu can
    // act on the whole selection.
    if(!(multi_select && i >= 0 && items[i].selected)) {
        if(i >= 0)
            PlaceCursor(i, false);
        else if(click_kill && cursor >= 0)
            KillCursor();
    }
    MenuBar::RunContextMenu(GetFocusTopWindow(), WhenBar, GetPointerPosition());
}

void ColumnList::WheelRotated(Point, int zdelta, dword) { sb.Wheel(zdelta, 3); }

Image ColumnList::CursorFor(Point p, dword)
{
    return HasCapture() || EdgeAt(p.x) >= 0 ? GetHorizontalResizeCursor() : GetArrowCursor();
}

void ColumnList::PointerLeft()
{
    if(!popup.IsOpen())
        popup.Dismiss();
}

void ColumnList::CancelInteraction()
{
    popup.Dismiss();
    SetDropPos(-1, false);
    // The next ShiftSelect then starts its range from the cursor.
    anchor = -1;
    deferred_click = false;
}

void ColumnList::FocusGained()
{
    // Taking the first visible item gives the keys a starting point without scrolling the view.
    if(cursor < 0 && !items.IsEmpty())
        PlaceCursor(GetFirstVisible(), true);
    Refresh();
    SyncInfo();
}

void ColumnList::FocusLost()
{
    Refresh();
    SyncInfo();
}

void ColumnList::LeftDragStart(Point, dword)
{
    // Capture means that a column edge is being dragged, so no item drag may start.
    if(!HasCapture())
        WhenDrag();
}

void ColumnList::SetDropPos(int i, bool insert)
{
    if(i == drop_pos && insert == drop_insert)
        return;
    // An insertion mark may stand at the bottom of the item before.
    RefreshItem(drop_pos - 1);
    // The old place is repainted before the fields change and the new one after. RefreshItem
    // ignores indexes outside the items, such as -2 or the count.
    RefreshItem(drop_pos);
    drop_pos = i;
    drop_insert = insert;
    RefreshItem(drop_pos - 1);
    RefreshItem(drop_pos);
    SyncInfo();
}

// Offers an insertion before item i in its top 1/parts and after it in its bottom 1/parts. For a
// row 20 high, 4 parts give the top 5 and bottom 5 pixels, 2 parts the two halves. Only an
// accepted offer sets the mark and returns true.
bool ColumnList::TryDropInsert(int i, int y, TransferOffer& offer, int parts)
{
    Rect r = GetItemRect(i);
    int h = r.Height();
    if(y < r.top + h / parts) {
        WhenDropInsert(i, offer);
        if(offer.IsAccepted()) {
            SetDropPos(i, true);
            return true;
        }
    }
    if(y >= r.top + (parts - 1) * h / parts && i < items.GetCount()) {
        WhenDropInsert(i + 1, offer);
        if(offer.IsAccepted()) {
            SetDropPos(i + 1, true);
            return true;
        }
    }
    return false;
}

// Asks the handlers from the most specific target to the least: insertion at the item's outer
// quarters, the item itself, insertion at its nearer half, and then the list as a whole. The first
// to accept ends the search.
void ColumnList::DropAtPoint(Point p, TransferOffer& offer)
{
    int n = items.GetCount();
    int i = GetItemAt(p);
    if(i >= 0) {
        if(TryDropInsert(i, p.y, offer, 4))
            return;
        WhenDropItem(i, offer);
        if(offer.IsAccepted()) {
            SetDropPos(i, false);
            return;
        }
        if(TryDropInsert(i, p.y, offer, 2))
            return;
    }
    if(n == 0 && p.y <= 3) {
        WhenDropInsert(0, offer);
        if(offer.IsAccepted()) {
            SetDropPos(0, true);
            return;
        }
    }
    else {
        // Insertion at the end is offered only when WhenDrop has no action that can run; otherwise
        // WhenDrop gets the offer directly.
        auto* drop = WhenDrop.GetAction();
        if(!drop || !drop->CanRun()) {
            WhenDropInsert(n, offer);
            if(offer.IsAccepted()) {
                SetDropPos(n, true);
                return;
            }
        }
    }
    WhenDrop(offer);
    SetDropPos(-1, false);
}

void ColumnList::DragHoverTick(Point p)
{
    // The scroll position counts items, so each step moves the flow by whole items.
    int dy = GetDragScrollStep(*this, p, 1).y;
    if(dy)
        sb.SetPosition(sb.GetPosition() + dy);
}

void ColumnList::RefreshSelected()
{
    for(int i = 0; i < items.GetCount(); i++)
        if(items[i].selected)
            RefreshItem(i);
}

void ColumnList::DragEntered() { RefreshSelected(); }

void ColumnList::DragLeft()
{
    // Takes the mark away when the drag leaves, since no further DropAtPoint call would move it.
    SetDropPos(-1, false);
    RefreshSelected();
}

} // namespace Qor
