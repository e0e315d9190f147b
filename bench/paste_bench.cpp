// Pastes from another program on a real X server, beside a GTK 2 program pasting the same:
// a burst of 38 Ctrl+V from an owner that answers at once, typed by XTest into an edit field
// and timed to the key typed after them; and 1 MiB offered by INCR in 4 KiB chunks, read
// whole; and one Ctrl+V from an owner that is stopped (SIGSTOP), timed to the key typed after
// it, which waits at most half a second of the owner's silence. The owner is
// tests/x11/clip/selection_peer.py; the GTK 2 side is bench/paste/gtk_paste.
// Needs an X server (run under tools/xvfb.sh) with nothing else owning the clipboard.
#include "ctrl/clip/clipboard.h"
#include "ctrl/clip/transfer_session.h"
#include "ctrl/x11/x11.h"
#include "foundation/charset.h"
#include "foundation/process.h"
#include "widgets/edit/edit_field.h"

#include <benchmark/benchmark.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qor;

namespace {

constexpr int PASTES = 38;

// A child process whose standard output is read line by line.
class Child {
public:
    explicit Child(std::vector<std::string> argv)
    {
        int fd[2];
        if(pipe(fd) != 0)
            return;
        pid = fork();
        if(pid == 0) {
            dup2(fd[1], 1);
            close(fd[0]);
            close(fd[1]);
            std::vector<char*> args;
            for(std::string& a : argv)
                args.push_back(a.data());
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(fd[1]);
        out = fd[0];
    }
    ~Child()
    {
        if(pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if(out >= 0)
            close(out);
    }
    void Signal(int signal)
    {
        if(pid > 0)
            kill(pid, signal);
    }
    // The next line it writes, pumping the program's events meanwhile when pump is set; empty
    // at the limit or at its end.
    std::string Line(int limit_ms, bool pump)
    {
        uint32 start = MonotonicMs();
        for(;;) {
            size_t nl = buffer.find('\n');
            if(nl != std::string::npos) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return line;
            }
            int left = limit_ms - int(MonotonicMs() - start);
            if(left <= 0 || out < 0)
                return std::string();
            pollfd p = { out, POLLIN, 0 };
            if(poll(&p, 1, pump ? 5 : left) > 0) {
                char b[256];
                ssize_t n = read(out, b, sizeof(b));
                if(n <= 0)
                    return std::string();
                buffer.append(b, size_t(n));
            }
            if(pump)
                ProcessPendingEvents();
        }
    }

private:
    pid_t pid = -1;
    int out = -1;
    std::string buffer;
};

Child StartOwner(const char* mode)
{
    Child owner({ "/usr/bin/python3", QOR_SOURCE_DIR "/tests/x11/clip/selection_peer.py", mode });
    return owner;
}

bool OpenDisplay()
{
    if(!display) {
        const char* name = std::getenv("DISPLAY");
        if(!name || !*name)
            return false;
        SetupDisplay();
    }
    return display != nullptr;
}

struct Form : Ctrl {
    EditField field;
    Form()
    {
        AppendChild(field);
        field.SetRect(10, 10, 380, 24);
        field.SetEditable();
        field.SetWantsFocus();
    }
};

template <class Done>
bool PumpUntil(Done done, int limit_ms)
{
    uint32 start = MonotonicMs();
    while(!done() && int(MonotonicMs() - start) < limit_ms) {
        WaitForEvents(5);
        ProcessPendingEvents();
    }
    return done();
}

// Ctrl+V pastes times, then x.
void SendPastesAndKey(int pastes)
{
    ::Display* d = display;
    KeyCode ctrl = XKeysymToKeycode(d, XK_Control_L), v = XKeysymToKeycode(d, XK_v), x = XKeysymToKeycode(d, XK_x);
    XTestFakeKeyEvent(d, ctrl, true, 0);
    for(int i = 0; i < pastes; i++) {
        XTestFakeKeyEvent(d, v, true, 0);
        XTestFakeKeyEvent(d, v, false, 0);
    }
    XTestFakeKeyEvent(d, ctrl, false, 0);
    XTestFakeKeyEvent(d, x, true, 0);
    XTestFakeKeyEvent(d, x, false, 0);
    XFlush(d);
}

// Shows f with the keyboard in its field.
void OpenForm(Form& f)
{
    f.SetRect(Rect(Point(10, 10), Size(400, 44)));
    CreateWindowCall(f, nullptr, false, false);
    f.ShowWindowCall(true);
    PumpUntil([&] { return GetWindowMapEntry(f) && GetWindowMapEntry(f)->exposed; }, 5000);
    XSetInputFocus(display, GetHostWindow(f), RevertToParent, 0L);
    XSync(display, false);
    PumpUntil([&] { return f.field.SetFocus() && f.field.HasFocus(); }, 5000);
}

// Times a GTK 2 entry from pastes Ctrl+V and x to the x taken, for each round of state; the
// entry's last line ("done N"), or "" after an error said to state. owner, when given, starts
// each round's own owner; pump: this program serves its display meanwhile.
std::string TimeGtkEntry(benchmark::State& state, int pastes, bool pump, std::unique_ptr<Child> (*owner)() = nullptr)
{
    std::string done;
    for(auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Child> own = owner ? owner() : nullptr;
        Child gtk({ QOR_BENCH_BIN "/gtk_paste", "entry", std::to_string(pastes) });
        bool ready = (!owner || own) && gtk.Line(20000, pump) == "ready";
        usleep(100000); // the focus taken
        state.ResumeTiming();
        if(!ready) {
            state.SkipWithError("the owner or the GTK 2 program did not start");
            return "";
        }
        auto start = std::chrono::steady_clock::now();
        SendPastesAndKey(pastes ? pastes : 1);
        done = gtk.Line(60000, pump);
        auto end = std::chrono::steady_clock::now();
        if(done.rfind("done ", 0) != 0) {
            state.SkipWithError("the GTK 2 entry did not take the key after the pastes within 60 s");
            return "";
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    return done;
}

int CountSlow(const std::string& t)
{
    int n = 0;
    for(size_t at = t.find("slow"); at != std::string::npos; at = t.find("slow", at + 4))
        n++;
    return n;
}

void BurstOfPastesQor(benchmark::State& state)
{
    if(!OpenDisplay()) {
        state.SkipWithError("needs an X display: run under tools/xvfb.sh");
        return;
    }
    Child owner = StartOwner("prompt");
    if(owner.Line(10000, false) != "ready") {
        state.SkipWithError("the owner did not start");
        return;
    }
    Form f;
    OpenForm(f);
    int pasted = 0;
    for(auto _ : state) {
        f.field.ClearText();
        auto start = std::chrono::steady_clock::now();
        SendPastesAndKey(PASTES);
        auto text = [&] { return std::string(EncodeUtf8(f.field.GetText()).Begin()); };
        if(!PumpUntil([&] { return !text().empty() && text().back() == 'x'; }, 60000)) {
            state.SkipWithError("the key after the pastes did not come within 60 s");
            break;
        }
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        pasted = CountSlow(text());
    }
    state.counters["pasted"] = pasted;
    f.DestroyWindowCall();
}

void BurstOfPastesGtk(benchmark::State& state)
{
    if(!OpenDisplay()) {
        state.SkipWithError("needs an X display: run under tools/xvfb.sh");
        return;
    }
    Child owner = StartOwner("prompt");
    if(owner.Line(10000, false) != "ready") {
        state.SkipWithError("the owner did not start");
        return;
    }
    std::string done = TimeGtkEntry(state, PASTES, true);
    if(!done.empty())
        state.counters["pasted"] = std::atoi(done.c_str() + 5);
}

void LargePasteQor(benchmark::State& state)
{
    if(!OpenDisplay()) {
        state.SkipWithError("needs an X display: run under tools/xvfb.sh");
        return;
    }
    Child owner = StartOwner("incr:1048576:4096");
    if(owner.Line(10000, false) != "ready") {
        state.SkipWithError("the owner did not start");
        return;
    }
    int length = 0;
    for(auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        TransferSession paste;
        length = ReadClipboardText().GetLength();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["characters"] = length;
}

void LargePasteGtk(benchmark::State& state)
{
    Child owner = StartOwner("incr:1048576:4096");
    if(owner.Line(10000, false) != "ready") {
        state.SkipWithError("the owner did not start");
        return;
    }
    int bytes = 0;
    for(auto _ : state) {
        Child gtk({ QOR_BENCH_BIN "/gtk_paste", "wait" });
        std::string line = gtk.Line(60000, false);
        if(line.rfind("read ", 0) != 0) {
            state.SkipWithError("the GTK 2 program did not read");
            break;
        }
        // Its own time for the read, without its start-up.
        bytes = std::atoi(line.c_str() + 5);
        double ms = std::atof(line.c_str() + line.rfind(' ') + 1);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["bytes"] = bytes;
}

// A new owner, stopped once it owns the clipboard; null when it did not start.
std::unique_ptr<Child> StartStoppedOwner()
{
    auto owner = std::make_unique<Child>(
        std::vector<std::string>{ "/usr/bin/python3", QOR_SOURCE_DIR "/tests/x11/clip/selection_peer.py", "prompt" });
    if(owner->Line(10000, false) != "ready")
        return nullptr;
    owner->Signal(SIGSTOP);
    return owner;
}

void StoppedOwnerQor(benchmark::State& state)
{
    if(!OpenDisplay()) {
        state.SkipWithError("needs an X display: run under tools/xvfb.sh");
        return;
    }
    Form f;
    OpenForm(f);
    for(auto _ : state) {
        state.PauseTiming();
        f.field.ClearText();
        // Each round a new owner: a paste from one still read waits behind it, holding nothing.
        std::unique_ptr<Child> owner = StartStoppedOwner();
        state.ResumeTiming();
        if(!owner) {
            state.SkipWithError("the owner did not start");
            break;
        }
        auto start = std::chrono::steady_clock::now();
        SendPastesAndKey(1);
        if(!PumpUntil([&] { return f.field.GetText() == WString("x"); }, 60000)) {
            state.SkipWithError("the key after the paste did not come within 60 s");
            break;
        }
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        state.PauseTiming();
        owner.reset();
        PumpUntil([] { return false; }, 100); // its end handled
        state.ResumeTiming();
    }
    f.DestroyWindowCall();
}

void StoppedOwnerGtk(benchmark::State& state) { TimeGtkEntry(state, 0, false, StartStoppedOwner); }

} // namespace

BENCHMARK(BurstOfPastesQor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BurstOfPastesGtk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LargePasteQor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LargePasteGtk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StoppedOwnerQor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StoppedOwnerGtk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
