// The colours of a highlighted row, one rule for the array list and the column list.
#pragma once

#include "draw/look/sys_colors.h"
#include "foundation/values/color.h"

namespace Qor {

// A highlighted row (selected, a cursor row that shows as one, or the drop target) takes the
// highlight colours while its list has the focus, and the text colour on a grey between the
// disabled and the paper colours while it has not. Other rows keep the ink and paper given.
inline void SetHighlightedRowColors(bool highlighted, bool focused, Color& ink, Color& paper)
{
    if(!highlighted)
        return;
    ink = focused ? SysColorHighlightText() : SysColorText();
    paper = focused ? SysColorHighlight() : MixColors(SysColorDisabled(), SysColorPaper(), 128);
}

} // namespace Qor
