// The dialog button order, a skinnable setting, and the swap of OK and Cancel it asks for.

#include "ctrl/topwindow/top_window.h"

#include "draw/look/resettable_statics.h"

namespace Qor {

namespace {

struct ButtonOrderSetting {
    byte state = STATIC_UNSET;
    byte registered = 0;
    bool reversed = false;
};

ButtonOrderSetting& Setting()
{
    static ButtonOrderSetting s;
    return s;
}

void InitButtonOrder()
{
    ButtonOrderSetting& s = Setting();
    if(s.state != STATIC_UNSET)
        return;
    s.reversed = false;
    s.state = STATIC_DEFAULT;
}

ButtonOrderSetting& ReadySetting()
{
    ButtonOrderSetting& s = Setting();
    if(s.state == STATIC_UNSET) {
        RegisterResettableStatic(&s.state, &s.registered, InitButtonOrder);
        InitButtonOrder();
    }
    return s;
}

} // namespace

bool IsButtonOrderReversed() { return ReadySetting().reversed; }

void SetDialogButtonOrder(bool reversed)
{
    ButtonOrderSetting& s = ReadySetting();
    s.state = STATIC_SKINNED;
    MarkLookModified();
    s.reversed = reversed;
}

void ApplyButtonOrder(Ctrl& a, Ctrl& b)
{
    if(!IsButtonOrderReversed())
        return;
    LogicalPos pa = a.GetLogicalPos();
    LogicalPos pb = b.GetLogicalPos();
    if(GetLogicalPosB(pa.x) != GetLogicalPosB(pb.x) || GetLogicalPosB(pa.y) != GetLogicalPosB(pb.y))
        return;
    a.SetLogicalPos(pb);
    b.SetLogicalPos(pa);
}

} // namespace Qor
