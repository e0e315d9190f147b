// Rescaler: horizontally sampled rows in a ring combined by the vertical map; the Image
// and encoder entry points.

#include "draw/rescale/rescaler.h"

#include "draw/raster/raster_encoder.h"

#include <cstring>

namespace Qor {

// Produces a rescaled image line by line from a raster. Create turns each axis into a sample map,
// picks the row sampler for the horizontal tap count and puts a cursor on the vertical map.
// GetLine then has to run from the top down, because the cursor moves through entries whose row
// offsets are relative to the previous entry. Horizontal sums carry a factor of 256 and the
// vertical step another, which the closing shift removes. RescaleThroughEncoder drives this loop,
// and the RescaleImage overloads end there unless the image can be returned unchanged.
bool Rescaler::Create(Size destination, Raster& src, const Rect& r)
{
    source = &src;
    size = destination;
    // Stays -1 on every early return below, which makes GetLine hand out transparent lines.
    state = -1;
    line_y = 0;
    if(size.cx <= 0 || size.cy <= 0 || !IsValidImageSize(size.cx, size.cy))
        return false;
    source_size = src.GetSize();
    x0 = 0;
    x1 = size.cx;
    BuildSampleMap(hmap, x0, x1, 0, size.cx, r.left, r.right, 0, source_size.cx, 1, 256);
    if(hmap.IsEmpty())
        return false;
    y0 = 0;
    y1 = size.cy;
    BuildSampleMap(vmap, y0, y1, 0, size.cy, r.top, r.bottom, 0, source_size.cy, 1, 256);
    if(vmap.IsEmpty())
        return false;
    static const RowSampler samplers[] = {SampleRowOneTap, SampleRowTwoTaps, SampleRowThreeTaps,
                                          SampleRowFourSpaced};
    int htaps = hmap[1];
    if(htaps < 1 || htaps > 4)
        return false;
    sampler = samplers[htaps - 1];
    vtaps = vmap[1];
    vstep = vmap[3];
    vfour = vtaps == 4;
    row_ints = size.cx * 4;
    // One row of sums per vertical tap, left uninitialised here; GetLine clears a row before
    // sampling into it.
    acc.reset(new int32[(size_t)vtaps * row_ints]);
    cursor = vmap.begin() + SAMPLE_MAP_HEADER;
    entries_left = vmap[0];
    first_row = cursor[0];
    rows_held = 0;
    row = 0;
    // Lines cached from an earlier Create may belong to another raster; y = -1 matches no source
    // row.
    for(Slot& s : slot) {
        s.line = RasterLine();
        s.y = -1;
    }
    next_slot = 0;
    state = 0;
    return true;
}

// The pointer comes from a cache slot, so it must be used before the fourth further miss replaces
// that slot.
const RGBA* Rescaler::GetSourceLine(int y)
{
    for(Slot& s : slot)
        if(s.y == y)
            return s.line.GetRGBA();
    Slot& s = slot[next_slot];
    next_slot = (next_slot + 1) & 3;
    s.line = source->GetLine(y);
    s.y = y;
    return s.line.GetRGBA();
}

// The caller zeroes into first, because the sampler writes just the entries of the map, starting
// at pixel x0.
void Rescaler::Sample(int y, int32* into)
{
    // Entries clipped away on the left stay transparent.
    sampler(into + x0 * 4, GetSourceLine(y), hmap);
}

void Rescaler::GetLine(RGBA* out)
{
    int y = line_y++;
    // Lines outside y0 … y1 leave the cursor alone, so the first map entry still belongs to line
    // y0.
    if(state < 0 || entries_left <= 0 || y < y0 || y >= y1) {
        memset(out, 0, size.cx > 0 ? size.cx * sizeof(RGBA) : 0);
        return;
    }
    row += cursor[0];
    int n = row_ints;
    if(vfour) {
        for(int k = 0; k < 4; k++) {
            memset(acc.get() + k * n, 0, n * sizeof(int32));
            Sample(row + k * vstep, acc.get() + k * n);
        }
        const int32 *a = acc.get(), *b = a + n, *c = b + n, *d = c + n;
        byte* o = (byte*)out;
        // Each sum is at most 255 * 256 and four are added, a total factor of 1024: 4 * 65280 >>
        // 10 is 255.
        for(int i = 0; i < n; i++)
            o[i] = (byte)((a[i] + b[i] + c[i] + d[i]) >> 10);
        cursor += 1;
    }
    else {
        int c = vtaps;
        // acc is a ring holding rows first_row to first_row + rows_held - 1, row r in slot r % c.
        // With c = 2 and rows 0 and 1 held, row = 1 needs row 2, which overwrites row 0 in slot 0
        // and moves first_row to 1.
        while(first_row + rows_held < row + c) {
            int r = first_row + rows_held;
            int32* into = acc.get() + (r % c) * n;
            memset(into, 0, n * sizeof(int32));
            Sample(r, into);
            if(rows_held == c)
                first_row++;
            else
                rows_held++;
        }
        // A vertically mirrored map walks upwards, so the window grows at its front. When it is
        // full, the new row takes the slot of the last one, hence the cap at c.
        while(row < first_row) {
            first_row--;
            int32* into = acc.get() + (first_row % c) * n;
            memset(into, 0, n * sizeof(int32));
            Sample(first_row, into);
            rows_held = std::min(rows_held + 1, c);
        }
        const int* w = cursor + 1;
        byte* o = (byte*)out;
        if(c == 1) {
            const int32* a = acc.get() + (row % c) * n;
            // A single tap has the whole unit of 256 as its weight, so the map's weight is not
            // read.
            for(int i = 0; i < n; i++)
                o[i] = (byte)((256 * a[i]) >> 16);
        }
        else if(c == 2) {
            // The enlargement case: two rows, kept apart so the loop vectorises.
            const int32* a = acc.get() + (row % 2) * n;
            const int32* b = acc.get() + ((row + 1) % 2) * n;
            int w0 = w[0], w1 = w[1];
            for(int i = 0; i < n; i++)
                o[i] = (byte)((w0 * a[i] + w1 * b[i]) >> 16);
        }
        else {
            const int32* rows[3];
            for(int k = 0; k < c; k++)
                rows[k] = acc.get() + ((row + k) % c) * n;
            for(int i = 0; i < n; i++) {
                // Weights add up to 256 on both axes, so the sum peaks at 255 * 65536, which fits
                // an int and shifts down to 255.
                int sum = 0;
                for(int k = 0; k < c; k++)
                    sum += w[k] * rows[k][i];
                o[i] = (byte)(sum >> 16);
            }
        }
        cursor += c + 1;
    }
    entries_left--;
}

bool RescaleThroughEncoder(RasterEncoder& encoder, Size destination, Raster& source, const Rect& source_rect,
                           BoolCallback2<int, int> progress)
{
    encoder.Start(destination, source);
    // An empty destination counts as done; any other size the encoder did not take is a failure.
    if(encoder.GetSize() != destination || !encoder.GetCurrentLine())
        return destination.cx == 0 || destination.cy == 0;
    Rescaler rescaler;
    // The result is not needed: after a failed Create the loop still writes every line, all
    // transparent.
    rescaler.Create(destination, source, source_rect);
    for(int y = 0; y < destination.cy; y++) {
        if(progress.IsTrue() || (progress && progress(y, destination.cy)))
            return false;
        rescaler.GetLine(encoder.GetCurrentLine());
        encoder.WriteLine();
    }
    return true;
}

Image RescaleImage(const Image& img, Size destination, const Rect& source_rect)
{
    Size isz = img.GetSize();
    // Same size and the whole source: the image itself is returned, with no resampling or
    // rounding.
    if(destination == isz && source_rect == Rect(isz))
        return img;
    ImageRaster raster(img);
    ImageEncoder encoder;
    RescaleThroughEncoder(encoder, destination, raster, source_rect);
    return encoder.GetImage();
}

Image RescaleImage(const Image& img, Size destination)
{
    if(destination == img.GetSize())
        return img;
    return RescaleImage(img, destination, Rect(img.GetSize()));
}

Image RescaleImage(const Image& img, int cx, int cy)
{
    return RescaleImage(img, Size(cx, cy));
}

} // namespace Qor
