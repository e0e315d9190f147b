// Width arithmetic of a column header.

#include "lists/header/header_layout.h"

#include "foundation/assert.h"

#include <algorithm>
#include <cmath>

namespace Qor {

// Converts between tab ratios and pixels for painting, resizing and hit testing. The functions
// keep no state: they read tabs through pointers and write new ratios in place.
// DistributeHeaderRatios or ClampAbsoluteHeaderWidths first fits the ratios to the limits, then
// ComputeHeaderTabRects turns them into rectangles. ResizeHeaderTab and FindHeaderSplit take those
// rectangles, so they must be current. In proportional mode a ratio means something only against
// the sum over the visible tabs; in absolute mode it is the width itself.
Vector<int> GetVisibleHeaderTabs(const HeaderTabList& tabs, int from)
{
    Vector<int> v;
    for(int i = std::max(from, 0); i < tabs.GetCount(); i++)
        if(tabs[i]->visible)
            v.Add(i);
    return v;
}

double SumVisibleRatios(const HeaderTabList& tabs)
{
    double s = 0;
    for(const HeaderTabSizing* t : tabs)
        if(t->visible)
            s += t->ratio;
    return s;
}

namespace {

int64 SumVisibleMinWidths(const HeaderTabList& tabs, int from)
{
    // Wide enough that the minimums of many tabs add up without overflowing an int.
    int64 s = 0;
    for(int i = std::max(from, 0); i < tabs.GetCount(); i++)
        if(tabs[i]->visible)
            s += tabs[i]->min_width;
    return s;
}

double SumRatios(const HeaderTabList& tabs, const Vector<int>& list)
{
    double s = 0;
    for(int t : list)
        s += tabs[t]->ratio;
    return s;
}

int NextVisible(const HeaderTabList& tabs, int j)
{
    for(int k = j + 1; k < tabs.GetCount(); k++)
        if(tabs[k]->visible)
            return k;
    return -1;
}

} // namespace

void ComputeHeaderTabRects(const HeaderTabList& tabs, int mode, Size view, Vector<Rect>& rects)
{
    int n = tabs.GetCount();
    int w = view.cx;
    int h = view.cy;
    rects.SetCount(n);
    if(mode != HEADER_PROPORTIONAL) {
        int x = 0;
        for(int i = 0; i < n; i++) {
            // The fraction is dropped, so a ratio of 80.9 gives 80 pixels; a hidden tab gets an
            // empty rectangle at the running x.
            int cx = tabs[i]->visible ? (int)tabs[i]->ratio : 0;
            rects[i] = Rect(x, 0, x + cx, h);
            x += cx;
        }
        return;
    }
    Vector<int> visible = GetVisibleHeaderTabs(tabs, 0);
    if(visible.IsEmpty()) {
        for(int i = 0; i < n; i++)
            rects[i] = Rect(0, 0, 0, h);
        return;
    }
    double sum = SumVisibleRatios(tabs);
    // Keeps a share that lands a hair below a whole pixel from losing that pixel.
    double e = sum / 200000;
    // The last visible tab runs to the view's edge whatever its ratio, so rounding leaves no gap
    // there.
    int last = visible.Top();
    double c = 0;
    int x = 0;
    for(int i = 0; i < n; i++) {
        if(!tabs[i]->visible) {
            rects[i] = Rect(x, 0, x, h);
            continue;
        }
        if(i == last) {
            rects[i] = Rect(x, 0, w, h);
            x = w;
            continue;
        }
        int right;
        if(sum == 0) {
            // With all ratios zero there is nothing to divide by, so the visible tabs share the
            // width equally.
            c += 1;
            right = (int)(w * c / visible.GetCount());
        }
        else {
            // Edges come from the running sum rather than from widths rounded one by one, so
            // errors do not pile up: three equal tabs in 100 pixels end at 33, 66 and 100.
            c += tabs[i]->ratio;
            right = (int)(w * c / sum + e);
        }
        rects[i] = Rect(x, 0, right, h);
        x = right;
    }
}

// Changes the ratios of the tabs in list so that together they gain delta, in ratio units, within
// their pixel limits where possible. The list may be just part of the tabs, as when
// ResizeHeaderTab passes those to the right of the resized one.
void DistributeHeaderRatios(const HeaderTabList& tabs, const Vector<int>& list, double delta, int view_width)
{
    double w = view_width;
    if(view_width == 0)
        return;
    double s = SumVisibleRatios(tabs);
    double eps = std::max(s / 1000000, 0.000001);
    // No share is left at zero in the rounds, because scaling could not bring a zero back.
    double floor = std::max(s / 10000, 0.0001);
    int64 mins = SumVisibleMinWidths(tabs, 0);
    Vector<int> pending = list;
    // Each round either absorbs the difference or takes clamped tabs out; the limit only
    // guards against rounding that keeps a round from converging.
    for(int round = 0; round < 64 + 4 * list.GetCount(); round++) {
        double r = SumRatios(tabs, pending);
        if(std::abs(r) < eps)
            return;
        // Scales the pending tabs so that their sum would become r + delta; clamping then makes
        // some take more or less than that.
        double f = 1 + delta / r;
        double absorbed = 0;
        Vector<int> next;
        for(int t : pending) {
            HeaderTabSizing& tab = *tabs[t];
            double x = f * tab.ratio;
            tab.ratio = x;
            // Pixel limits become ratios through the sum over all visible tabs: with a sum of 4 in
            // a 200 pixel view, a 50 pixel minimum is a ratio of 1.
            double min_ratio = tab.min_width * s / w;
            double max_ratio = tab.max_width * s / w;
            if(x < floor) {
                tab.ratio = floor;
                absorbed += floor;
            }
            else if(w > mins && x < min_ratio) {
                // Minimums hold only while the view is wider than all of them together. A tab
                // stopped at its minimum stays pending if the rest is to grow, since it can still
                // take more; when shrinking it is out. The maximum below works the other way
                // round.
                tab.ratio = min_ratio;
                absorbed += min_ratio;
                if(delta > 0)
                    next.Add(t);
            }
            else if(x > max_ratio) {
                tab.ratio = max_ratio;
                absorbed += max_ratio;
                if(delta < 0)
                    next.Add(t);
            }
            else {
                absorbed += x;
                next.Add(t);
            }
        }
        // What the clamped tabs refused goes into the next round. With ratios 50 and 50 in 100
        // pixels, a maximum of 30 on the first and delta 0, round one absorbs 80 and leaves 20;
        // round two scales the second by 1.4 to 70.
        delta = r + delta - absorbed;
        if(std::abs(delta) < eps)
            return;
        if(next.IsEmpty())
            break;
        pending = std::move(next);
    }
    // Reached when no tab can take more or the rounds run out. If tabs summing to 30 still owe 10,
    // all are scaled by 4/3 past their limits; if they owe -40, the factor is held at 0.
    double r0 = SumRatios(tabs, list);
    if(std::abs(r0) < eps)
        return;
    // What the limits refused is spread regardless of them, but a share never turns
    // negative: that would give tabs ending left of where they start.
    double f = std::max(1 + delta / r0, 0.0);
    for(int t : list)
        tabs[t]->ratio *= f;
}

void ClampAbsoluteHeaderWidths(const HeaderTabList& tabs)
{
    // The maximum is applied last and so wins over a larger minimum. The cast also drops any
    // fraction.
    for(HeaderTabSizing* t : tabs)
        t->ratio = std::min(t->max_width, std::max(t->min_width, (int)t->ratio));
}

bool ResizeHeaderTab(const HeaderTabList& tabs, int mode, const Vector<Rect>& rects, int i, int cx, int view_width)
{
    const int n = tabs.GetCount();
    QOR_ASSERT(i >= 0 && i < n && rects.GetCount() == n, "tab outside the header, or not one rectangle per tab");
    HeaderTabSizing& tab = *tabs[i];
    int64 w_view = view_width;
    int left = rects[i].left;
    int right = rects[i].right;
    int64 mins = SumVisibleMinWidths(tabs, 0);
    bool fits = w_view > mins;
    // When the view cannot hold all the minimums, the tab's own minimum is dropped and just its
    // maximum holds.
    int64 w = fits ? std::min(tab.max_width, std::max(tab.min_width, cx)) : std::min(cx, tab.max_width);
    if(mode == HEADER_PROPORTIONAL) {
        // Leaves the tabs to the right room for their minimums: in a 300 pixel view with left at
        // 100 and 40 pixels of minimums to the right, the tab can be at most 160 wide.
        if(fits)
            w = std::min(w, w_view - SumVisibleMinWidths(tabs, i + 1) - left);
        if(i == n - 1)
            w = std::max(w, w_view - left);
        else {
            // The tabs to the right must be able to fill the rest, so their maximums set a lower
            // bound: with 120 in total, a view of 300 and left at 100, the tab is at least 80
            // wide. One tab without a maximum lifts the bound.
            int64 maxs = 0;
            bool unbounded = false;
            for(int j = i + 1; j < n; j++)
                if(tabs[j]->visible) {
                    maxs += tabs[j]->max_width;
                    unbounded |= tabs[j]->max_width == INT_MAX;
                }
            if(!unbounded)
                w = std::max(w, w_view - maxs - left);
        }
    }
    double s = SumVisibleRatios(tabs);
    if(view_width == 0)
        return false;
    w = std::max<int64>(w, 0);
    if(w == right - left)
        return false;
    // Turns the pixel change into a ratio: 30 pixels more in a 300 pixel view with a sum of 3 is
    // 0.3. The tabs to the right then give up the same 0.3, which keeps the sum and the left edges
    // unchanged.
    double d = (double)(w - (right - left)) * s / view_width;
    tab.ratio += d;
    if(mode == HEADER_PROPORTIONAL)
        DistributeHeaderRatios(tabs, GetVisibleHeaderTabs(tabs, i + 1), -d, view_width);
    else
        tab.ratio = (double)w;
    return true;
}

int FindHeaderSplit(const HeaderTabList& tabs, int mode, const Vector<Rect>& rects, int x, int view_width)
{
    const int n = tabs.GetCount();
    const bool proportional = mode == HEADER_PROPORTIONAL;
    const int w = view_width;
    const double s = SumVisibleRatios(tabs);
    Vector<int> visible = GetVisibleHeaderTabs(tabs, 0);
    auto width = [&](int j) { return rects[j].Width(); };
    bool dividers = true;
    if(proportional && x >= w - 4 && x <= w + 4 && !visible.IsEmpty() && width(visible.Top()) <= 3) {
        // A last tab squeezed to nothing hides its left neighbour's divider under the
        // right edge: offer the divider of the last tab that still has a width.
        for(int j = n - 1; j >= 0; j--)
            if(width(j) > 3)
                return j;
        dividers = false;
    }
    // Finds the range of tabs that can be resized. In proportional mode a divider trades width
    // with the tabs to its right, so the last resizable tab has nothing to trade with and its
    // divider is left out.
    int first = n;
    int last = -1;
    for(int j = 0; j < n; j++)
        if(tabs[j]->visible && !tabs[j]->IsFixed()) {
            first = std::min(first, j);
            last = j;
        }
    if(proportional)
        last--;
    // The edges follow the same sums as the painting; the rectangles only answer "narrow".
    double c = 0;
    int edge = 0;
    for(int j = 0; j < n; j++) {
        const HeaderTabSizing& tab = *tabs[j];
        if(!tab.visible)
            continue;
        if(proportional) {
            if(s == 0) {
                c += 1;
                edge = (int)(w * c / visible.GetCount());
            }
            else {
                c += tab.ratio;
                edge = (int)(w * c / s);
            }
        }
        else
            edge += (int)tab.ratio;
        int next = NextVisible(tabs, j);
        bool offers = dividers && j >= first && j <= last && (!tab.IsFixed() || (next >= 0 && !tabs[next]->IsFixed()));
        // The grab zone runs from 3 pixels before the edge to 2 after it: with an edge at 200, x
        // from 197 to 202 hits.
        if(offers && x >= edge - 3 && x <= edge + 2) {
            if(!proportional && j == n - 1)
                return j;
            if(!proportional || j < n - 1) {
                // If the next tab is 3 pixels wide or less, positions at or past the edge are
                // passed on, so that its own divider can still be reached.
                if(next >= 0 && width(next) > 3)
                    return j;
                if(x < edge)
                    return j;
            }
        }
        // The complement is negative, so a hit inside tab 0 returns -1 and cannot be taken for a
        // divider.
        if(x < edge)
            return ~j;
    }
    return HEADER_NO_SPLIT;
}

} // namespace Qor
