// The pixel routines of painting on a 1024 x 1024 block of mixed alphas, against memcpy of
// the same bytes (the floor), and the host look's alpha from a drawing on white and on black.
#include "draw/image/image.h"
#include "draw/image/rgba.h"
#include "draw/image_ops/image_parts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Qor;

namespace {

constexpr int N = 1024 * 1024;

std::vector<RGBA> Source()
{
    std::vector<RGBA> v(N);
    for(int i = 0; i < N; i++) {
        int a = i % 7 == 0 ? 0 : i % 5 == 0 ? 128 + i % 100 : 255;
        v[i] = MakeRGBA(i & 255, (i >> 8) & 255, a, a);
    }
    return v;
}

template <class F>
void Run(benchmark::State& state, F f)
{
    std::vector<RGBA> src = Source(), dst(N);
    for(auto _ : state) {
        f(dst.data(), src.data());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)N * 4);
}

void BM_Memcpy(benchmark::State& s) { Run(s, [](RGBA* d, const RGBA* p) { std::memcpy((void*)d, p, N * 4); }); }
void BM_Premultiply(benchmark::State& s) { Run(s, [](RGBA* d, const RGBA* p) { PremultiplyPixels(d, p, N); }); }
void BM_Unmultiply(benchmark::State& s) { Run(s, [](RGBA* d, const RGBA* p) { UnmultiplyPixels(d, p, N); }); }
void BM_AlphaBlend(benchmark::State& s) { Run(s, [](RGBA* d, const RGBA* p) { AlphaBlendPixels(d, p, N); }); }
void BM_Fill(benchmark::State& s) { Run(s, [](RGBA* d, const RGBA*) { FillPixels(d, MakeRGBA(1, 2, 3, 4), N); }); }

// A drawn element on black and on white: opaque lines with shaded ends of partial alpha, and
// clear corners.
void BM_ImageFromTwoBackgrounds(benchmark::State& state)
{
    PixelBuffer white(1024, 1024), black(1024, 1024);
    for(int i = 0; i < N; i++) {
        int x = i % 1024, y = i / 1024, edge = std::min({ x, y, 1023 - x, 1023 - y });
        int a = edge < 2 ? 0 : edge < 6 ? 60 * edge - 105 : 255;
        int c = (x ^ y) % 256 * a / 255;
        black.Begin()[i] = MakeRGBA(c, c, c, 255);
        white.Begin()[i] = MakeRGBA(c + 255 - a, c + 255 - a, c + 255 - a, 255);
    }
    Image on_white(white), on_black(black);
    for(auto _ : state)
        benchmark::DoNotOptimize(ImageFromTwoBackgrounds(on_white, on_black));
    state.SetBytesProcessed(state.iterations() * (int64_t)N * 4);
}

} // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Premultiply);
BENCHMARK(BM_Unmultiply);
BENCHMARK(BM_AlphaBlend);
BENCHMARK(BM_Fill);
BENCHMARK(BM_ImageFromTwoBackgrounds);
