// The warm redraw of pages of text beside the same pages drawn by the GTK 2 peer
// (bench/script_page/gtk_script_page.c, a child process, which draws from layouts made once,
// as a window of labels keeps them), with DejaVu Sans and with Nimbus Sans as the text's face:
// four lines of Latin at 13, 20 and 32 pixels, plain and bold; ten scripts alike;
// nineteen scripts at six sizes, plain and bold (228 lines, more fonts than a cache of a
// fixed 128 holds), and without the bold copies. Counters: gtk2_ms, the peer's median redraw;
// vs_gtk2, the mean Qor redraw over it; font_calls, glyph_loads and fonts_measured, what one
// Qor redraw asks of fontconfig and Xft, of FreeType and of the metric back end. Run under
// Xvfb (. tools/xvfb.sh).
#include "ctrl/x11/image/image_draw.h"
#include "draw/draw.h"
#include "draw/font/font_metrics.h"
#include "foundation/charset.h"
#include "tests/support/script_page.h"
#include "tests/x11/font/font_calls.h"

#include "bench/bench_display.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Qor;

struct Page {
    const char* name; // the peer's
    std::vector<const char*> lines;
    std::vector<int> sizes;
    bool bold;
};

const Page LATIN{ "latin",
                  { std::begin(latin_page_lines), std::end(latin_page_lines) },
                  { std::begin(small_page_sizes), std::end(small_page_sizes) },
                  false };
const Page TEN{ "ten",
                { std::begin(ten_script_lines), std::end(ten_script_lines) },
                { std::begin(small_page_sizes), std::end(small_page_sizes) },
                true };
const Page NINETEEN{ "nineteen",
                     { std::begin(script_page_lines), std::end(script_page_lines) },
                     { std::begin(script_page_sizes), std::end(script_page_sizes) },
                     true };
const Page NINETEEN_PLAIN{ "nineteen", NINETEEN.lines, NINETEEN.sizes, false };

// The peer's median redraw in milliseconds; negative when it failed.
double PeerRedrawMs(const Page& p, const char* face)
{
    std::string command =
        std::string(QOR_BENCH_BIN) + "/script_page_gtk " + p.name + " '" + face + "' " + (p.bold ? "1" : "0") + " 40";
    FILE* out = popen(command.c_str(), "r");
    if(!out)
        return -1;
    std::vector<double> times;
    double ms;
    while(std::fscanf(out, "%lf", &ms) == 1)
        times.push_back(ms);
    if(pclose(out) != 0 || times.size() < 3)
        return -1;
    // The first drawing's wall and CPU time come first.
    times.erase(times.begin(), times.begin() + 2);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_PageRedraw(benchmark::State& state, const Page* p, const char* face)
{
    if(!QorBench::OpenBenchDisplay("script_page_bench"))
        return state.SkipWithError("no display");
    int f = FindFontFace(face);
    if(f <= 0)
        return state.SkipWithError("face not installed");
    double gtk2 = PeerRedrawMs(*p, face);
    if(gtk2 < 0)
        return state.SkipWithError("the GTK 2 peer failed");
    std::vector<WString> lines;
    for(const char* line : p->lines)
        lines.push_back(DecodeUtf8(line));
    ImageDraw w(Size(SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT));
    auto page = [&] {
        w.DrawRect(0, 0, SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT, White());
        int y = 0;
        for(int size : p->sizes)
            for(const WString& text : lines) {
                Qor::Font font(f, size);
                w.DrawText(0, y % SCRIPT_PAGE_WRAP, text, font, Black());
                if(p->bold)
                    w.DrawText(SCRIPT_PAGE_BOLD_X, y % SCRIPT_PAGE_WRAP, text, Qor::Font(font).Bold(), Black());
                y += size;
            }
        XSync(display, false);
    };
    // Cold, then twice more: what the page needs is open from then on, whatever it takes.
    page();
    page();
    page();
    int calls = QorTest::GetFontCalls(), loads = QorTest::GetGlyphLoads(), measured = GetFontsMeasured();
    page();
    calls = QorTest::GetFontCalls() - calls;
    loads = QorTest::GetGlyphLoads() - loads;
    measured = GetFontsMeasured() - measured;
    double total = 0;
    for(auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        page();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        total += s;
    }
    double mean_ms = 1000 * total / double(state.iterations());
    state.counters["gtk2_ms"] = gtk2;
    state.counters["vs_gtk2"] = mean_ms / gtk2;
    state.counters["font_calls"] = calls;
    state.counters["glyph_loads"] = loads;
    state.counters["fonts_measured"] = measured;
    state.SetLabel(std::string(face) + ", " + std::to_string(p->lines.size() * p->sizes.size() * (p->bold ? 2 : 1)) +
                   " lines");
}

#define PAGE_BENCHMARKS(name, page)                                                                                    \
    BENCHMARK_CAPTURE(BM_PageRedraw, name##_dejavu, &page, "DejaVu Sans")                                              \
        ->UseManualTime()                                                                                              \
        ->Unit(benchmark::kMillisecond);                                                                               \
    BENCHMARK_CAPTURE(BM_PageRedraw, name##_nimbus, &page, "Nimbus Sans")                                              \
        ->UseManualTime()                                                                                              \
        ->Unit(benchmark::kMillisecond)

PAGE_BENCHMARKS(latin, LATIN);
PAGE_BENCHMARKS(ten_scripts, TEN);
PAGE_BENCHMARKS(nineteen_scripts, NINETEEN);
PAGE_BENCHMARKS(nineteen_scripts_plain, NINETEEN_PLAIN);

} // namespace
