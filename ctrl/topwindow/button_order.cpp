// The dialog button order, a skinnable setting, and the swap of OK and Cancel it asks for.

#include "ctrl/topwindow/top_window.h"

#include "draw/look/made_on_first_use.h"

namespace Qor {

namespace {

SkinnableStatic<bool>& Setting()
{
    static SkinnableStatic<bool> s;
    return s;
}

bool NotReversed() { return false; }

using ButtonOrder = SkinnableAccess<bool, Setting, NotReversed>;

} // namespace

bool IsButtonOrderReversed() { return ButtonOrder::Get(); }

void SetDialogButtonOrder(bool reversed) { ButtonOrder::Set(reversed); }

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
