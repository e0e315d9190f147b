// RichTextView: selecting with the mouse, links, copying, keys and the context menu.

#include "widgets/richview/rich_text_view.h"

#include "ctrl/clip/clipboard.h"
#include "ctrl/focus/focus_routing.h"
#include "ctrl/input/input_host.h"
#include "ctrl/input/key_codes.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/topwindow/top_window.h"
#include "foundation/callback_action.h"
#include "foundation/chartable.h"
#include "foundation/values/translate.h"
#include "widgets/bar/bar.h"
#include "widgets/menu/menu_bar.h"

#include <algorithm>

namespace Qor {

// Turns presses, drags and double clicks into a text selection, and serves links, copying and
// keys. Handlers map the view point to a text position and store it in cursor and anchor;
// RefreshSel then orders and clamps the two, repaints what differs from the painted pair sell and
// selh, and stores the new pair. The ends therefore have to be set before RefreshSel runs, and
// Copy calls it before reading sell and selh. Keys other than the copy keys go to the scroll bar.
bool RichTextView::IsWordChar(int pos) const
{
    // This takes in the -1 of a text without parts, so LeftDoubleClick can pass GetPositionAt's
    // result unchecked.
    if(pos < 0 || pos >= text.GetLength())
        return false;
    int c = text.DescribePosition(pos).chr;
    return (c >= '0' && c <= '9') || IsLetterChar(c);
}

bool RichTextView::SameTableContext(int a, int b) const
{
    RichPositionInfo pa = text.DescribePosition(a);
    RichPositionInfo pb = text.DescribePosition(b);
    return pa.table == pb.table && pa.cell_row == pb.cell_row && pa.cell_column == pb.cell_column;
}

String RichTextView::GetLink(int pos, Point p) const
{
    if(pos < 0 || pos >= text.GetLength())
        return String();
    RichPositionInfo info = text.DescribePosition(pos);
    String link;
    const EmbeddedObject& object = info.object;
    if(object.GetType() && !object.GetData().IsNull()) {
        // The object answers in its own coordinates: the point goes to text units first, like
        // the rectangle the caret gives.
        CaretInfo c = text.GetCaret(pos, PageRect(GetViewSize().cx));
        Rect r(c.left, c.top, c.right, c.bottom);
        link = object.GetType()->TextAtPoint(object.GetData(), Point(TextPoint(p).x - r.left, TextPoint(p).y - r.top),
                                             r.GetSize());
    }
    // An object's own link comes first, then the character format's, then that of info.format; a
    // '\n' gets neither of the last two.
    if(link.IsEmpty() && info.chr != '\n') {
        link = info.char_format.link;
        if(link.IsEmpty())
            link = info.format.link;
    }
    return link;
}

void RichTextView::RefreshRange(int a, int b)
{
    if(a > b)
        std::swap(a, b);
    if(a == b)
        return;
    ZoomRatio z = GetZoomInUse();
    if(!z.d)
        return;
    Rect page = PageRect(GetViewSize().cx);
    CaretInfo ca = text.GetCaret(a, page);
    CaretInfo cb = text.GetCaret(b, page);
    int pos = GetScrollPosition();
    // The band starts below the top margin, where the text does; its bottom rounds up so that
    // the last line's lowest pixel row is repainted too.
    int64 top = int64(ca.top - pos) * z.m / z.d + margin.top;
    // At zoom 1/8, a bottom 100 units below the scroll position gives (100 + 7) / 8 = 13 rows, not
    // 12.
    int64 bottom = (int64(cb.bottom - pos) * z.m + z.d - 1) / z.d + margin.top;
    int cy = GetViewSize().cy;
    top = std::clamp<int64>(top, 0, cy);
    bottom = std::clamp<int64>(bottom, 0, cy);
    if(top < bottom)
        Refresh(Rect(0, int(top), GetViewSize().cx, int(bottom)));
}

void RichTextView::RefreshSel()
{
    int len = text.GetLength();
    int l = std::clamp(std::min(cursor, anchor), 0, len);
    int h = std::clamp(std::max(cursor, anchor), 0, len);
    // Going from one empty selection to another repaints nothing and leaves sell and selh at the
    // old place.
    if((l == sell && h == selh) || (l == h && sell == selh))
        return;
    // Within one cell only the stretches between old and new ends change: 10..20 grown to 10..25
    // repaints the band of 20..25. Across cells a later position can lie higher on the page, so
    // the whole view is repainted.
    if(SameTableContext(l, sell) && SameTableContext(h, selh) && SameTableContext(l, h)) {
        RefreshRange(l, sell);
        RefreshRange(h, selh);
    }
    else
        Refresh();
    sell = l;
    selh = h;
}

void RichTextView::Copy()
{
    WString out;
    if(cursor == anchor)
        out = text.GetPlainText(true);
    else {
        RefreshSel();
        WString plain = text.GetPlainText(false);
        // The painted ends serve as indexes into the plain text, hence the clamps to its length; h
        // starts from l so that the range cannot run backwards.
        int l = std::clamp(sell, 0, plain.GetLength());
        int h = std::clamp(selh, l, plain.GetLength());
        for(int i = l; i < h; i++) {
            if(plain[i] == '\n')
                out += wchar16('\r');
            out += plain[i];
        }
    }
    ClearClipboard();
    AppendClipboardText(out);
}

void RichTextView::LeftButtonDown(Point p, dword keyflags)
{
    int pos = GetPositionAt(p);
    if(pos < 0) {
        cursor = anchor = 0;
        return;
    }
    String link = GetLink(pos, p);
    if(!link.IsEmpty()) {
        // A press on a link ends here with or without a callback; selection, focus and capture
        // stay as they were.
        if(WhenLink)
            WhenLink(link);
        return;
    }
    cursor = pos;
    // Shift keeps the old anchor: with it at 10, a Shift press at 25 selects 10..25.
    if(!(keyflags & K_SHIFT))
        anchor = pos;
    RefreshSel();
    SetFocus();
    // PointerMoved extends the selection only while the capture is held.
    SetCapture();
}

void RichTextView::PointerMoved(Point p, dword)
{
    int pos = GetPositionAt(p);
    if(!HasCapture() || pos < 0)
        return;
    cursor = pos;
    CaretInfo c = text.GetCaret(cursor, PageRect(GetViewSize().cx));
    // Scrolling comes before the repaint because RefreshRange works out its band from the scroll
    // position.
    sb.ScrollInto(c.top, c.bottom - c.top);
    RefreshSel();
}

void RichTextView::LeftButtonRepeat(Point p, dword keyflags) { PointerMoved(p, keyflags); }

void RichTextView::LeftDoubleClick(Point p, dword)
{
    int pos = GetPositionAt(p);
    if(!IsWordChar(pos))
        return;
    int len = text.GetLength();
    // In "see cat now", a double click on the "a" at 5 takes anchor back to 4 and cursor on to 7,
    // then past the space to 8, so "cat " is selected.
    anchor = pos;
    while(anchor > 0 && IsWordChar(anchor - 1))
        anchor--;
    // The word runs up to the text's end: a word that ends the text is selected whole.
    cursor = pos;
    while(cursor < len && IsWordChar(cursor))
        cursor++;
    while(cursor < len && text.DescribePosition(cursor).chr == ' ')
        cursor++;
    RefreshSel();
    SetFocus();
}

// The line and page keys, which the scroll bar moves by.
bool RichTextView::TakesKeyCount(dword key) const
{
    return key == K_UP || key == K_DOWN || key == K_PAGEUP || key == K_PAGEDOWN;
}

bool RichTextView::ProcessKey(dword key, int count)
{
    if(key == (K_CTRL | K_C) || key == (K_SHIFT | K_INSERT)) {
        Copy();
        return true;
    }
    return sb.VerticalKey(key, true, count);
}

void RichTextView::StandardMenu(Bar& bar)
{
    bar.AddMenuItem(true, Translate("Copy"), MakeCallback(this, &RichTextView::Copy)).Key(K_CTRL | K_C);
}

void RichTextView::RightButtonDown(Point, dword)
{
    Ctrl* owner = GetFocusTopWindow();
    MenuBar::RunContextMenu(owner ? owner : this, MakeCallback(this, &RichTextView::StandardMenu),
                            GetPointerPosition());
}

Image RichTextView::CursorFor(Point p, dword)
{
    // The link lookup is skipped when a click would run nothing. A link's hand wins over the text
    // cursor even during a drag.
    if(WhenLink && WhenLink.GetAction()->CanRun()) {
        int pos = GetPositionAt(p);
        if(pos >= 0 && !GetLink(pos, p).IsEmpty())
            return GetHandCursor();
    }
    if(HasCapture())
        return GetTextCursor();
    return GetArrowCursor();
}

} // namespace Qor
