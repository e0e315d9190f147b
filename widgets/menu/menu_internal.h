// What the menu's files share: the focus test along the menu chain.
#pragma once

#include "ctrl/tree/ctrl_class.h"
#include "ctrl/tree/global_refs.h"

namespace Qor::MenuKeys {

inline Ctrl* FocusCtrl() { return GetCtrlGlobalRefs().focus_ctrl; }

// The focus is on c or inside it.
inline bool OwnsFocus(const Ctrl& c)
{
    Ctrl* f = FocusCtrl();
    return f && (f == &c || c.IsAncestorOf(f));
}

} // namespace Qor::MenuKeys
