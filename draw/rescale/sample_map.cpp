// Building sample maps (area weights when reducing, the curve when enlarging) and the
// four row samplers.

#include "draw/rescale/sample_map.h"

#include "foundation/numeric.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace Qor {

namespace {

// Turns a pair of ranges into per-pixel source offsets and weights, and applies such maps to
// source lines. BuildSampleMap clips both ranges, counts the source pixels one destination pixel
// can touch, and then fills entries in one of three ways: a single source pixel, curve-weighted
// pairs when enlarging, or area shares when reducing. Positions are kept as integers multiplied by
// the destination length, so nothing drifts along the line. The SampleRow functions walk the
// finished map, each fitting one tap count, and must be chosen by the count in the map's header.
int64 FloorDiv(int64 a, int64 b)
{
    int64 q = a / b;
    return q * b > a ? q - 1 : q;
}

// Division truncates towards zero, so just a positive inexact quotient steps up: 7 / 2 becomes 4
// while -7 / 2 stays -3. b must be positive.
int64 CeilDiv(int64 a, int64 b)
{
    int64 q = a / b;
    return q * b < a ? q + 1 : q;
}

} // namespace

const byte* InterpolationCurve()
{
    static byte curve[1024];
    static bool built = false;
    if(!built) {
        for(int i = 0; i < 1024; i++) {
            // Two mirrored halves meet at 128 for i = 512. The exponent lifts the lower half above
            // a straight line: i = 256 gives 71 instead of 64.
            double v = i <= 512 ? 128 * pow(i / 512.0, 0.85) : 128 * (2 - pow((1024 - i) / 512.0, 0.85));
            curve[i] = v <= 0 ? 0 : v > 254 ? 255 : (byte)(int)v;
        }
        built = true;
    }
    return curve;
}

void BuildSampleMap(SampleMap& map, int& D0, int& D1, int Dmin, int Dmax, int S0, int S1, int Smin, int Smax,
                    int step, int unit)
{
    map.Clear();
    if(D1 == D0 || S1 == S0)
        return;
    // Swapping both ranges keeps the mapping and makes the destination ascend; mirroring then
    // shows purely as a negative diff.
    if(D1 < D0) {
        std::swap(D0, D1);
        std::swap(S0, S1);
    }
    int64 j = (int64)D1 - D0;
    int64 diff = (int64)S1 - S0;
    if(j > INT_MAX || diff > INT_MAX || diff < -INT_MAX)
        return;
    // Clipping moves D0, but the source position is still measured from the original start.
    int given = D0;
    int64 t;
    int lo, hi;
    if(diff > 0) {
        if(S0 < Smin)
            D0 += ScaleIntFloor(Smin - S0, (int)j, (int)diff);
        D0 = std::max(D0, Dmin);
        // t is the source position of D0's edge times j. For 100 source pixels on 10, destination
        // pixel 3 has t = 300, meaning source 30.
        t = diff * (D0 - given) + j * S0;
        if(S1 > Smax)
            D1 -= ScaleIntFloor(S1 - Smax, (int)j, (int)diff);
        D1 = std::min(D1, Dmax);
        lo = S0;
        hi = S1;
    }
    else {
        if(S0 > Smax)
            D0 += ScaleIntFloor(Smax - S0, (int)j, (int)diff);
        D0 = std::max(D0, Dmin);
        t = diff * (D0 - given) + j * S0;
        if(S1 < Smin)
            D1 -= ScaleIntFloor(S1 - Smin, (int)j, (int)diff);
        D1 = std::min(D1, Dmax);
        lo = S1;
        hi = S0;
    }
    lo = std::max(lo, Smin);
    hi = std::min(hi, Smax);
    int n = D1 - D0;
    if(lo >= hi || n <= 0)
        return;
    int span = hi - lo;
    int64 a = diff < 0 ? -diff : diff;
    // An exact ratio starts every pixel on a source boundary. Otherwise one more can be touched: a
    // width of 2.5 starting at 0.75 ends at 3.25 and covers parts of 4 pixels.
    int64 ratio = a % j == 0 ? a / j : CeilDiv(a, j) + 1;
    int taps = (int)std::min<int64>(ratio, span);
    bool four = taps >= 4;
    int entry_taps = four ? 4 : taps;
    int esize = four ? 1 : entry_taps + 1;
    // From four taps up, four equally weighted samples d apart stand for the whole area; 12 taps
    // give d = 3.
    int d = four ? taps / 4 : 1;
    if((int64)n * esize > INT_MAX / 8)
        return;
    map.SetCount(SAMPLE_MAP_HEADER + n * esize, 0);
    map[0] = n;
    map[1] = entry_taps;
    map[2] = esize;
    map[3] = step * d;
    int* out = &map[SAMPLE_MAP_HEADER];
    // Offsets are differences, so the first entry, measured from 0, holds an absolute position.
    int prev = 0;
    // Starts an entry at the first tap; the weights follow, the rest of the entry is 0.
    auto entry = [&](int first) {
        *out = first * step - prev;
        prev = first * step;
        int* w = out + 1;
        out += esize;
        return w;
    };
    if(span == 1) {
        for(int k = 0; k < n; k++)
            entry(lo)[0] = unit;
        return;
    }
    if(a < j) {
        const byte* curve = InterpolationCurve();
        // Moves from pixel edges to centres. Going from 2 pixels to 4, t runs -1, 1, 3, 5 with j =
        // 4; t = 1 is a quarter of the way from pixel 0 to 1 and gets weights 185 and 71.
        t += (diff - j) >> 1;
        for(int k = 0; k < n; k++) {
            int* w;
            if(t <= j * lo) {
                w = entry(lo);
                w[0] = unit;
            }
            else if(t >= j * (hi - 1)) {
                // Both taps are read whatever their weights, so the entry starts one pixel early
                // and puts all weight on the last pixel.
                w = entry(hi - 2);
                w[1] = unit;
            }
            else {
                w = entry((int)(t / j));
                int c = curve[(t % j) * 1024 / j] * unit / 256;
                w[0] = unit - c;
                w[1] = c;
            }
            t += diff;
        }
        return;
    }
    // The samples of an entry must stay inside lo … hi − 1.
    int reach = four ? 3 * d + 1 : entry_taps;
    // A mirrored pixel extends downwards from t, so its lower edge is t + diff.
    int64 b = diff < 0 ? t + diff : t;
    for(int k = 0; k < n; k++, b += diff) {
        int64 s = std::max(b, j * lo);
        int64 e = std::min(b + a, j * hi);
        int i = (int)FloorDiv(s, j);
        int iend = (int)CeilDiv(e, j);
        if(s >= j * hi) {
            int* w = entry(hi - reach);
            if(!four)
                w[entry_taps - 1] = unit;
            continue;
        }
        if(i >= iend - 1) {
            // Near hi the first tap moves left by back and the weight moves right by as much: with
            // hi = 10, three taps and i = 9, the entry starts at 7 and w[2] is still pixel 9.
            int back = std::min(std::max(0, reach + i - hi), i - lo);
            int* w = entry(i - back);
            if(!four)
                w[back] = unit;
            continue;
        }
        int64 len = e - s;
        int64 sm = s - (int64)i * j;
        int wfirst = (int)(unit * (j - sm) / len);
        // A first pixel whose share rounds to 0 is dropped, and the entry starts at the next one.
        int i2 = wfirst == 0 ? i + 1 : i;
        int back = std::min(std::max(0, i2 + (four ? reach : taps) - hi), i2 - lo);
        int* w = entry(i2 - back);
        if(four)
            continue;
        int at = back;
        // r is the weight left to give and len the length left to cover, so rounding is carried
        // along and the last tap completes unit. For 5 pixels on 3, the middle pixel gets 51, 153
        // and 52, together 256.
        int64 r = unit;
        if(wfirst) {
            w[at++] = wfirst;
            r = unit - wfirst;
            len -= j - sm;
        }
        for(int p = i + 1; p < iend - 1 && at < entry_taps; p++) {
            int64 x = j * r / len;
            r -= x;
            len -= j;
            w[at++] = (int)x;
        }
        if(r > 0 && at < entry_taps)
            w[at] = (int)r;
    }
}

void SampleRowOneTap(int32* acc, const RGBA* line, const SampleMap& map)
{
    const int* m = map.begin() + SAMPLE_MAP_HEADER;
    const RGBA* s = line;
    for(int n = map[0]; n--; m += 2, acc += 4) {
        s += m[0];
        // The shift applies the full weight of 256, so m[1] is not read.
        acc[0] = s->b << 8;
        acc[1] = s->g << 8;
        acc[2] = s->r << 8;
        acc[3] = s->a << 8;
    }
}

void SampleRowTwoTaps(int32* acc, const RGBA* line, const SampleMap& map)
{
    const int* m = map.begin() + SAMPLE_MAP_HEADER;
    const RGBA* s = line;
    for(int n = map[0]; n--; m += 3, acc += 4) {
        // s accumulates the offsets and may move backwards in a mirrored map.
        s += m[0];
        int w0 = m[1], w1 = m[2];
        acc[0] = w0 * s[0].b + w1 * s[1].b;
        acc[1] = w0 * s[0].g + w1 * s[1].g;
        acc[2] = w0 * s[0].r + w1 * s[1].r;
        acc[3] = w0 * s[0].a + w1 * s[1].a;
    }
}

void SampleRowThreeTaps(int32* acc, const RGBA* line, const SampleMap& map)
{
    const int* m = map.begin() + SAMPLE_MAP_HEADER;
    const RGBA* s = line;
    for(int n = map[0]; n--; m += 4, acc += 4) {
        s += m[0];
        int w0 = m[1], w1 = m[2], w2 = m[3];
        acc[0] = w0 * s[0].b + w1 * s[1].b + w2 * s[2].b;
        acc[1] = w0 * s[0].g + w1 * s[1].g + w2 * s[2].g;
        acc[2] = w0 * s[0].r + w1 * s[1].r + w2 * s[2].r;
        acc[3] = w0 * s[0].a + w1 * s[1].a + w2 * s[2].a;
    }
}

void SampleRowFourSpaced(int32* acc, const RGBA* line, const SampleMap& map)
{
    const int* m = map.begin() + SAMPLE_MAP_HEADER;
    int d = map[3];
    const RGBA* s = line;
    for(int n = map[0]; n--; m++, acc += 4) {
        s += m[0];
        const RGBA *a = s, *b = s + d, *c = s + 2 * d, *e = s + 3 * d;
        // Four samples times 64 give the same factor of 256 as the weighted samplers: 1020 << 6
        // equals 255 * 256.
        acc[0] = (a->b + b->b + c->b + e->b) << 6;
        acc[1] = (a->g + b->g + c->g + e->g) << 6;
        acc[2] = (a->r + b->r + c->r + e->r) << 6;
        acc[3] = (a->a + b->a + c->a + e->a) << 6;
    }
}

} // namespace Qor
