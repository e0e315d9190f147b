// Keys in menus: moving between items, closing with Escape, switching pull-downs with the
// arrows, F10 and a lone Alt on a window's menu bar, and the hooks that keep the Alt flag.

#include "widgets/label/label_look.h"
#include "widgets/menu/menu_bar.h"
#include "widgets/menu/menu_internal.h"
#include "widgets/menu/menu_item.h"

#include "ctrl/input/key_codes.h"
#include "ctrl/state/ctrl_hooks.h"
#include "ctrl/tree/global_refs.h"

#include <algorithm>

namespace Qor {

using MenuKeys::FocusCtrl;
using MenuKeys::OwnsFocus;

namespace {

void RefreshPointerCtrlIn(Ctrl& menu)
{
    Ctrl* u = Ctrl::GetCtrlUnderMouse();
    if(u && (u == &menu || menu.IsAncestorOf(u)))
        u->Refresh();
}

// Any key but Alt and its release means Alt was not pressed alone.
bool AltKeyHook(Ctrl*, dword key, int)
{
    if(key != K_ALT_KEY && key != (K_KEYUP | K_ALT_KEY))
        MenuBar::AltFlag() = false;
    return false;
}

bool AltStateHook(Ctrl*, int reason)
{
    if(reason == STATE_ACTIVATE)
        MenuBar::AltFlag() = false;
    return false;
}

// Captions on a menu bar stand on the bar's face, as on a window.
bool IsMenuBar(const Ctrl& c) { return dynamic_cast<const MenuBar*>(&c) != nullptr; }

} // namespace

void RegisterMenuHooks()
{
    AddKeyHook(AltKeyHook);
    AddStateHook(AltStateHook);
    AddLabelBackgroundTest(IsMenuBar);
}

bool MenuBar::MoveFocus(bool next)
{
    // From the pane's child that holds the focus to the next (previous) one, round the end,
    // passing over what cannot be chosen: a disabled entry is never lit.
    Ctrl* f = FocusCtrl();
    Ctrl* at = nullptr;
    for(Ctrl* c = pane.GetFirstChild(); c && f && !at; c = c->GetNext())
        if(c == f || c->IsAncestorOf(f))
            at = c;
    auto step = [&](Ctrl* c) {
        if(next)
            return c->GetNext() ? c->GetNext() : pane.GetFirstChild();
        return c->GetPrev() ? c->GetPrev() : pane.GetLastChild();
    };
    Ctrl* first = at ? step(at) : next ? pane.GetFirstChild() : pane.GetLastChild();
    Ctrl* c = first;
    while(c) {
        auto* item = dynamic_cast<MenuItemBase*>(c);
        if(c->IsInOpenWindow() && c->IsVisibleUpward() && c->IsEnabledUpward() && (!item || item->IsItemEnabled()))
            return c->SetFocus();
        c = step(c);
        if(c == first)
            break;
    }
    return false;
}

bool MenuBar::SwitchPullDown(dword key)
{
    MenuBar* pm = parent_menu;
    if(!pm || !pm->IsEmbedded() || !pm->sub_menu || !pm->pane.GetFirstChild() || !pm->sub_menu_item)
        return false;
    if(key != K_LEFT && key != K_RIGHT)
        return false;
    Ctrl* start = pm->sub_menu_item;
    start->Refresh();
    Ctrl* c = start;
    for(;;) {
        if(key == K_RIGHT)
            c = c->GetNext() ? c->GetNext() : pm->pane.GetFirstChild();
        else
            c = c->GetPrev() ? c->GetPrev() : pm->pane.GetLastChild();
        if(!c || c == start)
            return false;
        TopSubMenuItem* t = dynamic_cast<TopSubMenuItem*>(c);
        if(t && t->IsItemEnabled()) {
            t->Pull();
            t->Refresh();
            SyncItems();
            return true;
        }
    }
}

// The keys that move the highlight along the menu.
bool MenuBar::TakesKeyCount(dword key) const
{
    return IsEmbedded() ? key == K_RIGHT || key == K_LEFT : key == K_DOWN || key == K_UP;
}

bool MenuBar::ProcessKey(dword key, int count)
{
    bool popup = !IsEmbedded();
    dword next = popup ? K_DOWN : K_RIGHT;
    dword prev = popup ? K_UP : K_LEFT;
    if(key == next || key == prev) {
        RefreshPointerCtrlIn(*this);
        // A held key's auto-repeat that waited comes as one key: the highlight moves once
        // for each repeat.
        bool moved = false;
        for(int i = 0; i < std::max(count, 1) && MoveFocus(key == next); i++)
            moved = true;
        if(moved || !pane.GetFirstChild())
            return true;
    }
    else if(key == K_ESCAPE || (key == K_LEFT && parent_menu && !parent_menu->IsEmbedded())) {
        RefreshPointerCtrlIn(*this);
        if(parent_menu && parent_menu->sub_menu && parent_menu->sub_menu_item)
            parent_menu->sub_menu_item->SetFocus();
        else if(IsEmbedded() && OwnsFocus(*this)) {
            RestoreFocus();
            animate = true;
            return true;
        }
        if(IsPopup()) {
            CloseAndClear();
            return true;
        }
        animate = true;
    }
    if(SwitchPullDown(key))
        return true;
    return AccessKeyPressed(key);
}

bool MenuBar::AccessKeyPressed(dword key)
{
    if(Ctrl::AccessKeyPressed(key))
        return true;
    if(IsEmbedded()) {
        bool focused = OwnsFocus(*this);
        if((key == K_F10 || key == (K_KEYUP | K_ALT_KEY)) && (sub_menu || focused)) {
            CloseMenu();
            RestoreFocus();
            AltFlag() = false;
            return true;
        }
        if(key == K_ALT_KEY) {
            AltFlag() = true;
            return true;
        }
        if((key == K_F10 || (key == (K_KEYUP | K_ALT_KEY) && AltFlag())) && !sub_menu && !focused &&
           IsInActiveWindow()) {
            AltFlag() = false;
            if(!ChainHasFocus())
                restore_focus = FocusCtrl();
            for(Ctrl* c = pane.GetFirstChild(); c; c = c->GetNext())
                if(c->SetFocus())
                    break;
            return true;
        }
    }
    if((key == K_LEFT || key == K_RIGHT) && parent_menu)
        return parent_menu->ProcessKey(key, 1);
    return false;
}

} // namespace Qor
