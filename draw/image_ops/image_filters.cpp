// The filter engine, the etch filter and the per-pixel transforms.

#include "draw/image_ops/image_filters.h"

#include "draw/raster/raster.h"
#include "draw/raster/raster_encoder.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace Qor {

namespace {

// A copy of the image with each pixel transformed, keeping the source's spots.
Image MapPixels(const Image& img, const std::function<RGBA(RGBA)>& f)
{
    if(img.IsEmpty())
        return Image();
    PixelBuffer b(img.GetWidth(), img.GetHeight());
    if(b.IsEmpty())
        return Image();
    const RGBA* s = img.GetPixels();
    RGBA* t = b.Begin();
    for(int64 i = 0, n = img.GetLength(); i < n; i++)
        t[i] = f(s[i]);
    b.CopySpots(img);
    return Image(b);
}

RGBA Straight(RGBA p)
{
    // Works in place on the parameter, which is a copy, so the caller's pixel is unchanged.
    UnmultiplyPixels(&p, &p, 1);
    return p;
}

RGBA Premultiplied(RGBA p)
{
    PremultiplyPixels(&p, &p, 1);
    return p;
}

int Grey(RGBA p)
{
    // The weights add up to 256, so white gives exactly 255 and a neutral grey keeps its value.
    return (77 * p.r + 151 * p.g + 28 * p.b) >> 8;
}

byte Clamp255(int v)
{
    return (byte)std::clamp(v, 0, 255);
}

bool IsDarkAndOpaque(RGBA p)
{
    // Both limits matter at the edge: alpha 128 fails, and a neutral 166 (sum 498) counts as dark
    // while 167 (sum 501) does not.
    return p.a > 128 && p.r + p.g + p.b <= 499;
}

} // namespace

RGBA sEtchFilter::Filter(const RGBA* above, const RGBA* row, const RGBA*)
{
    // row[1] is the pixel itself and above[0] its upper left neighbour. A lone dark pixel at (4,
    // 4) gives grey there and white at (5, 5); were (5, 5) dark too, its own grey would win
    // because that test comes first.
    RGBA c = row[1], t = above[0];
    if(IsDarkAndOpaque(c))
        return MakeRGBA(0x80, 0x80, 0x80, c.a);
    if(IsDarkAndOpaque(t))
        return MakeRGBA(0xFF, 0xFF, 0xFF, t.a);
    return MakeRGBA(0, 0, 0, 0);
}

Image ApplyImageFilter9(const Image& img, ImageFilter9& filter)
{
    Size sz = img.GetSize();
    if(sz.cx <= 0 || sz.cy <= 0)
        return Image();
    ImageRaster raster(img);
    ImageEncoder encoder;
    encoder.Start(sz);
    if(!encoder.GetCurrentLine())
        return Image();
    int w = sz.cx;
    // Each line with its edge pixels repeated once on either side.
    std::vector<RGBA> lines[3];
    auto load = [&](std::vector<RGBA>& into, int y) {
        RasterLine line = raster.GetLine(y);
        const RGBA* p = line.GetRGBA();
        into.resize(w + 2);
        std::copy(p, p + w, into.begin() + 1);
        into[0] = p[0];
        into[w + 1] = p[w - 1];
    };
    for(int y = 0; y < sz.cy; y++) {
        // At the top and bottom the row itself stands in for the missing neighbour, so an image
        // one row high passes the same row three times.
        load(lines[0], std::max(y - 1, 0));
        load(lines[1], y);
        load(lines[2], std::min(y + 1, sz.cy - 1));
        RGBA* out = encoder.GetCurrentLine();
        // Pixel x sits at index x + 1 of a padded line, so a pointer to index x starts at its left
        // neighbour. At x = w - 1 the filter may read up to index w + 1, the last one.
        for(int x = 0; x < w; x++)
            out[x] = filter.Filter(&lines[0][x], &lines[1][x], &lines[2][x]);
        encoder.WriteLine();
    }
    return encoder.GetImage();
}

Image EtchImage(const Image& img)
{
    sEtchFilter etch;
    // The filter pairs full 0x80 or 0xFF channels with the source's alpha, so its result has to be
    // multiplied by alpha afterwards.
    return Premultiply(ApplyImageFilter9(Premultiply(img), etch));
}

Image GrayscaleImage(const Image& img, int amount)
{
    return MapPixels(img, [&](RGBA p) {
        int g = Grey(p);
        // Amount 0 keeps the channel and 256 gives pure grey: 200 with grey 100 at amount 128
        // becomes 150. A weighted sum needs no unmultiplying first.
        auto mix = [&](int c) { return Clamp255((c * (256 - amount) + amount * g) >> 8); };
        return RGBA{mix(p.b), mix(p.g), mix(p.r), p.a};
    });
}

Image AdaptImageToDarkFace(const Image& img)
{
    return MapPixels(img, [](RGBA src) {
        // Brightness is judged on the straight colour; otherwise a faint white pixel would count
        // as dark.
        RGBA p = Straight(src);
        int g = Grey(p);
        if(g < 40) {
            // Raises all channels equally until the largest is 255, which keeps their differences:
            // 10, 20, 30 becomes 235, 245, 255.
            int m = 255 - std::max({p.r, p.g, p.b});
            p.r = Clamp255(p.r + m);
            p.g = Clamp255(p.g + m);
            p.b = Clamp255(p.b + m);
        }
        else if(g > 216) {
            // Mirrors the smallest channel and shifts the others along with it: 230, 240, 250 has
            // m = 460 and becomes 25, 35, 45.
            int m = 2 * std::min({p.r, p.g, p.b});
            p.r = Clamp255(p.r - m + 255);
            p.g = Clamp255(p.g - m + 255);
            p.b = Clamp255(p.b - m + 255);
        }
        return Premultiplied(p);
    });
}

Image AdjustImageContrast(const Image& img, int amount)
{
    return MapPixels(img, [&](RGBA src) {
        RGBA p = Straight(src);
        // Amount 256 changes nothing and 0 turns every channel into 128. At 512, 200 would reach
        // 272 and is held at 255.
        auto scale = [&](int c) { return Clamp255((((c - 128) * amount) >> 8) + 128); };
        return Premultiplied(RGBA{scale(p.b), scale(p.g), scale(p.r), p.a});
    });
}

Image FillImageShape(const Image& img, Color color)
{
    RGBA c = color.ToRGBA();
    // Only the source's alpha is used; its colours and the alpha of the given colour play no part.
    return MapPixels(img, [&](RGBA p) { return Premultiplied(RGBA{c.b, c.g, c.r, p.a}); });
}

} // namespace Qor
