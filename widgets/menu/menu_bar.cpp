// MenuBar: items, the chain of open menus, closing, focus and painting.

#include "widgets/menu/menu_bar.h"
#include "widgets/menu/menu_internal.h"

#include "ctrl/tree/global_refs.h"
#include "ctrl/window_ops/window_ops.h"
#include "draw/look/look.h"
#include "foundation/callback_action.h"

namespace Qor {

using MenuKeys::FocusCtrl;
using MenuKeys::OwnsFocus;

namespace {

// Closes m and every sub-menu it has open, the innermost first.
void CloseSubChain(MenuBar* m)
{
    // The call below closes the sub-menu through this same function, so the recursion reaches the
    // innermost menu before m itself closes.
    if(MenuBar* sm = m->GetOpenSubMenu()) {
        m->SetSubMenu(nullptr, nullptr);
        (void)sm;
    }
    m->animate = true;
    m->Close();
}

} // namespace

MenuBar::MenuBar() : font(GetStandardFontReference()), style(&GetDefaultStyle())
{
    separator_left_margin = style->separator_left_margin;
    separator_right_margin = style->separator_right_margin;
    separator_style = &style->separator;
}

MenuBar::~MenuBar()
{
    // The lock is never released here: from now on Clear and SyncItems return at once, whatever
    // the closing callbacks below call.
    lock++;
    if(MenuBar* pm = parent_menu)
        if(pm->sub_menu == this) {
            // The parent's link is cut first, so code run by Close or by the callback no longer
            // reaches this menu through its parent.
            pm->sub_menu = nullptr;
            Close();
            pm->sub_menu_close_callback();
            if(Ctrl* item = pm->sub_menu_item)
                item->Refresh();
            pm->sub_menu_item = nullptr;
        }
    // Without its back link, the sub-menu's own destructor will not reach into this bar while it
    // is being destroyed.
    if(sub_menu)
        sub_menu->parent_menu = nullptr;
    sub_menu_open_callback.Clear();
    sub_menu_close_callback.Clear();
    restore_focus = nullptr;
    // The pane forgets the items before they go.
    ClearContent();
    items.Clear();
}

MenuBar& MenuBar::GetOutermost()
{
    MenuBar* m = this;
    while(m->parent_menu)
        m = m->parent_menu;
    return *m;
}

MenuBar& MenuBar::GetInnermost()
{
    MenuBar* m = this;
    while(m->sub_menu)
        m = m->sub_menu;
    return *m;
}

bool MenuBar::ChainHasFocus()
{
    // The walk starts at the outermost menu, so the answer is the same whichever menu of the chain
    // is asked.
    for(MenuBar* m = &GetOutermost(); m; m = m->sub_menu)
        if(OwnsFocus(*m))
            return true;
    return false;
}

// While the chain holds the focus, the control saved earlier is kept; saving again would record a
// part of the menu as the place to return to.
void MenuBar::SaveFocusForChain()
{
    if(!ChainHasFocus())
        restore_focus = FocusCtrl();
}

void MenuBar::RestoreFocus()
{
    if(Ctrl* c = restore_focus.Get())
        c->SetFocus();
}

int MenuBar::GetIconColumnWidth() const
{
    // The null width is the initial value and means that the style decides.
    return IsNullInt(icon_column_width) ? style->icon_column_width : icon_column_width;
}

Size MenuBar::GetMaxIconSize() const { return IsNullInt(max_icon_size.cx) ? style->max_icon_size : max_icon_size; }

MenuBar& MenuBar::SetIconColumnWidth(int cx)
{
    icon_column_width = cx;
    return *this;
}

MenuBar& MenuBar::SetMaxIconSize(Size sz)
{
    max_icon_size = sz;
    return *this;
}

MenuBar& MenuBar::SetFont(Font f)
{
    // SetupItem copies the font into an item as it is added, so items already in the bar keep the
    // one they have. Set the font, the icon column width and the icon size before adding items.
    font = f;
    return *this;
}

MenuItemBase& MenuBar::SetupItem(MenuItemBase* item, Callback action)
{
    pane.Add(item, BAR_BREAK);
    item->font = font;
    item->icon_column_width = GetIconColumnWidth();
    item->text_gap = style->text_gap;
    item->style = style;
    item->max_icon_size = GetMaxIconSize();
    // The chain closes before the action runs, so a context menu's loop ends with it.
    Callback chain = MakePteCallback(this, &MenuBar::CloseMenu);
    // The weak callback comes first in the chain and the item's action second. RunItemAction works
    // on a copy of the pair, so the action still runs if closing destroys the item.
    chain.Chain(action);
    item->SetAction(chain);
    return *item;
}

Bar::Item& MenuBar::AddItem(Callback action)
{
    // The kind of item depends on whether the bar has a parent at this moment, so a window's bar
    // must be placed in its window before items are added.
    MenuItemBase& item =
        IsEmbedded() ? static_cast<MenuItemBase&>(items.Create<TopMenuItem>()) : items.Create<MenuItem>();
    return SetupItem(&item, std::move(action));
}

Bar::Item& MenuBar::AddSubMenu(Callback1<Bar&> proc)
{
    // Two pointers to one object: SetupItem needs its item side, while the parent link and the
    // filling procedure belong to its sub-menu side.
    MenuItemBase* item;
    SubMenuBase* sub;
    if(IsEmbedded()) {
        TopSubMenuItem& t = items.Create<TopSubMenuItem>();
        item = &t;
        sub = &t;
    }
    else {
        SubMenuItem& s = items.Create<SubMenuItem>();
        item = &s;
        sub = &s;
    }
    SetupItem(item, Callback());
    // A sub-menu item opens its sub-menu; it has no action of its own to run.
    item->SetAction(Callback());
    sub->parent_menu = this;
    sub->GetSubMenu().SetMaxIconSize(GetMaxIconSize());
    sub->proc = std::move(proc);
    return *item;
}

Value MenuBar::GetBackgroundLook() const
{
    return IsEmbedded() && !parent_menu ? style->top_bar_look : Value(INT_NULL);
}

MenuBar& MenuBar::SetStyle(const MenuBarStyle& s)
{
    // The bar keeps a pointer, not a copy, so the style must outlive it. The separator values are
    // copied and must be set again with each new style.
    style = &s;
    separator_left_margin = s.separator_left_margin;
    separator_right_margin = s.separator_right_margin;
    separator_style = &s.separator;
    Layout();
    Refresh();
    return *this;
}

void MenuBar::Clear()
{
    if(lock)
        return;
    // Closing the sub-menu runs callbacks; with the lock held, a nested Clear or SyncItems finds
    // nothing to do instead of touching items on their way out.
    lock++;
    if(sub_menu)
        SetSubMenu(nullptr, nullptr);
    ClearContent();
    items.Clear();
    lock--;
}

// Makes sm the open sub-menu, opened by item, and closes a different one that was open. Passing
// the present sub-menu again closes nothing; passing two nulls just closes. The previous item is
// repainted, as its look depends on its sub-menu being open.
void MenuBar::SetSubMenu(MenuBar* sm, Ctrl* item)
{
    if(sub_menu && sub_menu != sm) {
        MenuBar* old = sub_menu;
        // The link is cleared before closing, so a nested call finds no sub-menu left to close.
        sub_menu = nullptr;
        CloseSubChain(old);
        sub_menu_close_callback();
        old->parent_menu = nullptr;
    }
    if(sub_menu_item)
        sub_menu_item->Refresh();
    sub_menu = sm;
    sub_menu_item = item;
}

void MenuBar::SyncItems()
{
    if(lock)
        return;
    for(MenuItemBase& item : items)
        item.SyncState();
}

void MenuBar::CloseMenu()
{
    // This is asked before the pop-ups close, because afterwards the focus may no longer be in the
    // chain.
    bool chain_focus = ChainHasFocus();
    MenuBar* m = &GetInnermost();
    // Works outwards from the innermost menu. For a window's bar with pull-down A and its sub-menu
    // B, B closes first, then A, and then the bar drops its links and the loop returns. A context
    // menu has no bar at its root, so there the loop ends when the parent runs out.
    while(m) {
        // The parent is read now because the link is cleared further down.
        MenuBar* parent = m->parent_menu;
        if(!m->IsPopup()) {
            m->sub_menu = nullptr;
            m->sub_menu_item = nullptr;
            // The focus the chain held goes back to where it was before the bar took it.
            if(m->IsEmbedded() && chain_focus)
                m->RestoreFocus();
            for(MenuBar* q = m; q; q = q->parent_menu) {
                q->animate = true;
                q->SyncItems();
            }
            return;
        }
        if(m->IsOpen()) {
            m->animate = true;
            m->Close();
            if(parent)
                parent->sub_menu_close_callback();
        }
        m->sub_menu = nullptr;
        m->parent_menu = nullptr;
        if(parent && parent->sub_menu == m) {
            if(Ctrl* item = parent->sub_menu_item)
                item->Refresh();
            parent->sub_menu_item = nullptr;
        }
        m = parent;
    }
}

// Clearing comes last: it closes this menu's own sub-menu and destroys the items, which must not
// happen while the parent still links here.
void MenuBar::CloseAndClear()
{
    Close();
    if(MenuBar* pm = parent_menu) {
        pm->sub_menu_close_callback();
        if(pm->sub_menu == this) {
            pm->sub_menu = nullptr;
            if(Ctrl* item = pm->sub_menu_item)
                item->Refresh();
            pm->sub_menu_item = nullptr;
        }
    }
    parent_menu = nullptr;
    Clear();
}

// The check runs from a timer, after the current event, so that the focus can settle first.
// ChildFocusGained cancels it under the same number, 1, when the focus arrives in this menu.
void MenuBar::WindowDeactivated()
{
    if(IsInOpenWindow())
        ScheduleTimer(0, MakePteCallback(this, &MenuBar::DeactivationCheck), 1);
}

void MenuBar::DeactivationCheck()
{
    MenuBar& inner = GetInnermost();
    // Focus in any open pop-up of the chain keeps the whole chain open; the window's bar at the
    // root does not count.
    for(MenuBar* m = &inner; m && m->IsPopup(); m = m->parent_menu)
        if(m->IsInOpenWindow() && OwnsFocus(*m))
            return;
    if(inner.IsPopup()) {
        MenuBar* outer = &inner;
        while(outer->parent_menu && outer->parent_menu->IsPopup())
            outer = outer->parent_menu;
        // Focus in a window the menu owns (a dialog its action opened) keeps the menu.
        if(Ctrl* f = FocusCtrl())
            for(Ctrl* c = f->GetRootCtrl(); c; c = c->GetOwnerCtrl())
                if(c == outer)
                    return;
    }
    CloseMenu();
}

void MenuBar::ChildFocusGained()
{
    // The pointer moved back into this menu: its open sub-menu goes after a moment.
    if(sub_menu && sub_menu_item && !sub_menu_item->HasFocus() && !HasTimer(0) && sub_menu->IsInOpenWindow())
        sub_menu->ScheduleTimer(400, MakePteCallback(sub_menu, &MenuBar::CloseAndClear), 2);
    // Timer 2 is the delayed closing that the parent menu may have set on this one, and timer 1
    // the check after deactivation. Focus arriving here makes both pointless.
    CancelTimer(2);
    CancelTimer(1);
    SyncItems();
}

void MenuBar::ChildFocusLost() { SyncItems(); }

void MenuBar::LeftButtonDown(Point, dword)
{
    // A click that reaches the bar while it holds the focus gives the focus back to the control
    // saved by SaveFocusForChain.
    if(IsEmbedded() && OwnsFocus(*this))
        RestoreFocus();
    left_click_callback();
}

void MenuBar::Paint(Draw& w)
{
    if(IsTransparent())
        return;
    if(!IsEmbedded()) {
        pane.PaintBar(w, style->row_separator, style->popup_body, style->popup_icon_column, GetIconColumnWidth());
        return;
    }
    // A positive mode asks for the area look, zero refuses it, and a negative one, the initial
    // value, lets the bar's place in the window decide. A style without an area look rules it out.
    bool area = !style->area_look.IsNull() && (area_look_mode > 0 || (area_look_mode < 0 && IsInFrameArea()));
    if(area) {
        // The look spans the window's whole area above its view, so that it runs on
        // unbroken through whatever else shares that area; the bar shows its own part.
        const Ctrl& root = *GetRootCtrl();
        // Subtracting the origin turns screen positions into the bar's own coordinates. With the
        // bar's view at y 60 on the screen and the window's top at 30, the look starts at -30,
        // above the bar.
        Point origin = GetViewRectOnScreen().TopLeft();
        Rect whole = root.GetRectOnScreen() - Size(origin.x, origin.y);
        int bar_bottom = GetRectOnScreen().bottom - origin.y;
        int view_top = root.GetViewRectOnScreen().top - origin.y;
        PaintLook(w, Rect(whole.left, whole.top, whole.right, bar_bottom), style->area_look);
        PaintLook(w, Rect(whole.left, whole.top, whole.right, view_top), style->area_look);
        pane.PaintBar(w, style->row_separator, Value(), Value(), 0);
        return;
    }
    pane.PaintBar(w, style->row_separator, style->look, Value(), 0);
}

void MenuBar::RunContextMenu(Ctrl* owner, Callback1<Bar&> proc, Point p)
{
    // The menu can live on the stack because Execute returns only after its event loop has ended.
    MenuBar menu;
    proc(menu);
    menu.Execute(owner, p);
}

void MenuBar::Execute(Ctrl* owner, Point p)
{
    if(IsEmpty())
        return;
    Vector<Ctrl*>& owners = OpenMenuOwners();
    for(Ctrl* c : owners)
        if(c == owner)
            return;
    // The count before adding marks this call's entry. Menus started from inside the loop add
    // theirs behind it and have returned by the time Trim cuts the list back to n.
    int n = owners.GetCount();
    owners.Add(owner);
    PlacePopup(owner, p, Size(0, 0));
    EventLoopCall(this);
    SetInLoop(false);
    // However the loop ended, this closes sub-menus that are still open and clears the links
    // between the menus.
    CloseMenu();
    owners.Trim(n);
}

bool& MenuBar::AltFlag()
{
    static bool alt;
    return alt;
}

Vector<Ctrl*>& MenuBar::OpenMenuOwners()
{
    static Vector<Ctrl*> owners;
    return owners;
}

} // namespace Qor
