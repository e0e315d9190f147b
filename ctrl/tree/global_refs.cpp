// The process-wide references into the tree, and the focus queries that read them.

#include "ctrl/tree/global_refs.h"

#include "ctrl/tree/ctrl_class.h"

namespace Qor {

CtrlGlobalRefs& GetCtrlGlobalRefs()
{
    static CtrlGlobalRefs refs;
    return refs;
}

bool Ctrl::HasFocus() const { return GetCtrlGlobalRefs().focus_ctrl.Get() == this; }

bool Ctrl::HasFocusInTree() const
{
    Ctrl* focus = GetCtrlGlobalRefs().focus_ctrl;
    if(!focus)
        return false;
    if(focus == this || IsAncestorOf(focus))
        return true;
    // A focused pop-up stands for the control that opened it.
    Ctrl* root = focus->GetRootCtrl();
    if(root->IsPopup()) {
        Ctrl* owner = root->GetOwnerCtrl();
        return IsAncestorOf(owner);
    }
    return false;
}

} // namespace Qor
