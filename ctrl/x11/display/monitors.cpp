// The monitors of the screen and the work area of each: RandR's monitors, else Xinerama's
// heads, else the whole screen.
#include "ctrl/x11/display/x11_display_internal.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>

namespace Qor {

namespace {

// Monitors come and go (a projector plugged in, `xrandr --setmonitor`) without telling the
// windows, so they are asked for at each placement: one round trip at a human pace.
bool HasRandrMonitors(::Display* d)
{
    int event_base, error_base, major = 0, minor = 0;
    if(!XRRQueryExtension(d, &event_base, &error_base) || !XRRQueryVersion(d, &major, &minor))
        return false;
    return major > 1 || (major == 1 && minor >= 5);
}

void AddClipped(Vector<Rect>& out, Rect r, const Rect& screen_rect)
{
    r = r & screen_rect;
    if(!r.IsEmpty() && std::find(out.begin(), out.end(), r) == out.end())
        out.Add(r);
}

void ReadRandrMonitors(Vector<Rect>& out, const Rect& screen_rect)
{
    int n = 0;
    XRRMonitorInfo* m = XRRGetMonitors(display, root, true, &n);
    if(!m)
        return;
    // The primary monitor first: a window with nothing else to go by opens there.
    for(int pass = 0; pass < 2; pass++)
        for(int i = 0; i < n; i++)
            if(bool(m[i].primary) == (pass == 0))
                AddClipped(out, Rect(m[i].x, m[i].y, m[i].x + m[i].width, m[i].y + m[i].height), screen_rect);
    XRRFreeMonitors(m);
}

void ReadXineramaHeads(Vector<Rect>& out, const Rect& screen_rect)
{
    int event_base, error_base;
    if(!XineramaQueryExtension(display, &event_base, &error_base) || !XineramaIsActive(display))
        return;
    int n = 0;
    XineramaScreenInfo* heads = XineramaQueryScreens(display, &n);
    if(!heads)
        return;
    for(int i = 0; i < n; i++)
        AddClipped(
            out,
            Rect(heads[i].x_org, heads[i].y_org, heads[i].x_org + heads[i].width, heads[i].y_org + heads[i].height),
            screen_rect);
    XFree(heads);
}

int64 OverlapArea(const Rect& a, const Rect& b)
{
    Rect i = a & b;
    return i.IsEmpty() ? 0 : int64(i.Width()) * i.Height();
}

// Squared distance from p to the nearest point of r; 0 inside.
int64 DistanceSquared(const Rect& r, Point p)
{
    int64 dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
    int64 dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

} // namespace

Vector<Rect> GetMonitorRects()
{
    Vector<Rect> out;
    Rect screen_rect = GetScreenRect();
    if(display) {
        if(HasRandrMonitors(display))
            ReadRandrMonitors(out, screen_rect);
        if(out.IsEmpty())
            ReadXineramaHeads(out, screen_rect);
    }
    if(out.IsEmpty())
        out.Add(screen_rect);
    return out;
}

int FindMonitor(const Vector<Rect>& monitors, const Rect& r)
{
    int best = -1;
    int64 best_area = 0;
    for(int i = 0; i < monitors.GetCount(); i++) {
        int64 a = OverlapArea(monitors[i], r);
        if(a > best_area) {
            best = i;
            best_area = a;
        }
    }
    if(best >= 0 || monitors.IsEmpty())
        return best;
    // Wholly off every monitor (in a strip no monitor shows, or off the screen): the nearest.
    Point centre(r.left + (r.Width() >> 1), r.top + (r.Height() >> 1));
    best = 0;
    for(int i = 1; i < monitors.GetCount(); i++)
        if(DistanceSquared(monitors[i], centre) < DistanceSquared(monitors[best], centre))
            best = i;
    return best;
}

Rect MonitorWorkArea(const Rect& monitor, const Rect& desktop_area)
{
    Rect r = monitor & desktop_area;
    return r.IsEmpty() ? monitor : r;
}

Rect GetMonitorFor(const Rect& r)
{
    Vector<Rect> monitors = GetMonitorRects();
    return monitors[FindMonitor(monitors, r)];
}

Rect GetWorkAreaFor(const Rect& r) { return MonitorWorkArea(GetMonitorFor(r), GetWorkArea()); }

Rect GetWorkAreaAt(Point p) { return GetWorkAreaFor(Rect(p.x, p.y, p.x + 1, p.y + 1)); }

Point QueryPointerOnScreen()
{
    Window root_return, child;
    int x = 0, y = 0, wx, wy;
    unsigned mask;
    if(!display || !XQueryPointer(display, root, &root_return, &child, &x, &y, &wx, &wy, &mask))
        return Point(screen_size.cx >> 1, screen_size.cy >> 1);
    return Point(x, y);
}

} // namespace Qor
