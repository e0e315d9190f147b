// EditField: placing the cursor and selecting with the pointer, and the primary selection.

#include "widgets/edit/edit_field.h"

#include "ctrl/clip/clipboard.h"
#include "ctrl/clip/text_formats.h"
#include "ctrl/clip/transfer_session.h"
#include "ctrl/input/mouse_routing.h"
#include "foundation/callback_action.h"

namespace Qor {

void EditField::LeftButtonDown(Point p, dword keyflags)
{
    // Taken before SetFocus, since gaining focus can change the selection and the scroll; c stays
    // the character the user pointed at.
    int c = GetPositionAt(p.x + scroll_offset);
    if(!HasFocus()) {
        SetFocus();
        if(HasOption(OPT_SELECT_ALL_ON_CLICK)) {
            SelectAll();
            UpdateView(true);
            return;
        }
        scroll_offset = 0;
        MoveCursor(c, false);
    }
    press_in_selection = false;
    int l, h;
    // A press inside the selection leaves it whole and takes no capture, so PointerMoved ignores
    // it. With [2, 5) selected, a press at 4 stops here, while one at 5 moves the caret.
    if(GetSelection(l, h) && c >= l && c < h) {
        press_in_selection = true;
        return;
    }
    SetCapture();
    MoveCursor(c, keyflags & K_SHIFT);
    UpdateView(true);
}

void EditField::PointerMoved(Point p, dword)
{
    if(!HasCapture())
        return;
    int c = GetPositionAt(p.x + scroll_offset);
    // An anchor of -1 means no selection, so the first move pins it where the press left the
    // caret; later moves shift only the cursor.
    if(anchor < 0)
        anchor = cursor;
    cursor = c;
    UpdateView(true);
    ClaimPrimary();
}

void EditField::LeftButtonUp(Point p, dword)
{
    int c = GetPositionAt(p.x + scroll_offset);
    int l, h;
    // Completes a press that LeftButtonDown kept inside the selection: released there without
    // capture, it becomes a plain click that drops the selection and places the caret.
    if(GetSelection(l, h) && c >= l && c < h && !HasCapture() && press_in_selection) {
        cursor = c;
        anchor = -1;
    }
    UpdateView(true);
    press_in_selection = false;
}

void EditField::LeftDoubleClick(Point, dword)
{
    int l = cursor, h = cursor;
    if(GetWordSelection(cursor, l, h) && l < h)
        SetSelection(l, h);
    else {
        cursor = l;
        anchor = -1;
    }
    UpdateView(true);
}

void EditField::LeftTripleClick(Point, dword) { SelectAll(); }

void EditField::MiddleButtonDown(Point p, dword keyflags) { PastePrimaryAt(&p, keyflags); }

void EditField::PastePrimary() { PastePrimaryAt(nullptr, 0); }

void EditField::PastePrimaryAt(const Point* p, dword keyflags)
{
    if(!IsEditable())
        return;
    PasteHold paste;
    TransferOffer& primary = GetPrimaryOffer();
    WString t = ReadOfferText(primary);
    // One that comes after the input went on is pasted where the caret is then.
    if(paste.IsPending())
        return paste.Later(*this, MakePteCallback(this, &EditField::PastePrimary));
    // Checked before the click is applied, so a refused offer leaves focus, caret and selection as
    // they were.
    if(!primary.IsAccepted())
        return;
    // A middle click first acts as a left press to take focus and place the caret; a null p pastes
    // at the present caret.
    if(p) {
        press_in_selection = false;
        LeftButtonDown(*p, keyflags);
    }
    PasteText(t);
    RunAction();
    UpdateView(true);
}

String EditField::RenderSelectionData(const String& format) const
{
    // A password's text is not handed out here, even when part of it is selected.
    if(IsPassword() || !IsSelection())
        return String();
    return RenderTextFormat(GetSelectedText(), format);
}

void EditField::PointerEntered(Point, dword)
{
    edge_frame.SetHot(true);
    RefreshEdge();
}

void EditField::PointerLeft()
{
    edge_frame.SetHot(false);
    RefreshEdge();
}

void EditField::CancelInteraction()
{
    SetOption(OPT_KEEP_SELECTION, false);
    press_in_selection = false;
    SetDropMarker(Rect(0, 0, 0, 0));
}

} // namespace Qor
