// DropList: entries, the shown value, opening the list and picking from it, and the keys and
// the wheel that step through the entries.

#include "lists/droplist/drop_list.h"

#include "ctrl/input/key_codes.h"
#include "draw/display/display.h"
#include "foundation/callback_action.h"

#include <algorithm>

namespace Qor {

// Keeps a list of keys beside a pop-up table, where Add gives both a new row so that entry i is
// key i and table row i. The current value is one key, or any other value that was set. Setters,
// steps, picks and typed characters end in Sync, which works out again what the control shows.
// Choices by the user also run the action through MarkUpdatedAction, while SetValue just marks the
// control updated. The drop button starts disabled, and the first entry or SetDropAlways enables
// it.
DropList::DropList()
    : dropcx(0), valueformat(&SharedNoConvert()), valuepaint(nullptr), showunlisted(false), focusondrop(false),
      requirevalue(false), dropalways(false)
{
    SideButton& b = AddButton();
    b.SetMain(true);
    b.WhenPush = MakeCallback(this, &DropList::Drop);
    // A label just before the list lends it no access key.
    SetInitialFocus(false);
    b.Enable(dropalways);
    list.SetupDropDown();
    list.WhenSelect = MakeCallback(this, &DropList::Select);
    list.WhenCancel = MakeCallback(this, &DropList::Cancel);
    dropcx = 0;
}

DropList::~DropList() = default;

DropList& DropList::Add(const Value& key, const Value& shown)
{
    keys.Add(key);
    list.AddValue(shown);
    list.Refresh();
    GetMainButton().Enable(true);
    Sync();
    return *this;
}

DropList& DropList::SetValueConvert(const Convert& c)
{
    valueformat = &c;
    Sync();
    return *this;
}

DropList& DropList::SetValueDisplay(const Display& d)
{
    valuepaint = &d;
    Sync();
    return *this;
}

DropList& DropList::ShowUnlisted(bool b)
{
    showunlisted = b;
    Sync();
    return *this;
}

DropList& DropList::SetDropAlways(bool b)
{
    dropalways = b;
    // Turning the option off leaves the button enabled as long as there are entries.
    GetMainButton().Enable(dropalways || !keys.IsEmpty());
    return *this;
}

void DropList::Sync()
{
    // This fallback stands unless a row is found. With key 2 listed as "Two", value 2 shows "Two",
    // while an unlisted 7 shows as 7 under ShowUnlisted and otherwise as Null. The convert is
    // applied last in all three cases.
    Value shown = showunlisted ? value : Value();
    int i = keys.Find(value);
    // The control's own display wins, then the found row's, then the column's when the value is no
    // key.
    const Display* d = valuepaint;
    if(!d)
        d = i >= 0 ? list.GetCellDisplay(i, 0) : list.GetColumnDisplay(0);
    if(i >= 0)
        shown = list.Get(i, 0);
    if(d)
        SetDisplay(*d);
    SetValueHeight(list.GetDefaultRowHeight());
    SetShownValue(valueformat->Format(shown));
}

void DropList::SetValue(const Value& v)
{
    if(v == value)
        return;
    value = v;
    MarkUpdated();
    Sync();
}

Value DropList::GetValue() const
{
    if(requirevalue && value.IsNull())
        return NullNotAllowedError();
    return value;
}

Value DropList::Format(const Value& q) const
{
    int i = keys.Find(q);
    Value shown = i >= 0 ? list.Get(i, 0) : showunlisted ? q : Value();
    return valueformat->Format(shown);
}

void DropList::Drop()
{
    // Alt+Down opens no more than the disabled button would: an empty list shows nothing.
    if(!IsEnabledUpward() || !GetMainButton().IsEnabled())
        return;
    if(focusondrop)
        SetFocus();
    // Runs from a copy, so a handler that assigns WhenOpening does not replace the callback it is
    // running in. The cursor is looked up afterwards and so takes in entries the handler adds.
    Callback opening = WhenOpening;
    opening();
    list.SetCursor(keys.Find(value));
    list.PopUp(this, dropcx);
}

void DropList::Choose(int i)
{
    value = keys[i];
    Sync();
    MarkUpdatedAction();
}

void DropList::Select()
{
    // Without a valid cursor row the value stays as it was, but the action still runs.
    int c = list.GetCursor();
    if(c >= 0 && c < keys.GetCount())
        value = keys[c];
    if(focusondrop)
        SetFocus();
    Sync();
    MarkUpdatedAction();
}

void DropList::Cancel()
{
    if(focusondrop)
        SetFocus();
    Sync();
}

void DropList::Step(int dir)
{
    int n = keys.GetCount();
    if(n == 0)
        return;
    // An unlisted value gives a negative index, which the clamp below turns into entry 0 for a
    // step in either direction.
    int i = keys.Find(value);
    bool found = false;
    for(int k = 0; k < list.GetCount() && !found; k++) {
        // The clamp stops at the ends instead of wrapping: with three enabled entries, a step down
        // from entry 2 finds entry 2 again, and the equal key then ends the step without an
        // action.
        i = std::clamp(i + dir, 0, n - 1);
        found = list.IsRowEnabled(i);
    }
    // With no enabled entry that way the value stays: a disabled entry is never chosen.
    if(!found || keys[i] == value)
        return;
    Choose(i);
}

void DropList::WheelRotated(Point, int zdelta, dword) { Step(zdelta < 0 ? 1 : -1); }

bool DropList::TakesKeyCount(dword key) const
{
    return key == K_RIGHT || key == K_DOWN || key == K_LEFT || key == K_UP;
}

bool DropList::ProcessKey(dword key, int count)
{
    if(!IsEnabledUpward())
        return false;
    switch(key) {
    case K_RIGHT:
    case K_DOWN:
        // Presses that arrived together are folded into count: each one steps.
        for(int i = 0; i < std::max(count, 1); i++)
            Step(1);
        return true;
    case K_LEFT:
    case K_UP:
        for(int i = 0; i < std::max(count, 1); i++)
            Step(-1);
        return true;
    case K_ALT | K_DOWN:
        Drop();
        return true;
    default:
        break;
    }
    if(!IsCharKey(key))
        return false;
    // The table moves its own cursor for the character, and the entry is read back from there. The
    // action runs just when that key differs from the value.
    bool taken = list.ProcessKey(key, count);
    int c = list.GetCursor();
    if(c >= 0 && c < keys.GetCount() && keys[c] != value) {
        value = keys[c];
        if(focusondrop)
            SetFocus();
        Sync();
        MarkUpdatedAction();
    }
    return taken;
}

} // namespace Qor
