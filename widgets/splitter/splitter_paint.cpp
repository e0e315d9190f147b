// Splitter: the default style and the painting of the bars.

#include "widgets/splitter/splitter.h"

#include "ctrl/settings/gui_settings.h"
#include "draw/look/look.h"
#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"
#include "draw/look/made_on_first_use.h"

namespace Qor {

// Supplies the default splitter style and draws the bars in the gaps that Layout leaves between
// panes. FillDefaultStyle takes its colours from the system colours and the look style level.
// Paint works from the current style, and uses the capture together with dragged_bar to pick out
// the bar being moved.
enum : int { SPLITTER_BAR_WIDTH = 4, DOT_STEPS = 16, DOT_STEP = 4 };

namespace {

void FillDefaultStyle(SplitterStyle& s)
{
    Color dragged = GetLookStyleLevel() < 2 ? SysColorShadow() : MixColors(SysColorHighlight(), SysColorFace(), 128);
    s.look[SPLITTER_LOOK_VERTICAL] = s.look[SPLITTER_LOOK_HORIZONTAL] = Value(SysColorFace());
    s.look[SPLITTER_LOOK_VERTICAL_DRAGGED] = s.look[SPLITTER_LOOK_HORIZONTAL_DRAGGED] = Value(dragged);
    s.width = SPLITTER_BAR_WIDTH;
    s.dots = true;
}

} // namespace

const SplitterStyle& Splitter::GetDefaultStyle()
{
    static SkinnableStyle<SplitterStyle> s([] { Splitter::GetDefaultStyle(); }, FillDefaultStyle);
    return s.Get();
}

void Splitter::Paint(Draw& w)
{
    Size sz = GetViewSize();
    if(!IsTransparent())
        w.DrawRect(0, 0, sz.cx, sz.cy, SysColorFace());
    // A pane shown alone has no neighbours, so there are no bars to draw.
    if(shown_pane >= 0 && shown_pane < CountChildren())
        return;
    int width = style->width;
    // The dragged look is read at normal + 1, so each dragged entry must directly follow its plain
    // one in the SPLITTER_LOOK_* order.
    int normal = vertical ? SPLITTER_LOOK_VERTICAL : SPLITTER_LOOK_HORIZONTAL;
    for(int i = 0; i < GetBarCount(); i++) {
        // Halved as in Layout, so the bar fills the gap exactly: width 4 at pixel 400 covers 398
        // up to 402.
        int from = GetBarPixel(i) - width / 2;
        Rect bar = vertical ? Rect(0, from, sz.cx, from + width) : Rect(from, 0, from + width, sz.cy);
        if(HasCapture() && i == dragged_bar)
            PaintLook(w, bar, style->look[normal + 1]);
        else if(!IsTransparent())
            PaintLook(w, bar, style->look[normal]);
        if(!style->dots)
            continue;
        // The grip: a short row of raised dots across the bar's middle.
        Point centre = bar.CenterPoint();
        Color shadow = SysColorShadow();
        for(int k = 0; k < DOT_STEPS; k++) {
            // The offsets run from -32 to 28 in steps of 4, which sets the row about the centre.
            int along = k * DOT_STEP - DOT_STEPS * DOT_STEP / 2;
            Point p = vertical ? Point(centre.x + along, centre.y) : Point(centre.x, centre.y + along);
            w.DrawRect(p.x, p.y, 1, 1, shadow);
            w.DrawRect(p.x - 1, p.y - 1, 1, 1, shadow);
        }
    }
}

} // namespace Qor
