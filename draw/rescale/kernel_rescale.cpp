// The kernel-table cache and the kernel rescale's taps.

#include "draw/rescale/kernel_rescale.h"

#include "draw/rescale/kernel_rows_internal.h"
#include "draw/rescale/rescaler.h"
#include "foundation/timing.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace Qor {

namespace {

// Resamples an image with a kernel function held as a table of fixed-point weights.
// RescaleFiltered turns a filter number into a kernel and radius, and RescaleWithKernel lists the
// weighted source pixels, or taps, of every column once and of each row as it is reached.
// KernelRows combines both lists into output pixels. The tables stay in a process-wide list.
struct KernelTable {
    RescaleKernel kernel;
    int radius;
    int bits;
    // Growth of the cache moves the entries but not the arrays they own, so pointers already
    // handed out stay valid.
    std::unique_ptr<int32[]> table;
};

// A few dozen tables at most (ten kernels, four precisions): a list is enough.
std::vector<KernelTable>& KernelTableCache()
{
    static std::vector<KernelTable> cache;
    return cache;
}

TimingCounter& GenKernelCounter()
{
    static TimingCounter counter("GenKernel");
    return counter;
}

// The 2t taps of destination pixel x along an axis of length source pixels from first.
void AppendTaps(std::vector<KernelTap>& out, int x, int64 length, int dest, int taps, int first, int limit,
                const int32* table, int radius, int bits)
{
    int64 one = int64(1) << bits;
    int64 step = (length << bits) / dest;
    int n = 2 * radius << bits;
    // Maps the centre of pixel x to source pixels in fixed point. With length 4, dest 2 and bits
    // 8, step is 512 and x = 0 gives c = 128, halfway between source pixels 0 and 1: i = 0, f =
    // 128.
    int64 c = ((int64(x) * length) << bits) / dest - ((one - step) >> 1);
    int64 i = c >> bits;
    int64 f = c - i * one;
    for(int k = 1 - taps; k <= taps; k++) {
        // Squeezes the tap's distance from the centre into the kernel's radius. With 2 taps,
        // radius 1, f = 128 and k = 0 the index is -64 + 256 = 192, the kernel at -0.25.
        int64 index = ((k * one - f) * radius) / taps + radius * one;
        // Repeats the edge pixels of the source rectangle; the clamp to limit below covers a
        // rectangle reaching outside the image.
        int64 src = std::clamp<int64>(k + i, 0, length - 1) + first;
        out.push_back({ table[std::clamp<int64>(index, 0, n)], (int)std::clamp<int64>(src, 0, limit - 1) });
    }
}

} // namespace

const int32* GetKernelTable(RescaleKernel kernel, int radius, int bits)
{
    for(const KernelTable& t : KernelTableCache())
        if(t.kernel == kernel && t.radius == radius && t.bits == bits)
            return t.table.get();
    TimingCounter& counter = GenKernelCounter();
    counter.Start();
    int one = 1 << bits;
    int n = 2 * radius * one;
    KernelTable entry{ kernel, radius, bits, std::unique_ptr<int32[]>(new int32[n + 1]) };
    for(int i = 0; i <= n; i++)
        entry.table[i] = (int32)(kernel((double)i / one - radius) * one);
    const int32* table = entry.table.get();
    KernelTableCache().push_back(std::move(entry));
    counter.End();
    return table;
}

void RescaleFiltered(Image& out, const Image& source, Size destination, const Rect& source_rect, int filter,
                     BoolCallback2<int, int> progress)
{
    // This path does not consult progress.
    if(filter == INT_MIN) {
        out = RescaleImage(source, destination, source_rect);
        return;
    }
    if(filter < 0 || filter >= RESCALE_FILTER_COUNT) {
        out.Clear();
        return;
    }
    RescaleWithKernel(out, source, destination, source_rect, RescaleFilters[filter].kernel,
                      RescaleFilters[filter].radius, progress);
}

void RescaleWithKernel(Image& out, const Image& source, Size destination, const Rect& source_rect, RescaleKernel kernel,
                       int radius, BoolCallback2<int, int> progress)
{
    // Every early return thus gives the empty Image; out must not be the same object as source,
    // which is read afterwards.
    out.Clear();
    int64 w = (int64)source_rect.right - source_rect.left, h = (int64)source_rect.bottom - source_rect.top;
    Size isz = source.GetSize();
    // Pixels are read straight from the source, so nothing outside it may be asked for.
    if(w < 1 || h < 1 || destination.cx < 1 || destination.cy < 1 || radius < 1 || isz.cx < 1 || isz.cy < 1 ||
       w > INT_MAX / 2 || h > INT_MAX / 2 || !IsValidImageSize(destination.cx, destination.cy))
        return;
    // Shrinking widens the kernel by the whole-number ratio: 1000 to 300 pixels at radius 3 gives
    // 3 * 3 = 9, so 18 taps per column. Enlarging keeps the plain radius.
    int tx = (int)std::max<int64>(1, w / destination.cx) * radius;
    int ty = (int)std::max<int64>(1, h / destination.cy) * radius;
    tx = std::min(tx, 31);
    ty = std::min(ty, 31);
    // Both axes share one table, so the larger tap count sets the precision, from 8 bits below 8
    // down to 5 bits at 24 to 31.
    int bits = 8 - std::max(tx, ty) / 8;
    const int32* table = GetKernelTable(kernel, radius, bits);
    std::vector<KernelTap> htaps;
    htaps.reserve((size_t)destination.cx * 2 * tx);
    for(int x = 0; x < destination.cx; x++)
        AppendTaps(htaps, x, w, destination.cx, tx, source_rect.left, isz.cx, table, radius, bits);
    PixelBuffer b(destination.cx, destination.cy);
    if(b.IsEmpty())
        return;
    // 2 * ty is also the number of source rows whose horizontal sums are kept for reuse by later
    // output rows.
    KernelRows rows(source, htaps, 2 * tx, 2 * ty, destination.cx);
    std::vector<KernelTap> vtaps;
    for(int y = 0; y < destination.cy; y++) {
        // Asked before row y is made, so a stop keeps rows 0 to y - 1.
        if(progress.IsTrue() || (progress && progress(y, destination.cy))) {
            // The rows not reached stay transparent.
            FillPixels(b[y], RGBA{ 0, 0, 0, 0 }, (int)((destination.cy - y) * (int64)destination.cx));
            break;
        }
        vtaps.clear();
        AppendTaps(vtaps, y, h, destination.cy, ty, source_rect.top, isz.cy, table, radius, bits);
        rows.Row(b[y], vtaps);
    }
    out = Image(b);
}
} // namespace Qor
