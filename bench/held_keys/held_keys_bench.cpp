// Keys a second handed on through a stopped input method server (ibus over XIM): the server's
// front end is stopped while a typing tool sends 500 or 2,000 letters with no pause (with a click
// into the field every 20, or none), for 3 s; then it goes on. The time is the program's CPU time
// from the first key until the last is in the field: keys_per_s is keys a CPU second. And the wait
// a click into a stopped server's composition makes the key behind it: the design limit is a
// second. Starts its own X server and ibus (the test harness's).

#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/xtest_input.h"
#include "tests/widgets/gui/input_method_field.h"

#include "ctrl/x11/events/x_events.h"

#include <benchmark/benchmark.h>

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <ctime>
#include <csignal>
#include <memory>
#include <string>

using namespace Qor;
using namespace QorTest;

namespace {

// How long the server is stopped from the first key on, as the burst tests stop it.
constexpr int STOP_MS = 3000;

double ProcessCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The server and the field, made once for the process.
struct Setup {
    std::unique_ptr<IbusRun> ibus;
    std::unique_ptr<InputMethodField<FieldWindow>> field;
    bool ok = false;

    Setup()
    {
        if(!RequirePrivateDisplay())
            return;
        ibus = std::make_unique<IbusRun>(IbusRun::IBUS, IbusRun::ENGINE_US);
        if(!ibus->IsRunning())
            return;
        ibus->UseInThisProcess();
        field = std::make_unique<InputMethodField<FieldWindow>>();
        ok = field->Ready();
    }
};

Setup& GetSetup()
{
    static Setup s;
    return s;
}

void SendScript(::Display* d, int keys, int click_every, Point at)
{
    XTestFakeMotionEvent(d, -1, at.x, at.y, 0);
    for(int i = 0; i < keys; i++) {
        if(click_every && i % click_every == 0) {
            XTestFakeButtonEvent(d, 1, true, 0);
            XTestFakeButtonEvent(d, 1, false, 0);
        }
        char s[2] = { char('a' + i % 26), 0 };
        KeyCode code = XKeysymToKeycode(d, XStringToKeysym(s));
        XTestFakeKeyEvent(d, code, true, 0);
        XTestFakeKeyEvent(d, code, false, 0);
        if(i % 50 == 49)
            XFlush(d);
    }
    XSync(d, false);
}

// state.range(0): a click before every n-th key (0: none); state.range(1): the keys.
void BM_KeysThroughAStoppedServer(benchmark::State& state)
{
    Setup& s = GetSetup();
    if(!s.ok) {
        state.SkipWithError("no private X server with ibus");
        return;
    }
    ::Display* tool = XOpenDisplay(DisplayString(display));
    Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(display, s.field->window.GetWindow(), root, 20, 20, &x, &y, &child);
    double total_s = 0;
    int keys = int(state.range(1));
    for(auto _ : state) {
        s.field->form.field.typed.clear();
        s.field->form.field.SetText(WString());
        double cpu_before = ProcessCpuSeconds();
        s.ibus->SignalFrontEnd(SIGSTOP);
        uint32 stopped_at = MonotonicMs();
        SendScript(tool, keys, int(state.range(0)), Point(x, y));
        // The program reads what comes, drops the server as stuck and hands the keys on itself.
        PumpUntil([&] { return int(MonotonicMs() - stopped_at) >= STOP_MS; }, STOP_MS + 1000);
        s.ibus->SignalFrontEnd(SIGCONT);
        bool whole = PumpUntil([&] { return int(s.field->form.field.typed.size()) == keys; }, 300000);
        double cpu = ProcessCpuSeconds() - cpu_before;
        state.SetIterationTime(cpu);
        total_s += cpu;
        if(!whole) {
            state.SkipWithError("the keys did not all come");
            break;
        }
    }
    if(total_s > 0)
        state.counters["keys_per_s"] = double(keys) * double(state.iterations()) / total_s;
    XCloseDisplay(tool);
}
BENCHMARK(BM_KeysThroughAStoppedServer)
    ->Args({ 0, 500 })
    ->Args({ 20, 500 })
    ->Args({ 0, 2000 })
    ->Args({ 20, 2000 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A click into what the stopped server composes, then a key: the wall time from the click until
// the key is in the field (the program's design limit: under a second, the call's own limit and the
// event's work together). Each round types 안 with 녕 composing, stops the front end, clicks, types x;
// from the second round on the server was dropped and taken up again before.
void BM_AClickIntoAStoppedServersComposition(benchmark::State& state)
{
    Setup& s = GetSetup();
    if(!s.ok || !s.ibus->SelectEngine(IbusRun::ENGINE_HANGUL)) {
        state.SkipWithError("no private X server with ibus and its Hangul engine");
        return;
    }
    Window w = s.field->window.GetWindow();
    int first_ms = -1, most_ms = 0, total_ms = 0;
    for(auto _ : state) {
        s.field->form.field.SetText(WString());
        PumpUntil([&] { return UsesInputMethodServer(); }, 15000);
        TypeText("dkssud");
        if(!PumpUntil([&] { return s.field->Text() == "\xEC\x95\x88"; }, 5000)) {
            state.SkipWithError("the field did not read its first syllable");
            break;
        }
        s.ibus->SignalFrontEnd(SIGSTOP);
        PumpFor(100);
        uint32 start = MonotonicMs();
        Click(w, Point(100, 20));
        TypeText("x");
        bool came = PumpUntil([&] { return s.field->Text().ends_with("x"); }, 10000);
        int ms = int(MonotonicMs() - start);
        s.ibus->SignalFrontEnd(SIGCONT);
        state.SetIterationTime(ms / 1000.0);
        first_ms = first_ms < 0 ? ms : first_ms;
        most_ms = std::max(most_ms, ms);
        total_ms += ms;
        PumpFor(300);
        if(!came) {
            state.SkipWithError("the key behind the click did not come");
            break;
        }
    }
    if(state.iterations()) {
        state.counters["first_ms"] = first_ms; // the server stopped for the first time
        state.counters["most_ms"] = most_ms;
        state.counters["mean_ms"] = double(total_ms) / double(state.iterations());
    }
    s.ibus->SelectEngine(IbusRun::ENGINE_US);
}
BENCHMARK(BM_AClickIntoAStoppedServersComposition)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
