// The file selector on a live X server (run under Xvfb, e.g. after `. tools/xvfb.sh`), over
// folders of 10,000 and 100,000 empty files (a few folders among them) made once per
// process under /tmp. A plain run prints the three figures that matter side by side: the
// listing's ratio to a readdir + stat loop, the bytes per entry and the sort's ratio to
// std::sort of the bare names; run a benchmark in its own process (--benchmark_filter) to
// keep one run's caches and heap from flattering the next.
//   BM_SetFolderToPaint/n: from FileSel::SetFolder to the list's visible page painted,
//     beside a plain opendir + readdir + stat loop over the same folder in the same run
//     (counters plain_ms and ratio = selector / plain loop).
//   BM_FolderMemory/n: the heap the listing holds and the resident memory the first listing
//     adds to an empty dialog (the transient listing's peak included), in bytes per entry.
//   BM_SearchKeystroke/n: one search text change (the search field's action) to the
//     painted page.
//   BM_SearchTyping/n: keys typed into the search field and handed to the event loop, to the
//     settled list, beside one listing of the folder for the same text: nine letters at once
//     (counter burst_ratio, goal burst_goal) and one letter (key_ratio, goal key_goal).
//   BM_SortByName/n, BM_SortByExtension/n: FileList::Sort of the listed entries, each
//     iteration starting from the other order, beside std::sort of the names and folder
//     flags with the same comparison (counters std_sort_ms and sort_ratio).
#include "ctrl/x11/display/x11_display.h"

#include "ctrl/x11/image/image_draw.h"
#include "ctrl/x11/loop/x_event_loop.h"
#include "filesel/dialog/file_sel.h"
#include "filesel/folder/sort_orders.h"
#include "foundation/heap.h"
#include "foundation/owned_ptr.h"

#include "bench/bench_display.h"
#include "bench/bench_heap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace Qor;
using QorBench::HeapUsedBytes;
using QorBench::ResidentBytes;

const Size PAGE(900, 600);

bool OpenDisplayOnce() { return QorBench::OpenBenchDisplay("file_sel_bench"); }

// A folder of n entries, made on first use and removed at process exit.
class Fixture {
public:
    explicit Fixture(int n)
    {
        char pattern[] = "/tmp/qor_file_sel_bench_XXXXXX";
        if(!mkdtemp(pattern))
            return;
        path = pattern;
        static const char* const extensions[] = { ".txt", ".png", ".cpp", ".h", ".pdf", ".tar.gz", "", ".JPG" };
        for(int i = 0; i < n; i++) {
            char name[64];
            std::snprintf(name, sizeof(name), "/%s%06d%s", i % 3 ? "file" : "Report ", (i * 7919) % n,
                          extensions[i % 8]);
            std::string p = path + name;
            if(i % 100 == 0)
                mkdir((p + "_dir").c_str(), 0755);
            else
                close(open(p.c_str(), O_CREAT | O_WRONLY, 0644));
        }
    }
    ~Fixture()
    {
        std::error_code ignored;
        if(!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    String Path() const { return path.c_str(); }

private:
    std::string path;
};

const Fixture& FolderOf(int n)
{
    if(n <= 10000) {
        static Fixture small(10000);
        return small;
    }
    static Fixture large(100000);
    return large;
}

// What any listing must do at least: read the names and the status of each entry. The best
// of three, like a warm listing.
int PlainLoop(const char* folder)
{
    int count = 0;
    DIR* d = opendir(folder);
    if(!d)
        return 0;
    std::string base = std::string(folder) + "/";
    while(dirent* e = readdir(d)) {
        struct stat s;
        if(stat((base + e->d_name).c_str(), &s) == 0)
            count++;
    }
    closedir(d);
    return count;
}

double PlainLoopMs(const char* folder)
{
    double best = 1e9;
    for(int i = 0; i < 3; i++) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlainLoop(folder));
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// A selector laid out at the page size; null, with the run skipped, without an X display.
OwnedPtr<FileSel> PlacedSelector(benchmark::State& state)
{
    if(!OpenDisplayOnce()) {
        state.SkipWithError("no X display");
        return OwnedPtr<FileSel>();
    }
    OwnedPtr<FileSel> fs(new FileSel);
    fs->SetRect(Rect(PAGE));
    fs->ResolveLayout(1);
    return fs;
}

void BM_FolderMemory(benchmark::State& state)
{
    OwnedPtr<FileSel> selector = PlacedSelector(state);
    if(!selector)
        return;
    FileSel& fs = *selector;
    String folder = FolderOf(int(state.range(0))).Path();
    double per_entry = 0;
    double resident_per_entry = -1;
    for(auto _ : state) {
        fs.SetFolder(String());
        double before = HeapUsedBytes();
        double resident = ResidentBytes();
        fs.SetFolder(folder);
        per_entry = (HeapUsedBytes() - before) / fs.list.GetCount();
        // The first listing only: later ones reuse the pages the first left to the heap.
        if(resident_per_entry < 0)
            resident_per_entry = (ResidentBytes() - resident) / fs.list.GetCount();
    }
    state.counters["bytes_per_entry"] = per_entry;
    state.counters["resident_per_entry"] = resident_per_entry;
}
// First, and the large folder first: the first listing of the process is the one whose
// resident memory shows.
BENCHMARK(BM_FolderMemory)->Arg(100000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SetFolderToPaint(benchmark::State& state)
{
    OwnedPtr<FileSel> selector = PlacedSelector(state);
    if(!selector)
        return;
    FileSel& fs = *selector;
    String folder = FolderOf(int(state.range(0))).Path();
    ImageDraw w(fs.list.GetSize());
    double total_ms = 0;
    double plain_ms = 0;
    int entries = 0;
    for(auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        fs.SetFolder(folder);
        fs.list.Paint(w);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        total_ms += took.count();
        state.PauseTiming();
        entries = fs.list.GetCount();
        fs.SetFolder(String());
        // Beside each run, under the same load of the machine.
        plain_ms += PlainLoopMs(folder.Begin());
        state.ResumeTiming();
    }
    double runs = double(state.iterations());
    state.counters["entries"] = entries;
    state.counters["selector_ms"] = total_ms / runs;
    state.counters["plain_ms"] = plain_ms / runs;
    state.counters["ratio"] = total_ms / plain_ms;
}
BENCHMARK(BM_SetFolderToPaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state)
{
    OwnedPtr<FileSel> selector = PlacedSelector(state);
    if(!selector)
        return;
    FileSel& fs = *selector;
    fs.SetFolder(FolderOf(int(state.range(0))).Path());
    ImageDraw w(fs.list.GetSize());
    const char* const texts[] = { "FILE00", "REPORT 00", "TXT" };
    int i = 0;
    for(auto _ : state) {
        fs.search.SetValue(String(texts[i++ % 3]));
        fs.Reload();
        fs.list.Paint(w);
        benchmark::DoNotOptimize(fs.list.GetCount());
    }
}
BENCHMARK(BM_SearchKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// From the first key of text handed to the search field (all before the loop turns, as keys
// queued together are) to the list that the event loop settles; beside it (listing_ms) one
// listing of the folder for the same text, in capitals as the field keeps it. Both start
// from the whole folder listed, so both clear the same list first, and they take turns at
// going first, so that neither always meets the heap the other left. Each keeps its best
// time, as a shared machine only ever adds to one.
void TypeIntoSearch(FileSel& fs, const char* text, bool typing_first, double& typing_ms, double& listing_ms)
{
    auto list_all = [&] {
        fs.search.SetValue(Value());
        fs.Reload();
    };
    auto listing = [&] {
        list_all();
        fs.search.SetValue(String(text));
        auto start = std::chrono::steady_clock::now();
        fs.Reload();
        listing_ms = std::min(listing_ms, MsSince(start));
    };
    auto typing = [&] {
        list_all();
        auto start = std::chrono::steady_clock::now();
        for(const char* s = text; *s; s++)
            fs.search.ProcessKey(dword(*s), 1);
        while(fs.IsSearchPending())
            ProcessPendingEvents();
        typing_ms = std::min(typing_ms, MsSince(start));
        benchmark::DoNotOptimize(fs.list.GetCount());
    };
    if(typing_first) {
        typing();
        listing();
    }
    else {
        listing();
        typing();
    }
}

void BM_SearchTyping(benchmark::State& state)
{
    OwnedPtr<FileSel> selector = PlacedSelector(state);
    if(!selector)
        return;
    FileSel& fs = *selector;
    fs.SetFolder(FolderOf(int(state.range(0))).Path());
    double burst_ms = 1e9, burst_listing_ms = 1e9, key_ms = 1e9, key_listing_ms = 1e9;
    bool typing_first = false;
    for(auto _ : state) {
        typing_first = !typing_first;
        TypeIntoSearch(fs, "FILE01234", typing_first, burst_ms, burst_listing_ms);
        TypeIntoSearch(fs, "R", typing_first, key_ms, key_listing_ms);
    }
    state.counters["burst_ratio"] = burst_ms / burst_listing_ms;
    state.counters["burst_goal"] = 1.3;
    state.counters["key_ratio"] = key_ms / key_listing_ms;
    state.counters["key_goal"] = 1.1;
    state.counters["listing_ms"] = burst_listing_ms;
}
BENCHMARK(BM_SearchTyping)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor of a sort: the listed names and folder flags side by side, sorted by std::sort
// with the same comparison, from the same starting order.
double PlainSortMs(const FileList& list, FileList::NameLess less)
{
    struct Named {
        const char* name;
        bool folder;
    };
    std::vector<Named> names;
    names.reserve(list.GetCount());
    for(int i = 0; i < list.GetCount(); i++)
        names.push_back({ list.GetFile(i).name.Begin(), list.GetFile(i).folder });
    auto start = std::chrono::steady_clock::now();
    std::sort(names.begin(), names.end(),
              [&](const Named& a, const Named& b) { return less(a.folder, a.name, b.folder, b.name); });
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(names.data());
    return took.count();
}

template <class Order, class Other>
void Sort(benchmark::State& state)
{
    OwnedPtr<FileSel> selector = PlacedSelector(state);
    if(!selector)
        return;
    FileSel& fs = *selector;
    fs.SetFolder(FolderOf(int(state.range(0))).Path());
    double sort_ms = 0;
    double plain_ms = 0;
    for(auto _ : state) {
        state.PauseTiming();
        fs.list.Sort(Other());
        plain_ms += PlainSortMs(fs.list, Order().GetNameLess());
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        fs.list.Sort(Order());
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        sort_ms += took.count();
    }
    state.counters["entries"] = fs.list.GetCount();
    state.counters["std_sort_ms"] = plain_ms / double(state.iterations());
    state.counters["sort_ratio"] = sort_ms / plain_ms;
}

void BM_SortByName(benchmark::State& state) { Sort<FileListSortName, FileListSortExt>(state); }
void BM_SortByExtension(benchmark::State& state) { Sort<FileListSortExt, FileListSortName>(state); }
BENCHMARK(BM_SortByName)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByExtension)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
