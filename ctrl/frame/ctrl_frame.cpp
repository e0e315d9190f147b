// The frame interface's defaults, the border and field frames, their singletons and the
// docking of frame controls.

#include "ctrl/frame/ctrl_frame.h"

#include "ctrl/frame/frame_settings.h"
#include "ctrl/settings/gui_settings.h"
#include "ctrl/tree/ctrl_class.h"
#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"

namespace Qor {

// A frame works on one rectangle from two sides: LayOut cuts its bands off to leave the view,
// AddSize adds the same bands to a size, and PaintFrame draws into them. The shared frames are
// function-local statics handed out by reference, so many controls can use one and it must keep
// nothing about a single control. The docking helpers cut bands off a rectangle one after another,
// so the order of calls decides which control gets a corner.
void CtrlFrame::PaintFrame(Draw&, const Rect&) {}
void CtrlFrame::AddedTo(Ctrl&) {}
void CtrlFrame::RemovedFrom() {}
int CtrlFrame::OverpaintMargin() const { return 0; }

namespace {

// Three rings need 6 pixels each way: 6 by 6 passes and leaves an empty view, 5 by 20 fails.
bool FitsRings(const Rect& r, int64 n) { return r.Width() >= 2 * n && r.Height() >= 2 * n; }

} // namespace

void BorderFrame::LayOut(Rect& r)
{
    int n = int(table->ring_count);
    if(FitsRings(r, n))
        r.Deflate(n);
}

void BorderFrame::AddSize(Size& sz)
{
    // No fit test is needed here: with two rings 10 by 0 grows to 14 by 4, which passes FitsRings.
    int n = int(table->ring_count);
    sz.cx += 2 * n;
    sz.cy += 2 * n;
}

void BorderFrame::PaintFrame(Draw& w, const Rect& r)
{
    // The same test as in LayOut, so a frame that took no band does not paint over the view.
    if(FitsRings(r, table->ring_count))
        w.DrawBorder(r, table);
}

void XPFieldFrameCls::LayOut(Rect& r) { r.Deflate(2); }

void XPFieldFrameCls::AddSize(Size& sz)
{
    sz.cx += 4;
    sz.cy += 4;
}

void XPFieldFrameCls::PaintFrame(Draw& w, const Rect& r)
{
    w.DrawFrame(r, GetFieldFrameEdgeColor());
    // One pixel further in, which fills the second of the two pixels LayOut takes on each side.
    w.DrawFrame(r.Inflated(-1, -1), SysColorPaper());
}

CtrlFrame& GetNullFrameInstance()
{
    static NullFrameClass frame;
    return frame;
}

CtrlFrame& GetSunkenLineFrame()
{
    static BorderFrame frame(GetThinInsetBorder());
    return frame;
}

CtrlFrame& GetBlackLineFrame()
{
    static BorderFrame frame(GetBlackBorder());
    return frame;
}

CtrlFrame& GetRaisedFrame()
{
    static BorderFrame frame(GetRaisedBorder());
    return frame;
}

CtrlFrame& GetEditFrame()
{
    static XPFieldFrameCls field;
    static BorderFrame sunken(GetSunkenBorder());
    // Asked at each call; a reference handed out earlier stays valid but does not switch when the
    // level changes.
    if(GetLookStyleLevel() >= 2)
        return field;
    return sunken;
}

namespace {

int BandWidth(Ctrl* c, int n) { return c->IsVisible() ? n : 0; }

} // namespace

void DockCtrlLeft(Rect& r, Ctrl* c, int n)
{
    if(!c)
        return;
    n = BandWidth(c, n);
    c->SetFrameRect(r.left, r.top, n, r.Height());
    r.left += n;
}

void DockCtrlRight(Rect& r, Ctrl* c, int n)
{
    if(!c)
        return;
    n = BandWidth(c, n);
    // Placed before r shrinks: with r.right 100 and n 17 the control starts at 83, which then
    // becomes r.right.
    c->SetFrameRect(r.right - n, r.top, n, r.Height());
    r.right -= n;
}

void DockCtrlTop(Rect& r, Ctrl* c, int n)
{
    if(!c)
        return;
    n = BandWidth(c, n);
    c->SetFrameRect(r.left, r.top, r.Width(), n);
    r.top += n;
}

void DockCtrlBottom(Rect& r, Ctrl* c, int n)
{
    if(!c)
        return;
    n = BandWidth(c, n);
    c->SetFrameRect(r.left, r.bottom - n, r.Width(), n);
    r.bottom -= n;
}

} // namespace Qor
