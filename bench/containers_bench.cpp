// KeyIndex and HashIndex against std::unordered_map: adding and finding 10^6 ints
// and 10^6 texts (a mix of inline and heap-held lengths), looked up in random order,
// and building small indexes of 10^4 texts. The std side runs on the C library's
// allocator in bench_containers_peer (bench/compare.py).
#include "foundation/key_index.h"
#include "foundation/string.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Qor;

namespace {

// Compares KeyIndex and HashIndex with std::unordered_map on adding and finding, using the same
// int and text keys for both sides. The key sets and the lookup order come from functions that
// build a static vector on first call and return it from then on, with fixed seeds where random
// numbers are used. The adding benchmarks construct a container in each iteration through
// BuildIndex or BuildMap, or directly for HashIndex, so its destruction is timed too. The finding
// benchmarks build one static container and walk it in the shuffled order.
constexpr int ELEMENTS = 1000000;

const std::vector<int>& IntKeys()
{
    static std::vector<int> keys = [] {
        std::vector<int> k(ELEMENTS);
        std::mt19937 rng(1);
        // Draws span the full 32-bit range and are not made unique; among 10^6 of them about 116
        // repeated pairs are to be expected.
        for(int& x : k)
            x = (int)rng();
        return k;
    }();
    return keys;
}

// Every third text is long enough to live in a heap block.
const std::vector<std::string>& TextKeys()
{
    static std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        k.reserve(ELEMENTS);
        // 7919 shares no factor with 1000000, so the remainders run through 0 to 999999 once each
        // and no two texts are equal. Item 0 gives "a rather longer entry number 0", item 1
        // "word7919", and item 127 "word5713", from 1005713. The widening to int64 is needed
        // because the product reaches about 7.9 * 10^9.
        for(int i = 0; i < ELEMENTS; i++)
            k.push_back((i % 3 ? "word" : "a rather longer entry number ") +
                        std::to_string((int64)i * 7919 % ELEMENTS));
        return k;
    }();
    return keys;
}

// Converted from TextKeys in the same order, so both sides work on identical characters and one
// index fits both vectors.
const std::vector<String>& QorTextKeys()
{
    static std::vector<String> keys = [] {
        std::vector<String> k;
        k.reserve(ELEMENTS);
        for(const std::string& s : TextKeys())
            k.push_back(String(s.data(), (int)s.size()));
        return k;
    }();
    return keys;
}

// The lookup order: every key once, shuffled.
const std::vector<int>& Order()
{
    static std::vector<int> order = [] {
        std::vector<int> o(ELEMENTS);
        for(int i = 0; i < ELEMENTS; i++)
            o[i] = i;
        // Shuffling keeps the lookups from following insertion order, which would favour
        // containers that store neighbours together.
        std::shuffle(o.begin(), o.end(), std::mt19937(2));
        return o;
    }();
    return order;
}

// FindAdd, like emplace, looks each key up before adding it.
template <class K>
KeyIndex<K> BuildIndex(const std::vector<K>& keys)
{
    KeyIndex<K> x;
    for(const K& k : keys)
        x.FindAdd(k);
    return x;
}

template <class K>
std::unordered_map<K, int> BuildMap(const std::vector<K>& keys)
{
    std::unordered_map<K, int> m;
    int i = 0;
    for(const K& k : keys)
        m.emplace(k, i++);
    return m;
}

void KeyIndexAddInt(benchmark::State& state)
{
    // The index lives for one iteration, so each starts empty and pays for growth as well as
    // release.
    for(auto _ : state) {
        KeyIndex<int> x = BuildIndex(IntKeys());
        benchmark::DoNotOptimize(x.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}

void StdMapAddInt(benchmark::State& state)
{
    for(auto _ : state) {
        auto m = BuildMap(IntKeys());
        benchmark::DoNotOptimize(m.size());
    }
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}

void HashIndexAdd(benchmark::State& state)
{
    for(auto _ : state) {
        HashIndex x;
        for(int k : IntKeys())
            x.Add((uint32)k);
        benchmark::DoNotOptimize(x.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}

void KeyIndexFindInt(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the index is then built once, before the timed loop.
    static KeyIndex<int> x = BuildIndex(IntKeys());
    const std::vector<int>& keys = IntKeys();
    // Looks up keys taken from the set that filled the index, so only successful searches are
    // measured.
    for(auto _ : state)
        for(int i : Order())
            benchmark::DoNotOptimize(x.Find(keys[i]));
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}

void StdMapFindInt(benchmark::State& state)
{
    static auto m = BuildMap(IntKeys());
    const std::vector<int>& keys = IntKeys();
    for(auto _ : state)
        for(int i : Order())
            benchmark::DoNotOptimize(m.find(keys[i]));
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}

void KeyIndexAddString(benchmark::State& state)
{
    for(auto _ : state) {
        KeyIndex<String> x = BuildIndex(QorTextKeys());
        benchmark::DoNotOptimize(x.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}

void StdMapAddString(benchmark::State& state)
{
    for(auto _ : state) {
        auto m = BuildMap(TextKeys());
        benchmark::DoNotOptimize(m.size());
    }
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}

// Small indexes are built often: the first 10^4 texts, a fresh index each time.
void KeyIndexAddFewStrings(benchmark::State& state)
{
    // The copy is made once, outside the timed loop. Both small benchmarks take the same first
    // 10000 texts, about a third of them the long kind.
    static const std::vector<String> keys(QorTextKeys().begin(), QorTextKeys().begin() + 10000);
    for(auto _ : state) {
        KeyIndex<String> x = BuildIndex(keys);
        benchmark::DoNotOptimize(x.GetCount());
    }
    // Counts the keys of the small set, not ELEMENTS, so the rate stays per key and compares with
    // the large runs.
    state.SetItemsProcessed(state.iterations() * keys.size());
}

void StdMapAddFewStrings(benchmark::State& state)
{
    static const std::vector<std::string> keys(TextKeys().begin(), TextKeys().begin() + 10000);
    for(auto _ : state) {
        auto m = BuildMap(keys);
        benchmark::DoNotOptimize(m.size());
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

void KeyIndexFindString(benchmark::State& state)
{
    static KeyIndex<String> x = BuildIndex(QorTextKeys());
    const std::vector<String>& keys = QorTextKeys();
    for(auto _ : state)
        for(int i : Order())
            benchmark::DoNotOptimize(x.Find(keys[i]));
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}

void StdMapFindString(benchmark::State& state)
{
    // Holds its own copies of the texts, so a successful find compares characters in two separate
    // strings.
    static auto m = BuildMap(TextKeys());
    const std::vector<std::string>& keys = TextKeys();
    for(auto _ : state)
        for(int i : Order())
            benchmark::DoNotOptimize(m.find(keys[i]));
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}

} // namespace

BENCHMARK(KeyIndexAddInt)->Unit(benchmark::kMillisecond);
BENCHMARK(StdMapAddInt)->Unit(benchmark::kMillisecond);
BENCHMARK(HashIndexAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyIndexFindInt)->Unit(benchmark::kMillisecond);
BENCHMARK(StdMapFindInt)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyIndexAddString)->Unit(benchmark::kMillisecond);
BENCHMARK(StdMapAddString)->Unit(benchmark::kMillisecond);
// The small builds keep the default unit of nanoseconds, while the runs over 10^6 elements report
// milliseconds.
BENCHMARK(KeyIndexAddFewStrings);
BENCHMARK(StdMapAddFewStrings);
BENCHMARK(KeyIndexFindString)->Unit(benchmark::kMillisecond);
BENCHMARK(StdMapFindString)->Unit(benchmark::kMillisecond);
