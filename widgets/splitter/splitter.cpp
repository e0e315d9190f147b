// Splitter: panes, bar positions, layout and dragging.

#include "widgets/splitter/splitter.h"

#include "ctrl/frame/ctrl_frame.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/input/resize_host.h"
#include "foundation/assert.h"

#include <algorithm>
#include <cstdlib>

namespace Qor {

namespace {

// Turns stored bar positions into pane rectangles, and pointer drags back into positions. The
// three arrays run in child order, positions by bar and the two kinds of minimum by pane. The
// setters store a value and call Layout, which fills in missing entries before it places the
// panes. In a drag LeftButtonDown picks dragged_bar, PointerMoved maps the pointer to units, and
// SetPos limits the result by the neighbours and minimums.
int EntryOrZero(const Vector<int>& v, int i) { return i >= 0 && i < v.GetCount() ? v[i] : 0; }

} // namespace

Splitter::Splitter() : style(&GetDefaultStyle())
{
    positions.Add(SPLITTER_UNITS / 2);
    SetFrame(0, GetNullFrameInstance());
    SetWantsFocus(false);
    StretchVertical(0, 0);
    StretchHorizontal(0, 0);
    ResolveLayout(1);
    Refresh();
}

Splitter::~Splitter() = default;

Splitter& Splitter::Add(Ctrl& pane)
{
    AppendChild(pane);
    Layout();
    return *this;
}

void Splitter::Clear()
{
    while(Ctrl* c = GetFirstChild())
        RemoveChild(*c);
    positions.Clear();
    minimums.Clear();
    pixel_minimums.Clear();
}

int Splitter::GetLength() const
{
    Size sz = GetViewSize();
    return vertical ? sz.cy : sz.cx;
}

// Position 5000 on a length of 800 is pixel 400. The product is taken in 64 bits because 10000
// times a long length can overflow an int.
int Splitter::GetBarPixel(int i) const { return int(int64(positions[i]) * GetLength() / SPLITTER_UNITS); }

// Positions may outnumber the gaps between panes; with one pane or none the count is 0.
int Splitter::GetBarCount() const { return std::max(std::min(positions.GetCount(), CountChildren() - 1), 0); }

int Splitter::GetPos(int i) const { return i >= 0 && i < positions.GetCount() ? positions[i] : INT_NULL; }

int Splitter::MinimumUnits(int pane, int length) const
{
    // A minimum of 50 pixels on a length of 800 is 625 units, and the larger of the two minimums
    // counts. Without a length there is no scale, so only the one in units applies.
    int pixels = EntryOrZero(pixel_minimums, pane);
    int from_pixels = length > 0 ? int(int64(pixels) * SPLITTER_UNITS / length) : 0;
    return std::max(EntryOrZero(minimums, pane), from_pixels);
}

Splitter& Splitter::SetPos(int pos, int i)
{
    QOR_ASSERT(i >= 0, "negative bar index");
    int count = positions.GetCount();
    if(i >= count) {
        // Bars skipped over share the room after the last known bar evenly, so the
        // positions stay in order.
        int last = count ? positions[count - 1] : 0;
        // With one bar at 4000 and i = 3, bars 1 and 2 get 5500 and 7000; bar 3 gets its value
        // below.
        positions.SetCount(i + 1);
        for(int k = count; k < i; k++)
            positions[k] = last + int(int64(SPLITTER_UNITS - last) * (k - count + 1) / (i - count + 2));
    }
    int length = GetLength();
    int before = i >= 1 ? positions[i - 1] : 0;
    int after = i + 1 < positions.GetCount() ? positions[i + 1] : SPLITTER_UNITS;
    int lower = before + MinimumUnits(i, length);
    int high = after - MinimumUnits(i + 1, length);
    // The upper limit is applied last, so it wins when the panes cannot both have their minimum:
    // limits of 2000 below and 1000 above give 1000.
    positions[i] = std::min(std::max(pos, lower), high);
    Layout();
    return *this;
}

Splitter& Splitter::SetVertical(bool b)
{
    vertical = b;
    Layout();
    Refresh();
    return *this;
}

Splitter& Splitter::ShowPane(int i)
{
    shown_pane = i < 0 ? -1 : i;
    Layout();
    Refresh();
    return *this;
}

Splitter& Splitter::SetMinimum(int i, int units)
{
    QOR_ASSERT(i >= 0, "negative pane index");
    if(i >= minimums.GetCount())
        minimums.SetCount(i + 1, 0);
    minimums[i] = units;
    Layout();
    return *this;
}

Splitter& Splitter::SetPixelMinimum(int i, int pixels)
{
    QOR_ASSERT(i >= 0, "negative pane index");
    if(i >= pixel_minimums.GetCount())
        pixel_minimums.SetCount(i + 1, 0);
    pixel_minimums[i] = pixels;
    Layout();
    return *this;
}

Splitter& Splitter::SetStyle(const SplitterStyle& s)
{
    style = &s;
    Layout();
    Refresh();
    return *this;
}

void Splitter::Layout()
{
    int n = CountChildren();
    if(n == 0)
        return;
    minimums.SetCount(n, 0);
    pixel_minimums.SetCount(n, 0);
    // When a pane has no bar yet, all bars are spread anew, including those set before; three
    // panes give 3333 and 6666.
    if(positions.GetCount() < n - 1) {
        positions.SetCount(n - 1);
        for(int i = 0; i < n - 1; i++)
            positions[i] = SPLITTER_UNITS * (i + 1) / n;
    }
    // A pane shown alone leaves the positions untouched, so the old division returns with
    // ShowAllPanes.
    if(shown_pane >= 0 && shown_pane < n) {
        int i = 0;
        for(Ctrl* c = GetFirstChild(); c; c = c->GetNext(), i++) {
            if(i == shown_pane)
                c->FillParent();
            c->SetVisible(i == shown_pane);
        }
        return;
    }
    Size sz = GetViewSize();
    int length = vertical ? sz.cy : sz.cx;
    int w = style->width;
    int start = 0;
    int i = 0;
    for(Ctrl* c = GetFirstChild(); c; c = c->GetNext(), i++) {
        // A bar of width 5 at pixel 400 ends one pane at 398 and starts the next at 403; the
        // halves are split so that an odd width is kept whole.
        int end = i < n - 1 ? GetBarPixel(i) - w / 2 : length;
        if(vertical)
            c->SetRect(0, start, sz.cx, end - start);
        else
            c->SetRect(start, 0, end - start, sz.cy);
        c->SetVisible(true);
        if(i < n - 1)
            start = GetBarPixel(i) + (w - w / 2);
    }
}

int Splitter::FindBar(int c) const
{
    // The limit shrinks to the distance of each closer bar, so the nearest one remains; at equal
    // distance the later bar wins.
    int limit = style->width;
    int found = -1;
    for(int i = 0; i < GetBarCount(); i++) {
        int d = std::abs(c - GetBarPixel(i));
        if(d <= limit) {
            limit = d;
            found = i;
        }
    }
    return found;
}

Image Splitter::CursorFor(Point p, dword)
{
    if(FindBar(vertical ? p.y : p.x) < 0)
        return GetArrowCursor();
    return vertical ? GetVerticalResizeCursor() : GetHorizontalResizeCursor();
}

void Splitter::LeftButtonDown(Point p, dword)
{
    SetCapture();
    Refresh();
    // A press away from the bars stores -1, and PointerMoved then ignores the moves.
    dragged_bar = FindBar(vertical ? p.y : p.x);
}

void Splitter::PointerMoved(Point p, dword)
{
    int length = GetLength();
    // An empty splitter has no scale to map the pointer onto.
    if(!HasCapture() || dragged_bar < 0 || dragged_bar >= positions.GetCount() || length <= 0)
        return;
    int c = vertical ? p.y : p.x;
    // Captured moves can lie outside the view, hence the clamp. Pointer 200 on a length of 800
    // gives 2500.
    int pos = int(std::clamp<int64>(int64(c) * SPLITTER_UNITS / length, 0, SPLITTER_UNITS - 1));
    SetPos(pos, dragged_bar);
    Refresh();
    RunAction();
}

void Splitter::LeftButtonUp(Point, dword)
{
    if(HasCapture())
        drag_end();
    Refresh();
}

} // namespace Qor
