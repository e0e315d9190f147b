// The separator line and its style record.

#include "widgets/static/separator_ctrl.h"

#include "draw/look/look.h"
#include "draw/look/sys_colors.h"
#include "draw/look/made_on_first_use.h"

namespace Qor {

// Draws a separator as two adjoining one-pixel lines whose looks come from a borrowed style
// record. The constructor points the control at the shared default style, which is built on first
// use, and SetStyle swaps that pointer. The margin and size setters repaint only on a real change,
// and Paint derives the line positions from the view size.
SeparatorCtrlStyle& SeparatorCtrl::GetDefaultStyle()
{
    static SkinnableStyle<SeparatorCtrlStyle> s([] { SeparatorCtrl::GetDefaultStyle(); },
                                                [](SeparatorCtrlStyle& r) {
                                                    r.first_line = SysColorShadow();
                                                    r.second_line = Value(INT_NULL);
                                                });
    return s.Get();
}

SeparatorCtrl::SeparatorCtrl() : style(&GetDefaultStyle())
{
    SetTransparent();
    SetWantsFocus(false);
    SetEnabled(false);
}

SeparatorCtrl& SeparatorCtrl::SetMargins(int left, int right)
{
    if(left != left_margin || right != right_margin) {
        left_margin = left;
        right_margin = right;
        Refresh();
    }
    return *this;
}

SeparatorCtrl& SeparatorCtrl::SetSize(int sz)
{
    if(sz != size) {
        size = sz;
        Refresh();
    }
    return *this;
}

SeparatorCtrl& SeparatorCtrl::SetStyle(const SeparatorCtrlStyle& s)
{
    style = &s;
    Refresh();
    return *this;
}

Size SeparatorCtrl::MinimumSize() const { return Size(size, size); }

void SeparatorCtrl::Paint(Draw& w)
{
    Size sz = GetViewSize();
    int l = left_margin;
    int r = right_margin;
    // A square view counts as vertical. In a view 100 wide and 7 high with margins of 2, the lines
    // lie at y 2 and 3, start at x 2 and are 96 long.
    if(sz.cy < sz.cx) {
        PaintLook(w, l, sz.cy / 2 - 1, sz.cx - l - r, 1, style->first_line);
        PaintLook(w, l, sz.cy / 2, sz.cx - l - r, 1, style->second_line);
    }
    else {
        // Upright, the left margin is kept at the top and the right one at the bottom.
        PaintLook(w, sz.cx / 2 - 1, l, 1, sz.cy - l - r, style->first_line);
        PaintLook(w, sz.cx / 2, l, 1, sz.cy - l - r, style->second_line);
    }
}

} // namespace Qor
