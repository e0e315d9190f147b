// Pixels of X images to and from RGBA through the default visual's channel masks.

#include "ctrl/x11/image/x_image_pixels.h"

#include "ctrl/x11/display/x11_display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Qor {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "RGBA as a 32-bit word is 0xAARRGGBB");

namespace {

// N pixels of RGBA's byte order with the alpha byte set, through a local block: a full
// block has a fixed trip count that the compiler vectorises.
template <int N>
void CopyOpaqueBlock(RGBA* t, const char* s)
{
    uint32 w[N];
    memcpy(w, s, sizeof w);
    for(int i = 0; i < N; i++)
        w[i] |= 0xFF000000;
    memcpy((void*)t, w, sizeof w);
}

void CopyOpaque(RGBA* t, const char* s, int n)
{
    int i = 0;
    for(; i + 16 <= n; i += 16)
        CopyOpaqueBlock<16>(t + i, s + 4 * i);
    for(; i < n; i++)
        CopyOpaqueBlock<1>(t + i, s + 4 * i);
}

// The pixel value at s of a whole-byte layout, in the image's byte order.
unsigned long LoadPixel(const byte* s, int bytes, bool msb_first)
{
    unsigned long v = 0;
    for(int i = 0; i < bytes; i++)
        v |= (unsigned long)s[msb_first ? i : bytes - 1 - i] << 8 * (bytes - 1 - i);
    return v;
}

// The colours of the colormap's first 256 cells; the palette visuals this serves have no
// more (a deeper one reads its higher cells as black).
void ReadColormap(RGBA* palette)
{
    int n = std::clamp(visual->map_entries, 0, 256);
    XColor colours[256];
    for(int i = 0; i < n; i++)
        colours[i].pixel = (unsigned long)i;
    XQueryColors(display, colormap, colours, n);
    for(int i = 0; i < 256; i++)
        palette[i] = i < n ? MakeRGBA(colours[i].red >> 8, colours[i].green >> 8, colours[i].blue >> 8, 255)
                           : MakeRGBA(0, 0, 0, 255);
}

} // namespace

int PixelChannel(unsigned long pixel, unsigned long mask)
{
    if(mask == 0)
        return 0;
    unsigned long field = mask >> __builtin_ctzl(mask);
    unsigned long v = (pixel & mask) >> __builtin_ctzl(mask);
    if(field == 255)
        return (int)v;
    // In 64 bits: a 32-bit field times 255 must not wrap.
    return (int)(((unsigned long long)v * 255 + field / 2) / field);
}

void ReadXImagePixels(const XImage& xi, RGBA* out, int cx, int cy)
{
    if(IsDirectBGRXLayout(xi, *visual)) {
        // Lines without padding follow each other as in out: one run, mostly in whole blocks.
        if(xi.bytes_per_line == 4 * cx)
            CopyOpaque(out, xi.data, cx * cy);
        else
            for(int y = 0; y < cy; y++)
                CopyOpaque(out + (size_t)y * cx, xi.data + (size_t)y * xi.bytes_per_line, cx);
        return;
    }
    XImage& image = const_cast<XImage&>(xi); // XGetPixel takes no const image
    if(palette_mode) {
        RGBA palette[256];
        ReadColormap(palette);
        for(int y = 0; y < cy; y++)
            for(int x = 0; x < cx; x++)
                *out++ = palette[XGetPixel(&image, x, y) & 255];
        return;
    }
    unsigned long rm = visual->red_mask, gm = visual->green_mask, bm = visual->blue_mask;
    int bytes = xi.bits_per_pixel / 8;
    bool whole = xi.bits_per_pixel % 8 == 0 && bytes >= 1 && bytes <= 4;
    for(int y = 0; y < cy; y++) {
        const byte* s = (const byte*)xi.data + (size_t)y * xi.bytes_per_line;
        for(int x = 0; x < cx; x++, s += bytes) {
            unsigned long p = whole ? LoadPixel(s, bytes, xi.byte_order == MSBFirst) : XGetPixel(&image, x, y);
            *out++ = MakeRGBA(PixelChannel(p, rm), PixelChannel(p, gm), PixelChannel(p, bm), 255);
        }
    }
}

XImage* CreateXImageOf(const RGBA* pixels, int cx, int cy)
{
    XImage* xi = XCreateImage(display, visual, (unsigned)depth, ZPixmap, 0, nullptr, (unsigned)cx, (unsigned)cy, 32, 0);
    if(!xi)
        return nullptr;
    // Freed by XDestroyImage, with free.
    xi->data = (char*)malloc((size_t)xi->bytes_per_line * cy);
    if(!xi->data) {
        XDestroyImage(xi);
        return nullptr;
    }
    for(int y = 0; y < cy; y++)
        for(int x = 0; x < cx; x++, pixels++)
            XPutPixel(xi, x, y, pixel_function(pixels->r, pixels->g, pixels->b));
    return xi;
}

bool IsDirectBGRXLayout(const XImage& xi, const Visual& v)
{
    // Depths 8, 15 and 16 never qualify, whatever their bits a pixel.
    return xi.depth >= 24 && xi.bits_per_pixel == 32 && xi.byte_order == LSBFirst && v.red_mask == 0xFF0000 &&
           v.green_mask == 0xFF00 && v.blue_mask == 0xFF;
}

} // namespace Qor
