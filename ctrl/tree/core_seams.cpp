// The seams to the neighbouring parts of the window core, the process-wide references into
// the tree, and the focus moves that go through them.

#include "ctrl/tree/core_seams.h"

#include "ctrl/tree/ctrl_class.h"
#include "ctrl/tree/global_refs.h"

namespace Qor {

CtrlCoreSeams& GetCtrlCoreSeams()
{
    static CtrlCoreSeams seams;
    return seams;
}

CtrlGlobalRefs& GetCtrlGlobalRefs()
{
    static CtrlGlobalRefs refs;
    return refs;
}

bool Ctrl::SetFocus() { return MoveFocusHere(true); }

bool Ctrl::MoveFocusHere(bool activate)
{
    auto op = GetCtrlCoreSeams().move_focus_here;
    return op ? op(*this, activate) : false;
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
