// Insertion marks and the drag auto-scroll step.

#include "widgets/display/drop_marks.h"

#include "ctrl/tree/ctrl_class.h"
#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"
#include "foundation/assert.h"

#include <algorithm>

namespace Qor {

// The ticks taper inwards: six pixels high in the outermost column, four in the next, each centred
// on the two-pixel bar. With y = 10 the bar fills rows 10 and 11, the outer tick rows 8 to 13.
void DrawHorzDropMark(Draw& w, int x, int y, int cx)
{
    Color c = SysColorHighlight();
    w.DrawRect(x, y, cx, 2, c);
    w.DrawRect(x, y - 2, 1, 6, c);
    w.DrawRect(x + cx - 1, y - 2, 1, 6, c);
    w.DrawRect(x + 1, y - 1, 1, 4, c);
    w.DrawRect(x + cx - 2, y - 1, 1, 4, c);
}

void DrawVertDropMark(Draw& w, int x, int y, int cy)
{
    Color c = SysColorHighlight();
    w.DrawRect(x, y, 2, cy, c);
    w.DrawRect(x - 2, y, 6, 1, c);
    w.DrawRect(x - 2, y + cy - 1, 6, 1, c);
    w.DrawRect(x - 1, y + 1, 4, 1, c);
    w.DrawRect(x - 1, y + cy - 2, 4, 1, c);
}

namespace {

// Negative towards the start, positive towards the end, 0 between the zones. With extent 100 the
// zone is 16: p = 95 gives 11, p = 5 gives -11, both then cut to max.
int EdgeStep(int p, int extent, int max)
{
    int zone = std::min(extent / 6, 16);
    int d = 0;
    if(p > extent - zone)
        d = p + zone - extent;
    else if(p < zone)
        d = p - zone;
    return std::clamp(d, -max, max);
}

} // namespace

Point GetDragScrollStep(Ctrl& c, Point p, int max)
{
    QOR_ASSERT(max >= 0, "negative scroll step limit");
    if(!c.IsEditable())
        return Point(0, 0);
    Size sz = c.GetViewSize();
    return Point(EdgeStep(p.x, sz.cx, max), EdgeStep(p.y, sz.cy, max));
}

} // namespace Qor
