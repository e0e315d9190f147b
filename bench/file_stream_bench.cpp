// FileStream against stdio: sequential write and read of 64 MB in calls of
// 1 byte, 4 kB and 1 MB, in a file under /tmp (open and close included).
#include "foundation/file_stream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Qor;

namespace {

// 64 << 20 is 67,108,864 bytes. The chunk sizes 1, 4096 and 1 << 20 all divide it, so loops that
// step by a chunk stop exactly at TOTAL.
constexpr size_t TOTAL = 64 << 20;

// The process id keeps runs at the same time apart, and what separates the files within one run.
std::string TempPath(const char* what)
{
    return "/tmp/qor_file_stream_bench_" + std::to_string(getpid()) + "_" + what;
}

// The pattern repeats every 256 bytes, as char keeps only the low eight bits of i * 31 + 7.
std::vector<char> Data(size_t n)
{
    std::vector<char> data(n);
    for(size_t i = 0; i < n; i++)
        data[i] = char(i * 31 + 7);
    return data;
}

// The file the read benchmarks read, written once.
const std::string& SourceFile()
{
    // The initializer of a static local runs once, on the first call. Both read benchmarks call
    // this before their loop, so making the file is not timed.
    static const std::string path = [] {
        std::string p = TempPath("source");
        std::vector<char> data = Data(1 << 20);
        FILE* f = std::fopen(p.c_str(), "wb");
        for(size_t done = 0; done < TOTAL; done += data.size())
            std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
        // atexit takes a plain function pointer, so the lambda can't capture p and builds the same
        // name again.
        std::atexit([] { unlink(TempPath("source").c_str()); });
        return p;
    }();
    return path;
}

void QorWrite(benchmark::State& state)
{
    size_t chunk = (size_t)state.range(0);
    std::vector<char> data = Data(chunk);
    std::string path = TempPath("qor_write");
    for(auto _ : state) {
        FileOut out(path.c_str());
        // One-byte runs take the single-byte Put, so they measure the cost per call rather than a
        // block copy.
        if(chunk == 1)
            for(size_t i = 0; i < TOTAL; i++)
                out.Put((byte)i);
        else
            for(size_t done = 0; done < TOTAL; done += chunk)
                out.Put(data.data(), (uint32)chunk);
        // The error state is read after Close, so that a failure recorded while closing counts
        // too.
        out.Close();
        if(out.IsError())
            state.SkipWithError("write failed");
    }
    unlink(path.c_str());
    state.SetBytesProcessed(int64(state.iterations() * TOTAL));
}

void StdioWrite(benchmark::State& state)
{
    size_t chunk = (size_t)state.range(0);
    std::vector<char> data = Data(chunk);
    std::string path = TempPath("stdio_write");
    for(auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if(chunk == 1)
            for(size_t i = 0; i < TOTAL; i++) {
                char c = (char)i;
                std::fwrite(&c, 1, 1, f);
            }
        else
            for(size_t done = 0; done < TOTAL; done += chunk)
                std::fwrite(data.data(), 1, chunk, f);
        // fclose writes out what stdio still buffers, so a write that fails only at that point
        // shows in its result.
        if(std::fclose(f) != 0)
            state.SkipWithError("write failed");
    }
    unlink(path.c_str());
    state.SetBytesProcessed(int64(state.iterations() * TOTAL));
}

void QorRead(benchmark::State& state)
{
    size_t chunk = (size_t)state.range(0);
    std::vector<char> data(chunk);
    const std::string& path = SourceFile();
    for(auto _ : state) {
        FileIn in(path.c_str());
        size_t total = 0;
        unsigned sum = 0;
        // Get() gives a negative value at the end, which no byte can equal, so a zero byte doesn't
        // stop the loop.
        if(chunk == 1)
            for(int c; (c = in.Get()) >= 0; total++)
                sum += (unsigned)c;
        else
            for(uint32 n; (n = in.Get(data.data(), (uint32)chunk)) > 0; total += n)
                sum += (byte)data[0];
        // Using sum keeps the compiler from dropping the reads. Block reads add just the first
        // byte of each block, so summing hardly weighs on the time.
        benchmark::DoNotOptimize(sum);
        if(total != TOTAL)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(int64(state.iterations() * TOTAL));
}

void StdioRead(benchmark::State& state)
{
    size_t chunk = (size_t)state.range(0);
    std::vector<char> data(chunk);
    const std::string& path = SourceFile();
    for(auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        size_t total = 0;
        unsigned sum = 0;
        // With an item size of 1, fread returns a byte count, so a partial last block would still
        // be added correctly.
        for(size_t n; (n = std::fread(data.data(), 1, chunk, f)) > 0; total += n)
            sum += (byte)data[0];
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
        if(total != TOTAL)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(int64(state.iterations() * TOTAL));
}

void Chunks(benchmark::internal::Benchmark* b)
{
    // Wall time is used because file calls can wait in the kernel, which CPU time would leave out.
    b->Arg(1)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(QorWrite)->Apply(Chunks);
BENCHMARK(StdioWrite)->Apply(Chunks);
BENCHMARK(QorRead)->Apply(Chunks);
BENCHMARK(StdioRead)->Apply(Chunks);
