// PopUpTable: the drop-down set-up of the list, opening it in its pop-up window, and the
// clicks and keys that close it.

#include "lists/popup/popup_table.h"

#include "ctrl/input/button_tracking.h"
#include "ctrl/input/key_codes.h"
#include "ctrl/loop/event_loop.h"
#include "ctrl/settings/gui_settings.h"
#include "ctrl/tree/global_refs.h"
#include "ctrl/window_ops/window_ops.h"
#include "draw/font/font_metrics.h"
#include "foundation/charset.h"
#include "lists/popup/popup_frame_internal.h"
#include "widgets/skin/popup_animation.h"

#include <algorithm>

namespace Qor {

PopUpTable::Popup::~Popup() = default;

void PopUpTable::Popup::CancelInteraction()
{
    // Closing may run the owner's code: keep what is needed off this control.
    PopUpTable* t = table;
    if(t->open) {
        t->ClosePopup();
        Callback cancel = t->WhenCancel;
        cancel();
    }
    t->CancelInteraction();
}

void PopUpTable::Popup::WindowDeactivated()
{
    PopUpTable* t = table;
    // While it opens the pop-up is only deactivated by input that waited in the queue and
    // is dispatched meanwhile (a click elsewhere): it closes as it would once open, and the
    // opening stops.
    if(!t->open && !(t->open_call && t->popup.Get() == this))
        return;
    t->ClosePopup();
    ResetMouseClickState();
    Callback cancel = t->WhenCancel;
    cancel();
}

PopUpTable::PopUpTable() : droprows(16), open_call(0), open(false) { SetFrame(0, GetPopUpListFrame()); }

PopUpTable::~PopUpTable()
{
    WhenSelect.Clear();
    WhenCancel.Clear();
    open = false;
    if(Popup* p = popup.Get()) {
        if(p->IsInOpenWindow())
            p->Close();
        p->RemoveChild(*this);
    }
    popup.Clear();
    closed.Clear();
}

void PopUpTable::SetupDropDown()
{
    AddColumn().SetKeyFilter(CapitalAsciiLetter);
    HeaderCtrl& header = GetHeader();
    header.SetHidden();
    header.Tab(0).SetMargin(0);
    SetOption(MOUSE_MOVE_CURSOR);
    SetOption(VERT_GRID, false);
    SetOption(HORZ_GRID, false);
    GetScrollBar().SetAutoHide(true);
    SetDefaultRowHeight(GetStandardFontSize().cy);
    SetOption(INFO_POPUP, false);
}

void PopUpTable::ClosePopup()
{
    open = false;
    Popup* p = popup.Get();
    if(!p || !p->IsInOpenWindow())
        return;
    p->Close();
    p->RemoveChild(*this);
    // Closing hands the focus to the owner's window as a whole; the control that had it
    // before the list opened takes it back, unless the focus went elsewhere meanwhile.
    Ctrl* before = restore_focus.Get();
    restore_focus.Clear();
    Ctrl* focus = GetCtrlGlobalRefs().focus_ctrl.Get();
    if(before && before->IsInOpenWindow() && (!focus || focus == before->GetRootCtrl()))
        before->SetFocus();
    // The pop-up may be the control whose handler is running (a deactivation, a
    // cancellation walking its children): it is destroyed when the next pop-up closes or
    // with the table, not under its own feet.
    closed = std::move(popup);
}

void PopUpTable::PopUp(Ctrl* owner, int width)
{
    QOR_ASSERT(owner, "a pop-up table opened without an owner");
    Rect r = owner->GetRectOnScreen();
    if(width)
        r.right = r.left + width;
    if(open_call)
        return;
    open_call = 1;
    open = false;
    ClosePopup();
    restore_focus = GetCtrlGlobalRefs().focus_ctrl.Get();
    int cy = std::min(GetTotalCy(), droprows * GetDefaultRowHeight());
    cy = GrowByFrames(Size(r.Width(), cy)).cy;
    // Below the owner where the list fits on the owner's monitor, else above it.
    Rect wa = GetWorkAreaAtCall(owner->GetRectOnScreen().CenterPoint());
    Rect target(r.left, r.bottom, r.right, r.bottom + cy);
    bool below = wa.IsEmpty() || target.bottom <= wa.bottom;
    if(!below)
        target = Rect(r.left, r.top - cy, r.right, r.top);
    // Sideways onto the monitor, as menus are: a list wider than its owner at a monitor's right
    // edge would run onto the next monitor or off the screen, its scroll bar with it.
    if(!wa.IsEmpty()) {
        if(target.right > wa.right)
            target.Offset(wa.right - target.right, 0);
        if(target.left < wa.left)
            target.Offset(wa.left - target.left, 0);
    }

    Popup& p = popup.Create(*this);
    if(below)
        p.SetRect(target.left, target.top, target.Width(), 1);
    else
        p.SetRect(target.left, target.bottom - 1, target.Width(), 1);
    // Anchored at the far edge, the list is revealed from the owner's side as the pop-up grows.
    PlaceLeft(0, target.Width());
    if(below)
        PlaceBottom(0, target.Height());
    else
        PlaceTop(0, target.Height());
    p.AppendChild(*this);

    if(GetPopupAnimation() != POPUP_ANIMATION_NONE) {
        CenterCursor();
        OpenPopupCall(p, owner, true, true);
        SetFocus();
        ProcessPendingEventsCall();
        if(popup.Get() == &p)
            AnimatePopup(p, target, POPUP_ANIMATION_SLIDE);
    }
    if(popup.Get() == &p) {
        p.SetRect(target);
        if(!p.IsInOpenWindow())
            OpenPopupCall(p, owner, true, true);
        CenterCursor();
        SetFocus();
        open = true;
    }
    open_call = 0;
}

void PopUpTable::LeftButtonUp(Point p, dword keyflags)
{
    ArrayCtrl::LeftButtonUp(p, keyflags);
    ClosePopup();
    Callback select = WhenSelect;
    select();
}

bool PopUpTable::ProcessKey(dword key, int count)
{
    if(key == K_ENTER || key == (K_ALT | K_DOWN)) {
        ClosePopup();
        Callback select = WhenSelect;
        select();
        return true;
    }
    if(key == K_ESCAPE) {
        ClosePopup();
        Callback cancel = WhenCancel;
        cancel();
        return true;
    }
    // Without a cursor the first press goes to an end; the repeats folded with it go on from
    // there.
    if(key == K_UP && !IsCursor()) {
        SetCursor(GetCount() - 1);
        if(count > 1)
            ArrayCtrl::ProcessKey(key, count - 1);
        return true;
    }
    if(key == K_DOWN && !IsCursor()) {
        SetCursor(0);
        if(count > 1)
            ArrayCtrl::ProcessKey(key, count - 1);
        return true;
    }
    return ArrayCtrl::ProcessKey(key, count);
}

} // namespace Qor
