// The warm redraw of a page of nineteen scripts at six sizes in the text's face, plain and
// bold (228 lines, more fonts than a cache of a fixed 128 holds), beside the same page without
// the bold copies (114 lines, fewer), with DejaVu Sans and with Nimbus Sans. Beside each, the
// GTK 2 peer (bench/script_page/gtk_script_page.c, a child process) draws the same page from
// layouts made once, as a window of labels keeps them. Counters: gtk2_ms, the peer's median
// redraw; vs_gtk2, the mean Qor redraw over it; font_calls, the fontconfig and Xft calls of one
// Qor redraw. Run under Xvfb (. tools/xvfb.sh).
#include "ctrl/x11/image/image_draw.h"
#include "draw/draw.h"
#include "foundation/charset.h"
#include "tests/support/script_page.h"
#include "tests/x11/font/font_calls.h"

#include "bench/bench_display.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace Qor;

// The peer's median redraw in milliseconds; negative when it failed.
double PeerRedrawMs(const char* face, bool bold)
{
    std::string command = std::string(QOR_BENCH_BIN) + "/script_page_gtk '" + face + "' " + (bold ? "1" : "0") + " 40";
    FILE* out = popen(command.c_str(), "r");
    if(!out)
        return -1;
    std::vector<double> times;
    double ms;
    while(std::fscanf(out, "%lf", &ms) == 1)
        times.push_back(ms);
    if(pclose(out) != 0 || times.empty())
        return -1;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_ScriptPageRedraw(benchmark::State& state, const char* face)
{
    if(!QorBench::OpenBenchDisplay("script_page_bench"))
        return state.SkipWithError("no display");
    int f = FindFontFace(face);
    if(f <= 0)
        return state.SkipWithError("face not installed");
    bool bold = state.range(0);
    double gtk2 = PeerRedrawMs(face, bold);
    if(gtk2 < 0)
        return state.SkipWithError("the GTK 2 peer failed");
    std::vector<WString> lines;
    for(const char* line : script_page_lines)
        lines.push_back(DecodeUtf8(line));
    ImageDraw w(Size(SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT));
    auto page = [&] {
        w.DrawRect(0, 0, SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT, White());
        int y = 0;
        for(int size : script_page_sizes)
            for(const WString& text : lines) {
                Qor::Font font(f, size);
                w.DrawText(0, y % SCRIPT_PAGE_WRAP, text, font, Black());
                if(bold)
                    w.DrawText(SCRIPT_PAGE_BOLD_X, y % SCRIPT_PAGE_WRAP, text, Qor::Font(font).Bold(), Black());
                y += size;
            }
        XSync(display, false);
    };
    // Cold, then twice more: what the page needs is open from then on, whatever it takes.
    page();
    page();
    page();
    int calls = QorTest::GetFontCalls();
    page();
    calls = QorTest::GetFontCalls() - calls;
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
    state.SetLabel(std::string(face) + (bold ? ", 228 lines" : ", 114 lines (no bold)"));
}
BENCHMARK_CAPTURE(BM_ScriptPageRedraw, dejavu, "DejaVu Sans")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScriptPageRedraw, nimbus_cff, "Nimbus Sans")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
