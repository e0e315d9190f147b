// Menu items: setters, access keys, states, sizes and activation.

#include "widgets/menu/menu_item.h"

#include "ctrl/focus/focus_routing.h"
#include "ctrl/input/input_host.h"
#include "ctrl/input/key_codes.h"
#include "draw/image_ops/image_filters.h"
#include "draw/look/skin_reset.h"
#include "draw/text/text.h"
#include "foundation/callback_action.h"
#include "foundation/process.h"
#include "widgets/bar/bar_ctrl.h"
#include "widgets/images/ctrl_img.h"
#include "widgets/label/access_key.h"
#include "widgets/menu/menu_bar.h"
#include "widgets/menu/menu_internal.h"

#include <algorithm>

namespace Qor {

namespace {

// How long an item chosen by its key shows itself highlighted before its action runs.
constexpr int ACCESS_FLASH_MS = 50;
// The pointer rests this long on a sub-menu item before its sub-menu opens.
constexpr int SUBMENU_DELAY_MS = 400;

// On a light face the image passes through unchanged.
Image AdaptToFace(const Image& img) { return IsFaceColorDark() ? AdaptImageToDarkFace(img) : img; }

// Copies the action first: running it closes the menu, which may destroy the item.
void RunItemAction(Ctrl& c)
{
    Callback action = c.GetAction();
    action();
}

String ItemLabel(const String& text)
{
    // Text after a tab is the shortcut shown beside the label: "Open\tCtrl+O" gives "Open", and
    // text without a tab is returned whole.
    int tab = text.Find('\t');
    return tab >= 0 ? text.Left(tab) : text;
}

} // namespace

MenuItemBase::MenuItemBase() : font(GetStandardFontReference()), style(&GetMenuBarDefaultStyle())
{
    SetTransparent();
    SetWantsFocus(false);
}

Bar::Item& MenuItemBase::Text(const char* s)
{
    SetItemText(s);
    return *this;
}

Bar::Item& MenuItemBase::Key(dword k)
{
    SetItemKey(k);
    return *this;
}

Bar::Item& MenuItemBase::Image(const Qor::Image& img)
{
    SetItemImage(img);
    return *this;
}

Bar::Item& MenuItemBase::Check(bool on)
{
    SetItemCheck(on);
    return *this;
}

Bar::Item& MenuItemBase::Radio(bool on)
{
    SetItemRadio(on);
    return *this;
}

Bar::Item& MenuItemBase::Enable(bool on)
{
    SetItemEnabled(on);
    return *this;
}

Bar::Item& MenuItemBase::Help(const char* s)
{
    SetItemHelp(s);
    return *this;
}

Bar::Item& MenuItemBase::InfoText3(const char* s)
{
    SetItemInfoText3(s);
    return *this;
}

Bar::Item& MenuItemBase::InfoText2(const char* s)
{
    SetItemInfoText2(s);
    return *this;
}

void MenuItemBase::SetItemText(const char* s)
{
    String cleaned;
    // A null text counts as empty. The access key is taken out of the text, and what remains in
    // cleaned is what gets measured and shown.
    access_key = ExtractAccessKey(s ? s : "", cleaned);
    text = cleaned;
    Refresh();
}

void MenuItemBase::SetItemKey(dword k)
{
    // A zero key is ignored, so it cannot remove a key set earlier.
    if(!k)
        return;
    key = k;
    Refresh();
}

// The plain base has no place for an image; kinds of item that show one override this.
void MenuItemBase::SetItemImage(const Qor::Image&) {}

void MenuItemBase::SetItemEnabled(bool on)
{
    enabled = on;
    Refresh();
}

void MenuItemBase::SetItemHelp(const char* s) { SetInfoPart(1, s); }
void MenuItemBase::SetItemInfoText3(const char* s) { SetInfoPart(3, s); }
void MenuItemBase::SetItemInfoText2(const char* s) { SetInfoPart(2, s); }

void MenuItemBase::SetItemCheck(bool on)
{
    // Adding the bool relies on the checked value directly following the unchecked one; the radio
    // marks below need the same order.
    mark = byte(MARK_CHECK_OFF + on);
    Refresh();
}

void MenuItemBase::SetItemRadio(bool on)
{
    mark = byte(MARK_RADIO_OFF + on);
    Refresh();
}

// The low 16 bits hold the key's character; the bits above hold its position in the text and must
// not reach the mask.
dword MenuItemBase::OwnAccessKeys() const { return AccessKeyMask(dword(access_key & 0xFFFF)); }

void MenuItemBase::AssignFreeAccessKeys(dword used)
{
    // The key comes from the item text, never from the shortcut text after the tab.
    if(!access_key) {
        access_key = ChooseAccessKey(ItemLabel(text).Begin(), used);
        // The new key joins the mask before the base class goes on, so it counts as used there.
        used |= AccessKeyMask(dword(access_key & 0xFFFF));
    }
    Ctrl::AssignFreeAccessKeys(used);
}

MenuBar* MenuItemBase::FindMenu() const
{
    // The item sits in the bar's pane, not directly in the bar, so the search climbs the parents.
    // It gives null for an item that is not yet in a menu.
    for(Ctrl* c = GetParent(); c; c = c->GetParent())
        if(MenuBar* m = dynamic_cast<MenuBar*>(c))
            return m;
    return nullptr;
}

bool MenuItemBase::UseMenuMarkColour() const
{
    MenuBar* m = FindMenu();
    return !m || !m->IsTransparent();
}

void MenuItemBase::StoreState(int s)
{
    // SyncItems calls this for all items at each change of focus, so an unchanged state must not
    // cause a repaint.
    if(s == state)
        return;
    state = s;
    Refresh();
}

// ---- MenuItem

void MenuItem::SetItemImage(const Qor::Image& img)
{
    // The image is adapted when it is set, not when it is painted.
    image = AdaptToFace(img);
    Refresh();
}

int MenuItem::GetState() const
{
    // The focus, not the pointer, decides the highlight. PointerEntered moves the focus to the
    // item, so pointer and keyboard share a single highlighted item.
    if(!HasFocus())
        return ITEM_NORMAL;
    if((IsUnderMouse() && IsLeftMouseDown()) || IsRightMouseDown())
        return ITEM_PUSHED;
    return ITEM_HOT;
}

void MenuItem::SyncState() { StoreState(GetState()); }

// The width adds the icon column, text, key name and margins; the height is the larger of icon
// plus 4 and text plus 6. With column 20, text 60 by 15, key name 40, gap 5 and an icon 16 high,
// the width is 20 + 60 + 52 + 16 + 5 + 10 = 163 and the height is max(20, 21) = 21, before frames.
Size MenuItem::MinimumSize() const
{
    Size ts = GetTextSize(text, font);
    int key_width = key ? GetTextSize(FormatKeyName(key), font).cx + 12 : 0;
    Size is = image.GetSize();
    is.cx = std::min(is.cx, max_icon_size.cx);
    is.cy = std::min(is.cy, max_icon_size.cy);
    Size rs = right_image.GetSize();
    // A narrow or missing icon still takes the full column, which keeps the texts of a menu
    // aligned; a wider icon pushes its own text to the right.
    int column = std::max(is.cx, icon_column_width);
    Size sz;
    if(!right_image.IsEmpty()) {
        sz.cy = std::max(std::max(is.cy, rs.cy) + 4, ts.cy + 6);
        // The key name and the right image each get at least 16 pixels, so with an arrow 8 wide
        // and no key the two places together take 32.
        sz.cx = column + ts.cx + std::max(key_width, rs.cx ? 16 : 0) + std::max(rs.cx, 16) + text_gap + 10;
    }
    else {
        sz.cy = std::max(is.cy + 4, ts.cy + 6);
        sz.cx = column + ts.cx + key_width + 16 + text_gap + 10;
    }
    return GrowByFrames(sz);
}

void MenuItem::PointerEntered(Point, dword)
{
    SetFocus();
    Refresh();
    ShowBarHelp(this);
}

void MenuItem::PointerLeft() { ClearBarHelp(this); }

void MenuItem::LeftButtonUp(Point, dword)
{
    if(enabled)
        RunItemAction(*this);
}

void MenuItem::RightButtonUp(Point p, dword keyflags) { LeftButtonUp(p, keyflags); }

bool MenuItem::ProcessKey(dword k, int)
{
    // A disabled item reports the key as unhandled rather than swallowing it.
    if(k == K_ENTER && enabled) {
        RunItemAction(*this);
        return true;
    }
    return false;
}

void MenuItem::FocusGained()
{
    Refresh();
    ShowBarHelp(this);
}

void MenuItem::FocusLost()
{
    Refresh();
    ClearBarHelp(this);
}

// Accepts the item's shortcut or its access key. With plain_letters, a bare letter or digit also
// counts as Alt with that key: 'f' becomes 'F' and is then matched as Alt+F, while digits go
// through unchanged.
bool MenuItem::IsItemKey(dword k, bool plain_letters) const
{
    if(k == key || MatchesAccessKey(access_key, k))
        return true;
    if(!plain_letters || !IsLatin1CharKey(k))
        return false;
    bool digit = k >= '0' && k <= '9';
    bool letter = (k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z');
    if(!digit && !letter)
        return false;
    dword capital = k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k;
    return MatchesAccessKey(access_key, K_ALT | NamedKey(int(capital)));
}

bool MenuItem::AccessKeyPressed(dword k)
{
    // Zero must be refused first, since it would equal the key of an item that has no shortcut.
    if(!enabled || !k || !IsItemKey(k, true))
        return false;
    SetFocus();
    // The sleep blocks this thread, so the highlight has to be painted now; an ordinary refresh
    // would come too late to be seen.
    RepaintNow();
    SleepMs(ACCESS_FLASH_MS);
    RunItemAction(*this);
    return true;
}

// ---- SubMenuBase

SubMenuBase::SubMenuBase() : menu(new MenuBar) {}

SubMenuBase::~SubMenuBase() { proc.Clear(); }

void SubMenuBase::OpenSubMenu(Ctrl& item, Point p, Size avoid)
{
    MenuBar* pm = parent_menu;
    // The menu is emptied and filled again by proc at each opening, so its entries reflect the
    // state of the moment.
    menu->Clear();
    // Style and icon size come before proc, because items copy both as they are added.
    menu->SetStyle(pm->GetStyle());
    menu->SetMaxIconSize(pm->GetMaxIconSize());
    proc(*menu);
    // An empty sub-menu would open as a bare frame.
    if(menu->IsEmpty()) {
        pm->SyncItems();
        return;
    }
    // This closes a neighbour's open sub-menu before the new one is placed. Both links must be set
    // by then, as focus and closing travel along them.
    pm->SetSubMenu(menu.Get(), &item);
    menu->parent_menu = pm;
    menu->PlacePopup(pm, p, avoid);
    pm->animate = false;
    pm->sub_menu_open_callback();
}

// ---- SubMenuItem

SubMenuItem::SubMenuItem() { right_image = AdaptToFace(CtrlImg::right_arrow()); }

SubMenuItem::~SubMenuItem() { proc.Clear(); }

int SubMenuItem::GetState() const
{
    Ctrl* pane = GetParent();
    // While the focus is outside the pane, usually in the opened sub-menu, the item stays pushed
    // to show where that menu came from. Once the focus is back in the pane, the ordinary states
    // apply.
    if(menu->IsInOpenWindow() && !(pane && pane->HasFocusInTree()))
        return ITEM_PUSHED;
    return MenuItem::GetState();
}

void SubMenuItem::PointerEntered(Point, dword)
{
    SetFocus();
    Refresh();
    // PointerLeft cancels this timer, so brushing over the item opens nothing.
    if(!menu->IsOpen() && enabled)
        ScheduleTimer(SUBMENU_DELAY_MS, MakePteCallback(this, &SubMenuItem::Pull), 1);
}

void SubMenuItem::PointerLeft()
{
    // The pane takes the focus so that the item loses its highlight. If the focus has already
    // moved into the sub-menu, it stays there.
    if(HasFocus())
        if(Ctrl* pane = GetParent())
            pane->SetFocus();
    CancelTimer(1);
}

// A click opens the sub-menu at once rather than closing the menu.
void SubMenuItem::LeftButtonUp(Point, dword)
{
    if(enabled) {
        // Otherwise the waiting timer would pull a second time.
        CancelTimer(1);
        Pull();
    }
}

void SubMenuItem::RightButtonUp(Point p, dword keyflags) { LeftButtonUp(p, keyflags); }

bool SubMenuItem::ProcessKey(dword k, int)
{
    // The right arrow opens the sub-menu as Enter does.
    if((k == K_ENTER || k == K_RIGHT) && enabled) {
        Pull();
        return true;
    }
    return false;
}

bool SubMenuItem::AccessKeyPressed(dword k)
{
    // Bare letters do not count here, unlike for a plain item: the access key needs Alt.
    if(!enabled || !k || !IsItemKey(k, false))
        return false;
    Pull();
    return true;
}

void SubMenuItem::Pull()
{
    MenuBar* pm = parent_menu;
    if(!pm)
        return;
    // If the sub-menu is already open, or the item is in no open window, just the item states are
    // brought up to date.
    if(IsInOpenWindow() && !menu->IsOpen()) {
        Rect r = GetRectOnScreen();
        // The sub-menu overlaps the item's right edge by 3 pixels and starts 2 above it. For an
        // item from x 100 to 250 with top 80, the point is (247, 78) and the width to avoid is
        // -150, reaching back over the item.
        OpenSubMenu(*this, Point(r.right - 3, r.top - 2), Size(-r.Width(), 0));
    }
    else
        pm->SyncItems();
}

} // namespace Qor
