// ValueMap lookups by text keys, found and missed, in a map of 1,000 String keys: ASCII
// keys, keys of Hangul (their lead byte 0xED, as a pair's six-byte form has) and keys with
// a character beyond U+FFFF, looked up by String and by WString. A missed key of a text
// that may have another UTF-8 form is the costly case; the others show what it must not
// cost them.

#include "foundation/charset.h"
#include "foundation/values/number_text.h"
#include "foundation/values/value_map.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Qor;

namespace {

constexpr int MAP_KEYS = 1000;
constexpr int PROBES = 300;

enum { ASCII, HANGUL, PAIR };
enum { BY_STRING, BY_WSTRING };

String KeyText(int kind, int i)
{
    static const char* const prefix[] = { "key", "\xED\x82\xA4", "\xF0\x9F\x98\x80" }; // key, U+D0A4, U+1F600
    return String(prefix[kind]) + IntToText(i * 7919 % 100003);
}

// state.range: 0 the kind of text, 1 String or WString, 2 found (1) or missed (0).
void BM_ValueMapTextKey(benchmark::State& state)
{
    int kind = (int)state.range(0);
    bool wide = state.range(1) == BY_WSTRING;
    bool hit = state.range(2) != 0;
    ValueMap m;
    for(int i = 0; i < MAP_KEYS; i++)
        m.Add(Value(KeyText(kind, i)), i);
    std::vector<Value> probes;
    for(int i = 0; i < PROBES; i++) {
        String text = KeyText(kind, hit ? i * 3 : MAP_KEYS + i);
        probes.push_back(wide ? Value(DecodeUtf8(text)) : Value(text));
    }
    int64 found = 0;
    for(auto _ : state)
        for(const Value& k : probes)
            found += m.Find(k) >= 0;
    if(found != (hit ? PROBES * (int64)state.iterations() : 0))
        state.SkipWithError("a key was found or missed wrongly");
    state.SetItemsProcessed(state.iterations() * PROBES);
}

} // namespace

BENCHMARK(BM_ValueMapTextKey)
    ->ArgNames({ "text", "wstring", "hit" })
    ->ArgsProduct({ { ASCII, HANGUL, PAIR }, { BY_STRING, BY_WSTRING }, { 0, 1 } });
