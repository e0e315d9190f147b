// Numbers to text against snprintf and std::to_chars: int, int64, hex, the standard double
// text and two decimals. Ours return a String; the others write into a stack buffer, so
// the String costs are counted only on our side (and shown apart in *SnprintfString).
#include "foundation/values/number_text.h"

#include "foundation/numeric.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <vector>

using namespace Qor;

namespace {

// Must stay a power of two, because Run wraps its index with a mask of NUMBERS - 1.
constexpr int NUMBERS = 1024;

// Mixed magnitudes and signs, as numbers come in practice.
template <class T>
std::vector<T> Integers()
{
    std::vector<T> v;
    // A fixed seed gives each contender the same numbers in every run. It must not be zero, since
    // the xorshift steps below would then yield zeros for ever.
    uint64 s = 0x9E3779B97F4A7C15ULL;
    for(int i = 0; i < NUMBERS; i++) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // For int this gives 1 to 31 bits, for int64 1 to 63, so small and large numbers turn up
        // alike. With s % 31 == 6, bits is 7 and x lies in 0..127. The sign bit is never reached,
        // so negating x below cannot overflow, and the shift stays under 64.
        int bits = 1 + int(s % (sizeof(T) * 8 - 1));
        T x = T(s >> (64 - bits));
        v.push_back(i & 1 ? T(-x) : x);
    }
    return v;
}

std::vector<double> Doubles()
{
    std::vector<double> v;
    uint64 s = 0x2545F4914F6CDD1DULL;
    for(int i = 0; i < NUMBERS; i++) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // The shift keeps 53 bits, as many as a double's significand holds, so m is exact and lies
        // in 0 up to but not including 1.
        double m = double(s >> 11) / double(1ULL << 53);
        // Spreads m over -1000..1000 and scales it by 10^-6 to 10^6. With m = 0.75 and s % 13 == 8
        // the value is 500 * 100 = 50000.
        v.push_back((m * 2000 - 1000) * PowerOfTen(int(s % 13) - 6));
    }
    return v;
}

// Each iteration converts one number and steps to the next: index 1023 becomes 1024 & 1023 = 0.
// The numbers are made by the caller beforehand, outside the timing. f is a template parameter, so
// the compiler can inline the conversion.
template <class T, class F>
void Run(benchmark::State& state, const std::vector<T>& values, F f)
{
    size_t i = 0;
    for(auto _ : state) {
        f(values[i]);
        i = (i + 1) & (NUMBERS - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void Int_Qor(benchmark::State& st)
{
    auto v = Integers<int>();
    Run(st, v, [](int x) { String s = IntToText(x); benchmark::DoNotOptimize(s); });
}
void Int_Snprintf(benchmark::State& st)
{
    auto v = Integers<int>();
    // Sixteen bytes hold the longest int, "-2147483648", and its terminator. The buffer is passed
    // to DoNotOptimize as well as the length, so the written text counts as used.
    Run(st, v, [](int x) { char b[16]; benchmark::DoNotOptimize(std::snprintf(b, sizeof(b), "%d", x)); benchmark::DoNotOptimize(b); });
}
void Int_SnprintfString(benchmark::State& st)
{
    auto v = Integers<int>();
    // Passing the length n saves the String a search for the terminator.
    Run(st, v, [](int x) { char b[16]; int n = std::snprintf(b, sizeof(b), "%d", x); String s(b, n); benchmark::DoNotOptimize(s); });
}
void Int_ToChars(benchmark::State& st)
{
    auto v = Integers<int>();
    // to_chars writes no terminator; the end of the text is in r.
    Run(st, v, [](int x) { char b[16]; auto r = std::to_chars(b, b + sizeof(b), x); benchmark::DoNotOptimize(r); benchmark::DoNotOptimize(b); });
}

void Int64_Qor(benchmark::State& st)
{
    auto v = Integers<int64>();
    Run(st, v, [](int64 x) { String s = Int64ToText(x); benchmark::DoNotOptimize(s); });
}
void Int64_Snprintf(benchmark::State& st)
{
    auto v = Integers<int64>();
    // The cast matches %lld whatever type int64 is.
    Run(st, v, [](int64 x) { char b[24]; benchmark::DoNotOptimize(std::snprintf(b, sizeof(b), "%lld", (long long)x)); benchmark::DoNotOptimize(b); });
}
void Int64_ToChars(benchmark::State& st)
{
    auto v = Integers<int64>();
    Run(st, v, [](int64 x) { char b[24]; auto r = std::to_chars(b, b + sizeof(b), x); benchmark::DoNotOptimize(r); benchmark::DoNotOptimize(b); });
}

void Hex_Qor(benchmark::State& st)
{
    auto v = Integers<int>();
    Run(st, v, [](int x) { String s = IntToHexText(x, 8, '0'); benchmark::DoNotOptimize(s); });
}
void Hex_Snprintf(benchmark::State& st)
{
    auto v = Integers<int>();
    // %x takes an unsigned value, so negative numbers print as their two's complement: -1 gives
    // ffffffff.
    Run(st, v, [](int x) { char b[16]; benchmark::DoNotOptimize(std::snprintf(b, sizeof(b), "%08x", (unsigned)x)); benchmark::DoNotOptimize(b); });
}

void Double_Qor(benchmark::State& st)
{
    auto v = Doubles();
    Run(st, v, [](double x) { String s = DoubleToText(x); benchmark::DoNotOptimize(s); });
}
void Double_Snprintf(benchmark::State& st)
{
    auto v = Doubles();
    Run(st, v, [](double x) { char b[32]; benchmark::DoNotOptimize(std::snprintf(b, sizeof(b), "%.15g", x)); benchmark::DoNotOptimize(b); });
}
void Double_ToChars15(benchmark::State& st)
{
    auto v = Doubles();
    // General format with precision 15 follows the same rules as %.15g, so this compares with
    // Double_Snprintf on equal output.
    Run(st, v, [](double x) { char b[32]; auto r = std::to_chars(b, b + sizeof(b), x, std::chars_format::general, 15); benchmark::DoNotOptimize(r); benchmark::DoNotOptimize(b); });
}
void Double_ToCharsShortest(benchmark::State& st)
{
    auto v = Doubles();
    // Without a precision, to_chars writes the fewest digits that read back as the same double, so
    // the text can be shorter or longer than 15 digits.
    Run(st, v, [](double x) { char b[32]; auto r = std::to_chars(b, b + sizeof(b), x); benchmark::DoNotOptimize(r); benchmark::DoNotOptimize(b); });
}

void Fixed2_Qor(benchmark::State& st)
{
    auto v = Doubles();
    Run(st, v, [](double x) { String s = DoubleToFixedText(2, DTF_KEEP_ZEROS, x); benchmark::DoNotOptimize(s); });
}
void Fixed2_Snprintf(benchmark::State& st)
{
    auto v = Doubles();
    // The values stay within 10^9 in size, so the text is at most 14 characters, as in
    // "-1000000000.00".
    Run(st, v, [](double x) { char b[64]; benchmark::DoNotOptimize(std::snprintf(b, sizeof(b), "%.2f", x)); benchmark::DoNotOptimize(b); });
}
void Fixed2_ToChars(benchmark::State& st)
{
    auto v = Doubles();
    Run(st, v, [](double x) { char b[64]; auto r = std::to_chars(b, b + sizeof(b), x, std::chars_format::fixed, 2); benchmark::DoNotOptimize(r); benchmark::DoNotOptimize(b); });
}

} // namespace

BENCHMARK(Int_Qor);
BENCHMARK(Int_Snprintf);
BENCHMARK(Int_SnprintfString);
BENCHMARK(Int_ToChars);
BENCHMARK(Int64_Qor);
BENCHMARK(Int64_Snprintf);
BENCHMARK(Int64_ToChars);
BENCHMARK(Hex_Qor);
BENCHMARK(Hex_Snprintf);
BENCHMARK(Double_Qor);
BENCHMARK(Double_Snprintf);
BENCHMARK(Double_ToChars15);
BENCHMARK(Double_ToCharsShortest);
BENCHMARK(Fixed2_Qor);
BENCHMARK(Fixed2_Snprintf);
BENCHMARK(Fixed2_ToChars);
