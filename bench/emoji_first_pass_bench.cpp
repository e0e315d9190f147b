// The first drawing of a page of colour emoji (eight lines at six sizes, plain and bold, in
// DejaVu Sans, the emoji from the colour face), beside the GTK 2 peer's first drawing of the
// same page (bench/script_page/gtk_script_page.c). Each pass runs in a child process forked
// before anything opens a font, so that every cache starts empty. Reported per pass: wall
// time (the benchmark's time), cpu_ms, the child's CPU time; gtk2_ms and gtk2_cpu_ms, the
// peer's median first drawing; vs_gtk2_cpu, the ratio of the CPU times. Run under Xvfb
// (. tools/xvfb.sh).
#include "ctrl/x11/image/image_draw.h"
#include "draw/draw.h"
#include "foundation/charset.h"
#include "tests/support/script_page.h"

#include "bench/bench_display.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace Qor;

double NowMs(clockid_t clock)
{
    timespec ts;
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The child's pass: false when it could not draw.
bool FirstPass(double& wall, double& cpu)
{
    // The program's start (the display, fontconfig's set-up, the list of faces) is not drawing.
    if(!QorBench::OpenBenchDisplay("emoji_first_pass_bench"))
        return false;
    int f = FindFontFace("DejaVu Sans");
    if(f <= 0)
        return false;
    double start = NowMs(CLOCK_MONOTONIC), start_cpu = NowMs(CLOCK_PROCESS_CPUTIME_ID);
    ImageDraw w(Size(SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT));
    w.DrawRect(0, 0, SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT, White());
    int y = 0;
    for(int size : script_page_sizes)
        for(const char* line : emoji_page_lines) {
            WString text = DecodeUtf8(line);
            Qor::Font font(f, size);
            w.DrawText(0, y % SCRIPT_PAGE_WRAP, text, font, Black());
            w.DrawText(SCRIPT_PAGE_BOLD_X, y % SCRIPT_PAGE_WRAP, text, Qor::Font(font).Bold(), Black());
            y += size;
        }
    XSync(display, false);
    wall = NowMs(CLOCK_MONOTONIC) - start;
    cpu = NowMs(CLOCK_PROCESS_CPUTIME_ID) - start_cpu;
    return true;
}

// A pass in a child forked now; false when it failed.
bool ForkedFirstPass(double& wall, double& cpu)
{
    int pipe_ends[2];
    if(pipe(pipe_ends) != 0)
        return false;
    pid_t child = fork();
    if(child == 0) {
        close(pipe_ends[0]);
        double times[2];
        bool ok = FirstPass(times[0], times[1]);
        _exit(ok && write(pipe_ends[1], times, sizeof(times)) == sizeof(times) ? 0 : 1);
    }
    close(pipe_ends[1]);
    double times[2];
    bool ok = child > 0 && read(pipe_ends[0], times, sizeof(times)) == sizeof(times);
    close(pipe_ends[0]);
    int status = 0;
    ok = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    wall = ok ? times[0] : 0;
    cpu = ok ? times[1] : 0;
    return ok;
}

// The peer's median first drawing, wall and CPU; false when it failed.
bool PeerFirstPass(double& wall, double& cpu)
{
    std::vector<double> walls, cpus;
    for(int i = 0; i < 5; i++) {
        std::string command = std::string(QOR_BENCH_BIN) + "/script_page_gtk emoji 'DejaVu Sans' 1 0";
        FILE* out = popen(command.c_str(), "r");
        double w = 0, c = 0;
        bool read = out && std::fscanf(out, "%lf %lf", &w, &c) == 2;
        if(!out || pclose(out) != 0 || !read)
            return false;
        walls.push_back(w);
        cpus.push_back(c);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    wall = walls[walls.size() / 2];
    cpu = cpus[cpus.size() / 2];
    return true;
}

void BM_EmojiFirstPass(benchmark::State& state)
{
    double gtk2_wall, gtk2_cpu;
    if(!PeerFirstPass(gtk2_wall, gtk2_cpu))
        return state.SkipWithError("the GTK 2 peer failed (no display?)");
    double cpu_total = 0;
    for(auto _ : state) {
        double wall, cpu;
        if(!ForkedFirstPass(wall, cpu))
            return state.SkipWithError("the pass failed (no display, or no DejaVu Sans)");
        state.SetIterationTime(wall / 1000);
        cpu_total += cpu;
    }
    double cpu_ms = cpu_total / double(state.iterations());
    state.counters["cpu_ms"] = cpu_ms;
    state.counters["gtk2_ms"] = gtk2_wall;
    state.counters["gtk2_cpu_ms"] = gtk2_cpu;
    state.counters["vs_gtk2_cpu"] = cpu_ms / gtk2_cpu;
}
BENCHMARK(BM_EmojiFirstPass)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
