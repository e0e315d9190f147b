// The window core on a live X server (run under Xvfb, e.g. after `. tools/xvfb.sh`):
// - the idle cost of the event loop: wake-ups and CPU seconds per second with one open
//   window and nothing to do, beside a plain Xlib loop blocking on the connection;
// - a full repaint of an 800x600 window of 200 children (each a filled rectangle with a
//   text), beside plain Xlib doing the same XFillRectangle and XftDrawString calls;
// - a warm redraw of a page of ten scripts at three sizes, in a TrueType and in a CFF face,
//   most of its characters drawn from replacement faces.
#include "ctrl/x11/display/x11_display.h"

#include "ctrl/loop/event_loop.h"
#include "ctrl/registrations.h"
#include "ctrl/timer/timer.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/x11/image/image_draw.h"
#include "ctrl/x11/loop/x_event_loop.h"
#include "ctrl/x11/registrations.h"
#include "draw/draw.h"
#include "foundation/charset.h"
#include "foundation/callback_action.h"
#include "foundation/process.h"

#include "bench/bench_display.h"

#include <benchmark/benchmark.h>

#include <X11/Xft/Xft.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/select.h>
#include <time.h>

namespace {

using namespace Qor;

bool OpenDisplayOnce() { return QorBench::OpenBenchDisplay("window_core_bench"); }

// Processor time used by the whole process, all threads together; time spent blocked adds nothing,
// which is what makes it a measure of idle cost.
double CpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

class Cell : public Ctrl {
public:
    Cell(Color c, int n) : color(c), n(n) {}
    void Paint(Draw& w) override
    {
        Size sz = GetViewSize();
        w.DrawRect(0, 0, sz.cx, sz.cy, color);
        // Large enough for the 200 cells: the longest text, "Item 199", takes 9 bytes with its
        // zero.
        char text[16];
        std::snprintf(text, sizeof(text), "Item %d", n);
        w.DrawText(2, 2, text, Qor::Font(), Color(0, 0, 0));
    }
    Color color;
    int n;
};

class Plain : public Ctrl {
public:
    void Paint(Draw& w) override { w.DrawRect(0, 0, GetSize().cx, GetSize().cy, Color(255, 255, 255)); }
};

// The steps keep the channels at or below 210, 210 and 200. Cell 23 gets 60 + 2 * 25 = 110, 90 + 3
// * 30 = 180 and 120 + 2 * 40 = 200.
Color CellColor(int i) { return Color(60 + i % 7 * 25, 90 + i % 5 * 30, 120 + i % 3 * 40); }
// Twenty columns by ten rows of 40x60 cells, which tile 800x600 exactly for i from 0 to 199. Cell
// 23 is column 3, row 1: left 120, top 60, right 160, bottom 120.
Rect CellRect(int i) { return Rect(i % 20 * 40, i / 20 * 60, i % 20 * 40 + 40, i / 20 * 60 + 60); }

// Opens c at r and paints it once.
bool Open(Ctrl& c, const Rect& r)
{
    c.SetRect(r);
    CreateWindowCall(c, nullptr, false, false);
    c.ShowWindowCall(true);
    uint32 start = MonotonicMs();
    // The unsigned difference stays right even if the millisecond counter wraps during the wait.
    // After five seconds the window is given up.
    while(MonotonicMs() - start < 5000) {
        ProcessPendingEvents();
        WindowMapEntry* e = GetWindowMapEntry(c);
        // An exposed window with nothing left invalid has had its first paint, so that paint stays
        // out of the timings.
        if(e && e->exposed && e->invalid.IsEmpty())
            return true;
        SleepMs(2);
    }
    return false;
}

// The timer's callback takes no argument, so the window whose loop it ends is passed here; it must
// be set before the timer is scheduled.
Ctrl* idle_window = nullptr;
void EndIdle() { idle_window->EndLoop(); }

void BM_IdleLoop_Qor(benchmark::State& state)
{
    if(!OpenDisplayOnce())
        return state.SkipWithError("no display");
    Plain w;
    if(!Open(w, Rect(0, 0, 200, 100)))
        return state.SkipWithError("window not shown");
    idle_window = &w;
    double cpu = 0, seconds = 0;
    int64 turns = 0, wakeups = 0;
    for(auto _ : state) {
        // The statistics are read before and after each run and only the difference is added, so
        // earlier event handling does not count.
        EventLoopStats before = GetEventLoopStats();
        double c0 = CpuSeconds();
        uint32 t0 = MonotonicMs();
        w.ScheduleTimer(1000, MakeCallback(&EndIdle));
        EventLoopCall(&w);
        seconds += (MonotonicMs() - t0) / 1000.0;
        cpu += CpuSeconds() - c0;
        turns += GetEventLoopStats().turns - before.turns;
        wakeups += GetEventLoopStats().wakeups - before.wakeups;
    }
    // Divided by the time measured, not by the nominal second per iteration, as the loop may end a
    // little late.
    state.counters["cpu_s_per_s"] = cpu / seconds;
    // Taken from turns, while event_wakeups_per_s is taken from wakeups. The Xlib bench counts a
    // wake-up only when select reports input, not when it times out.
    state.counters["wakeups_per_s"] = double(turns) / seconds;
    state.counters["event_wakeups_per_s"] = double(wakeups) / seconds;
}
// The count is fixed because an iteration lasts a second and uses hardly any processor time; left
// to choose by that time, the library would go on repeating.
BENCHMARK(BM_IdleLoop_Qor)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdleLoop_Xlib(benchmark::State& state)
{
    if(!OpenDisplayOnce())
        return state.SkipWithError("no display");
    ::Display* d = XOpenDisplay(nullptr);
    // Created on a connection of its own, so events for windows on the shared display do not wake
    // this loop.
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0xffffff);
    XSelectInput(d, w, ExposureMask | KeyPressMask | ButtonPressMask | PointerMotionMask | StructureNotifyMask);
    XMapWindow(d, w);
    XSync(d, false);
    double cpu = 0, seconds = 0;
    int64 wakeups = 0;
    for(auto _ : state) {
        double c0 = CpuSeconds();
        uint32 t0 = MonotonicMs();
        // Block on the connection until something arrives, as a plain client does.
        for(;;) {
            // Events Xlib has already read into its queue no longer make the socket readable, so
            // the queue must be emptied before select. XPending also flushes requests still
            // waiting to be sent.
            while(XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
            }
            // Computed again after each wake-up so that events do not stretch the second. With 250
            // ms left, the timeout below is 0 s and 250000 us.
            int left = 1000 - int(MonotonicMs() - t0);
            if(left <= 0)
                break;
            // select overwrites the set, so it is rebuilt for each call.
            fd_set set;
            FD_ZERO(&set);
            FD_SET(ConnectionNumber(d), &set);
            timeval tv{ left / 1000, left % 1000 * 1000 };
            if(select(ConnectionNumber(d) + 1, &set, nullptr, nullptr, &tv) > 0)
                wakeups++;
        }
        seconds += (MonotonicMs() - t0) / 1000.0;
        cpu += CpuSeconds() - c0;
    }
    state.counters["cpu_s_per_s"] = cpu / seconds;
    state.counters["wakeups_per_s"] = double(wakeups) / seconds;
    XDestroyWindow(d, w);
    XCloseDisplay(d);
}
BENCHMARK(BM_IdleLoop_Xlib)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Repaint800x600_Qor(benchmark::State& state)
{
    if(!OpenDisplayOnce())
        return state.SkipWithError("no display");
    Plain top;
    std::vector<std::unique_ptr<Cell>> cells;
    for(int i = 0; i < 200; i++) {
        cells.push_back(std::make_unique<Cell>(CellColor(i), i));
        cells.back()->SetRect(CellRect(i));
        top.AppendChild(*cells.back());
    }
    top.SetPaintMode(int(state.range(0)));
    if(!Open(top, Rect(0, 0, 800, 600)))
        return state.SkipWithError("window not shown");
    for(auto _ : state) {
        top.Refresh();
        top.UpdateWindowCall();
        // Waits until the server has handled the requests, so its drawing is timed as well and
        // does not pile up into later iterations.
        XSync(display, false);
    }
    state.SetLabel(state.range(0) == PAINT_BACKBUFFER ? "one back buffer" : "opaque children direct");
    // Detaches the children while both they and their parent still exist; the vector destroys the
    // cells before top goes.
    for(auto& c : cells)
        top.RemoveChild(*c);
}
BENCHMARK(BM_Repaint800x600_Qor)
    ->Arg(PAINT_TRANSPARENT_BACKBUFFER)
    ->Arg(PAINT_BACKBUFFER)
    ->Unit(benchmark::kMicrosecond);

void BM_Repaint800x600_Xlib(benchmark::State& state)
{
    if(!OpenDisplayOnce())
        return state.SkipWithError("no display");
    Window w = XCreateSimpleWindow(display, root, 0, 0, 800, 600, 0, 0, 0xffffff);
    // Selected before mapping, or the Expose event awaited below could be missed. Drawing has to
    // wait for that event, since output to a window not yet visible is lost.
    XSelectInput(display, w, ExposureMask);
    XMapWindow(display, w);
    XEvent e;
    XWindowEvent(display, w, ExposureMask, &e);
    GC gc = XCreateGC(display, w, 0, nullptr);
    XftDraw* xd = XftDrawCreate(display, w, visual, colormap);
    XftFont* font = XftFontOpenName(display, screen_number, "sans-serif-9");
    XftColor ink;
    // Channels are 16 bits wide; the last one is alpha, here fully opaque.
    XRenderColor black = { 0, 0, 0, 0xffff };
    XftColorAllocValue(display, visual, colormap, &black, &ink);
    for(auto _ : state) {
        // The white fill stands for the one Plain paints beneath the cells.
        XSetForeground(display, gc, 0xffffff);
        XFillRectangle(display, w, gc, 0, 0, 800, 600);
        for(int i = 0; i < 200; i++) {
            Rect r = CellRect(i);
            XSetForeground(display, gc, ColorToPixel(CellColor(i)));
            XFillRectangle(display, w, gc, r.left, r.top, unsigned(r.Width()), unsigned(r.Height()));
            char text[16];
            int n = std::snprintf(text, sizeof(text), "Item %d", i);
            XftDrawString8(xd, &ink, font, r.left + 2, r.top + 2 + font->ascent, (const FcChar8*)text, n);
        }
        XSync(display, false);
    }
    // The colour, font, draw object and GC are released before the window they were made for; the
    // display is shared and stays open.
    XftColorFree(display, visual, colormap, &ink);
    XftFontClose(display, font);
    XftDrawDestroy(xd);
    XFreeGC(display, gc);
    XDestroyWindow(display, w);
}
BENCHMARK(BM_Repaint800x600_Xlib)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Each line in the page's face, plain and bold, at 13, 20 and 32 pixels.
void BM_MixedScriptPageRedraw(benchmark::State& state, const char* face)
{
    if(!OpenDisplayOnce())
        return state.SkipWithError("no display");
    int f = FindFontFace(face);
    if(f <= 0)
        return state.SkipWithError("face not installed");
    const char* lines[] = { "Latin Äpfel façade", "Ελληνικά γράμματα", "Русский язык", "עברית",    "العربية",
                            "हिन्दी भाषा",         "தமிழ் மொழி",         "ภาษาไทย ปู่ ที่",  "中文字体", "日本語のかな" };
    // Decoded once beforehand, so the page times drawing and not UTF-8 decoding.
    std::vector<WString> texts;
    for(const char* line : lines)
        texts.push_back(DecodeUtf8(line));
    ImageDraw w(Size(800, 600));
    auto page = [&] {
        int y = 0;
        // Ten lines at three sizes advance y by 10 * (13 + 20 + 32) = 650, more than the image
        // holds. The remainder by 560 brings the last two lines back to 26 and 58, and keeps a
        // 32-pixel line starting near the bottom inside 600.
        for(int size : { 13, 20, 32 })
            for(const WString& text : texts) {
                // Qualified because Xlib declares a Font type too.
                Qor::Font font(f, size);
                w.DrawText(0, y % 560, text, font, Color(0, 0, 0));
                w.DrawText(400, y % 560, text, Qor::Font(font).Bold(), Color(0, 0, 0));
                y += size;
            }
        XSync(display, false);
    };
    // An untimed first page, so that the loop measures redraws after the first use of each face
    // and glyph.
    page();
    for(auto _ : state)
        page();
    state.SetLabel(face);
}
BENCHMARK_CAPTURE(BM_MixedScriptPageRedraw, dejavu, "DejaVu Sans")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MixedScriptPageRedraw, nimbus_cff, "Nimbus Sans")->Unit(benchmark::kMicrosecond);

} // namespace
