// The dialog button order, a skinnable setting, and the swap of OK and Cancel it asks for;
// and the run-time type test through which the control tree finds top-level windows.

#include "ctrl/topwindow/top_window.h"

#include "ctrl/tree/core_seams.h"
#include "draw/look/made_on_first_use.h"

namespace Qor {

namespace {

SkinnableStatic<bool>& Setting()
{
    static SkinnableStatic<bool> s;
    return s;
}

bool NotReversed() { return false; }

void InitButtonOrder() { Setting().Read(InitButtonOrder, NotReversed); }

TopWindow* DynamicTopWindow(Ctrl* c) { return dynamic_cast<TopWindow*>(c); }

} // namespace

bool IsButtonOrderReversed() { return Setting().Read(InitButtonOrder, NotReversed); }

void SetDialogButtonOrder(bool reversed) { Setting().Skin(InitButtonOrder, NotReversed) = reversed; }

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

TopWindow* AsTopWindow(Ctrl* c) { return c ? DynamicTopWindow(c) : nullptr; }

void RegisterTopWindow() { GetCtrlCoreSeams().as_top_window = AsTopWindow; }

} // namespace Qor
