// ProgressIndicator: the default style, the bar's length and the painting of the track.

#include "widgets/progress/progress_indicator.h"

#include "ctrl/settings/gui_settings.h"
#include "draw/look/look.h"
#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"
#include "foundation/process.h"
#include "draw/look/made_on_first_use.h"
#include "widgets/edit/edit_style.h"
#include "widgets/images/ctrls_img.h"

#include <algorithm>

namespace Qor {

namespace {

// Fills the record once a look level is known: level 1 selects the plain classic bar, but the four
// looks are set regardless, so a style copied from this one can turn classic off and still have
// images.
void FillDefaultStyle(ProgressStyle& s)
{
    s.classic = GetLookStyleLevel() == 1;
    s.bound = false;
    s.hlook = CtrlsImg::PI();
    s.hchunk = CtrlsImg::PIC();
    s.vlook = CtrlsImg::VPI();
    s.vchunk = CtrlsImg::VPIC();
}

// A look that tells no margins (no painter takes it) has none.
Rect Margins(const Value& look)
{
    Rect m = GetLookMargins(look);
    return IsNullInt(m.left) ? Rect(0, 0, 0, 0) : m;
}

// The busy block's length: a quarter of the track, kept to a multiple of 2 pixels.
int BusyBlockLength(int len) { return (len & ~7) / 4; }

} // namespace

SkinnableStyle<ProgressStyle>& ProgressIndicator::GetSkinnableDefaultStyle()
{
    // A function-local static is built on the first call, so code running before main can ask for
    // it in any order.
    static SkinnableStyle<ProgressStyle> s([] { ProgressIndicator::GetDefaultStyle(); }, FillDefaultStyle);
    return s;
}

const ProgressStyle& ProgressIndicator::GetDefaultStyle() { return GetSkinnableDefaultStyle().Get(); }

ProgressIndicator::ProgressIndicator() : style(&GetDefaultStyle())
{
    SetTransparent();
    SetWantsFocus(false);
}

ProgressIndicator::~ProgressIndicator() = default;

ProgressIndicator& ProgressIndicator::SetStyle(const ProgressStyle& s)
{
    // Only the address is kept, so s must outlive this control or the next SetStyle.
    style = &s;
    Refresh();
    return *this;
}

Value ProgressIndicator::GetTrackLook() const
{
    if(style->classic)
        return GetEditFieldEdgeLook();
    Size sz = GetViewSize();
    return sz.cy < sz.cx ? style->hlook : style->vlook;
}

Size ProgressIndicator::GetInnerSize() const
{
    // Both margins come off each axis, so a view smaller than its margins gives a negative size.
    Rect m = Margins(GetTrackLook());
    Size sz = GetViewSize();
    return Size(sz.cx - m.left - m.right, sz.cy - m.top - m.bottom);
}

// Turns pos and total into actual, which Paint reads. The longer inner side is the length, so one
// calculation serves both directions. With a known total, pos 30 of 120 on 200 pixels gives 50;
// the product is taken in 64 bits so that it cannot overflow.
void ProgressIndicator::Recompute()
{
    Size inner = GetInnerSize();
    int len = std::max(inner.cx, inner.cy);
    int a;
    if(total > 0) {
        len = std::max(len, 1);
        // A negative position shows an empty bar, one past the total a full one.
        a = int(std::min<int64>(len, std::max<int64>(0, int64(pos) * len / total)));
    }
    else {
        // The phase comes from the clock, one step per 15 ms, but moves only when Set or Layout
        // calls this. For a length of 100, n is 96 and the cycle 96 + 24 = 120, so the block can
        // enter and leave fully. A track under 8 pixels takes a cycle of 1, which avoids a modulo
        // by zero.
        int n = len & ~7;
        int cycle = n > 0 ? n + n / 4 : 1;
        a = int(MonotonicMs() / 15 % uint32(cycle));
    }
    // Repeated calls that leave the length unchanged cost no repaint.
    if(a != actual) {
        actual = a;
        Refresh();
    }
}

void ProgressIndicator::Set(int p, int t)
{
    pos = p;
    total = t;
    Recompute();
}

void ProgressIndicator::Layout() { Recompute(); }

void ProgressIndicator::Paint(Draw& w)
{
    Size sz = GetViewSize();
    Size inner = GetInnerSize();
    int len = std::max(inner.cx, inner.cy);
    int start = 0;
    int length = actual;
    // The block trails the phase by its own length. On 100 pixels b is 24: phase 10 gives start
    // -14, and phase 119 gives start 95 with the length cut to 5.
    if(total <= 0) {
        int b = BusyBlockLength(len);
        start = actual - b;
        length = std::min(b, len - start);
        // With bound, phase 10 becomes start 0 and length 10; otherwise the part before the track
        // is left to the clip.
        if(style->bound && start < 0) {
            length += start;
            start = 0;
        }
    }
    if(style->classic) {
        Value edge = GetEditFieldEdgeLook();
        PaintLookEdge(w, Rect(sz), edge);
        Rect m = Margins(edge);
        Rect in(m.left, m.top, sz.cx - m.right, sz.cy - m.bottom);
        // Each Clip needs its End, here before the early return and again at the end of the
        // skinned path.
        w.Clip(in);
        w.DrawRect(in, SysColorPaper());
        Rect bar;
        if(inner.cx > inner.cy)
            bar = Rect(in.left + start, in.top, in.left + start + std::min(inner.cx, length), in.bottom);
        else // grows upward from the bottom, as the skinned bar does
            bar = Rect(in.left, in.bottom - start - std::min(inner.cy, length), in.right, in.bottom - start);
        if(bar.right > bar.left && bar.bottom > bar.top)
            w.DrawRect(bar, SysColorHighlight());
        w.End();
        return;
    }
    bool vertical = sz.cx < sz.cy;
    Value track = vertical ? style->vlook : style->hlook;
    PaintLook(w, Rect(sz), track);
    Rect m = Margins(track);
    w.Clip(Rect(m.left, m.top, sz.cx - m.right, sz.cy - m.bottom));
    // An empty bar paints no chunk at all, as a look could still draw its edges at zero length.
    if(length > 0) {
        if(vertical)
            PaintLook(w, Rect(Point(m.left, sz.cy - m.bottom - length - start), Size(inner.cx, length)), style->vchunk);
        else
            PaintLook(w, Rect(Point(m.left + start, m.top), Size(length, inner.cy)), style->hchunk);
    }
    w.End();
}

} // namespace Qor
