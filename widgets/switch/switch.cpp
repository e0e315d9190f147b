// Switch: its cases, value, mouse, keys and access keys.

#include "widgets/switch/switch.h"

#include "ctrl/input/key_codes.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/settings/gui_settings.h"
#include "foundation/assert.h"
#include "foundation/pte.h"
#include "widgets/images/ctrls_img.h"
#include "widgets/label/access_key.h"

#include <algorithm>

namespace Qor {

// Runs a radio group from a list of cases and one value. The selected case is not stored but found
// by comparing values, so none may be selected. A mouse press goes through pressed: LeftButtonDown
// sets it, PointerMoved lets it follow the pointer and LeftButtonUp turns it into the value. Hit
// tests use the layout that the last Paint left in line_height and line_ends. Choices by the user
// report an action, while SetValue only marks the control updated.
Switch::Switch() : font(GetStandardFontReference())
{
    SetTransparent();
    SetInitialFocus(false);
}

Switch::~Switch() = default;

Switch& Switch::SetLabel(int index, const char* text)
{
    QOR_ASSERT(index >= 0, "negative case index");
    if(index >= cases.GetCount()) {
        while(cases.GetCount() <= index)
            cases.Add();
        cases[index].value = Value(index);
    }
    Case& c = cases[index];
    // Relabelling an existing case keeps its value and enabled state.
    c.access_key = ExtractAccessKey(text, c.caption);
    Refresh();
    return *this;
}

Switch& Switch::SetLabels(const char* text)
{
    int n = 0;
    const char* s = text;
    for(;;) {
        const char* e = s;
        while(*e && *e != '\r' && *e != '\n')
            e++;
        // The temporary String gives SetLabel a terminated copy of just this line, and lives until
        // the call returns.
        SetLabel(n++, String(s, (int)(e - s)).Begin());
        if(!*e)
            break;
        // "Off\r\nOn" skips two characters at the break and gives cases 0 and 1; a bare CR or LF
        // skips one. Empty text still gives one case.
        s = e + (e[0] == '\r' && e[1] == '\n' ? 2 : 1);
    }
    if(cases.GetCount() > n)
        cases.Trim(n);
    Refresh();
    return *this;
}

Switch& Switch::SetCaseValue(int index, const Value& v)
{
    // The case must already exist; only SetLabel and SetLabels add cases.
    cases[index].value = v;
    Refresh();
    return *this;
}

Switch& Switch::EnableCase(int index, bool enable)
{
    cases[index].enabled = enable;
    Refresh();
    return *this;
}

Switch& Switch::SetFont(Font f)
{
    font = f;
    Refresh();
    return *this;
}

int Switch::GetSelectedCase() const
{
    for(int i = 0; i < cases.GetCount(); i++)
        if(cases[i].value == value)
            return i;
    return -1;
}

int Switch::FindCaseAt(Point p) const
{
    int i = -1;
    if(line_ends.IsEmpty()) {
        // Division toward zero: points just above the control count as case 0.
        int q = p.y / line_height;
        // With a line height of 16, y 35 gives case 2, and y -16 gives -1, which is rejected.
        if(q >= 0 && q < cases.GetCount())
            i = q;
    }
    else
        for(int k = 0; k < line_ends.GetCount() && k < cases.GetCount(); k++)
            if(p.x < line_ends[k]) {
                // The first cell ending right of the point wins, so the gap after a caption
                // belongs to that caption's case. The height of the point plays no part here.
                i = k;
                break;
            }
    return i >= 0 && cases[i].enabled ? i : -1;
}

void Switch::SetValue(const Value& v)
{
    if(v == value)
        return;
    // The selection follows from the value, so the old case must be looked up before the
    // assignment and the new one after it. An index of -1 is ignored.
    RefreshCase(GetSelectedCase());
    value = v;
    RefreshCase(GetSelectedCase());
    MarkUpdated();
}

void Switch::Choose(int i)
{
    int old = GetSelectedCase();
    value = cases[i].value;
    RefreshCase(old);
    RefreshCase(i);
    MarkUpdatedAction();
}

void Switch::CancelInteraction() { pressed = -1; }

void Switch::LeftButtonDown(Point p, dword keyflags)
{
    if(!IsEditable())
        return;
    // Taking the focus can run code that destroys this control, so the pointer is tested before
    // any member is touched again.
    WeakPointer<Ctrl> alive(this);
    if(IsGlobalClickFocus())
        FocusIfFocusable();
    if(!alive)
        return;
    // Starting from the selected case makes PointerMoved repaint it when the press lands
    // elsewhere, as Paint moves the focus frame to the pressed case.
    pressed = GetSelectedCase();
    PointerMoved(p, keyflags);
}

void Switch::PointerMoved(Point p, dword keyflags)
{
    if(!IsEditable())
        return;
    int d = FindCaseAt(p);
    // Dragging with the button held moves the press to the case under the pointer; off the enabled
    // cases it becomes -1, and a release there selects nothing.
    int now = keyflags & K_MOUSELEFT ? d : -1;
    if(now != pressed) {
        RefreshCase(pressed);
        RefreshCase(now);
        pressed = now;
    }
    // The hot case is not stored here: the repaint makes Paint work it out again.
    if(d != hot) {
        RefreshCase(hot);
        RefreshCase(d);
    }
}

void Switch::LeftButtonUp(Point, dword)
{
    if(!IsEditable())
        return;
    int i = pressed;
    // Cleared before the action runs, so code called from it finds no press in progress.
    pressed = -1;
    // The list may have been trimmed since the press.
    if(i < 0 || i >= cases.GetCount())
        return;
    RefreshCase(GetSelectedCase());
    if(cases[i].value != value) {
        // The action may destroy the control, in which case the final repaint must be skipped.
        WeakPointer<Ctrl> alive(this);
        value = cases[i].value;
        MarkUpdatedAction();
        if(!alive)
            return;
    }
    RefreshCase(i);
}

void Switch::PointerLeft()
{
    RefreshCase(hot);
    RefreshCase(pressed);
    pressed = -1;
}

bool Switch::TakesKeyCount(dword key) const { return key == K_LEFT || key == K_UP || key == K_RIGHT || key == K_DOWN; }

bool Switch::ProcessKey(dword key, int count)
{
    if(!IsEditable())
        return false;
    int step;
    if(key == K_LEFT || key == K_UP)
        step = -1;
    else if(key == K_RIGHT || key == K_DOWN)
        step = 1;
    else
        return false;
    // A held key's auto-repeat that waited comes as one key: each repeat steps, as each
    // press does.
    int n = cases.GetCount();
    // A count of zero or less still steps once.
    for(int repeat = 0; repeat < std::max(count, 1); repeat++) {
        int from = GetSelectedCase();
        int i = from;
        // At most n tries, so the search ends even with every case disabled. With nothing
        // selected, from is -1: down reaches case 0 first and up wraps to the last case.
        for(int k = 0; k < n; k++) {
            i += step;
            if(i < 0)
                i = n - 1;
            else if(i >= n)
                i = 0;
            if(cases[i].enabled) {
                if(i != from)
                    Choose(i);
                break;
            }
        }
    }
    return true;
}

void Switch::FocusGained() { RefreshCase(GetSelectedCase()); }

// RefreshCase would repaint just the image once the focus is gone and leave the focus frame
// behind, so the whole cell is requested.
void Switch::FocusLost() { RefreshCell(GetSelectedCase(), true); }

bool Switch::AccessKeyPressed(dword key)
{
    if(!IsEditable())
        return false;
    for(Case& c : cases)
        if(c.enabled && MatchesAccessKey(c.access_key, key)) {
            // The action is reported even if this case was already selected, unlike with a mouse
            // click.
            value = c.value;
            MarkUpdatedActionRefresh();
            return true;
        }
    return false;
}

dword Switch::OwnAccessKeys() const
{
    dword keys = 0;
    for(const Case& c : cases)
        keys |= AccessKeyMask(c.access_key);
    return keys;
}

void Switch::AssignFreeAccessKeys(dword used)
{
    for(Case& c : cases)
        if(!c.access_key) {
            int k = ChooseAccessKey(c.caption.Begin(), used);
            if(k) {
                c.access_key = k;
                Refresh();
                // Keeps two cases from being given the same key.
                used |= AccessKeyMask(k);
            }
        }
    Ctrl::AssignFreeAccessKeys(used);
}

} // namespace Qor
