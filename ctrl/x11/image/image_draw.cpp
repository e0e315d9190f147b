// ImageDraw: drawing into pixmaps and reading them back as an Image.

#include "ctrl/x11/image/image_draw.h"

#include "draw/image/pixel_buffer.h"
#include "draw/image/pixel_format.h"
#include "foundation/assert.h"

#include <X11/Xft/Xft.h>

#include <algorithm>
#include <cstring>

namespace Qor {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "RGBA as a 32-bit word is 0xAARRGGBB");

namespace {

Vector<Rect> WholeClip(Size size) { return Vector<Rect>{ Rect(size) }; }

// The line layout of an image the server returned, for the default visual.
PixelFormat FormatOf(const XImage& xi, RGBA* palette)
{
    PixelFormat f;
    bool big = xi.byte_order == MSBFirst;
    if(xi.depth == 8) {
        int n = std::min(visual->map_entries, 256);
        XColor colours[256];
        for(int i = 0; i < n; i++)
            colours[i].pixel = (unsigned long)i;
        XQueryColors(display, colormap, colours, n);
        for(int i = 0; i < n; i++)
            palette[i] = MakeRGBA(colours[i].red >> 8, colours[i].green >> 8, colours[i].blue >> 8, 255);
        f.code = PixelFormat::PAL8;
    }
    else if(xi.depth == 15 || xi.depth == 16) {
        if(big)
            f.Set16BigEndian((uint32)visual->red_mask, (uint32)visual->green_mask, (uint32)visual->blue_mask);
        else
            f.Set16((uint32)visual->red_mask, (uint32)visual->green_mask, (uint32)visual->blue_mask);
    }
    else if(xi.bits_per_pixel == 32) {
        if(big)
            f.Set32BigEndian((uint32)visual->red_mask, (uint32)visual->green_mask, (uint32)visual->blue_mask, 0);
        else
            f.Set32((uint32)visual->red_mask, (uint32)visual->green_mask, (uint32)visual->blue_mask, 0);
    }
    else if(big)
        f.Set24BigEndian((uint32)visual->red_mask, (uint32)visual->green_mask, (uint32)visual->blue_mask);
    else
        f.Set24((uint32)visual->red_mask, (uint32)visual->green_mask, (uint32)visual->blue_mask);
    return f;
}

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

// The part r of the pixmap into out (already of r's size).
bool ReadPixmap(Pixmap pixmap, const Rect& r, PixelBuffer& out)
{
    int cx = r.Width(), cy = r.Height();
    XImage* xi = XGetImage(display, pixmap, r.left, r.top, cx, cy, AllPlanes, ZPixmap);
    if(!xi)
        return false;
    // Lines without padding follow each other as in out: one run, mostly in whole blocks.
    if(IsDirectBGRXLayout(*xi, *visual) && xi->bytes_per_line == 4 * cx)
        CopyOpaque(out.Begin(), xi->data, (int)out.GetLength());
    else {
        RGBA palette[256] = {};
        PixelFormat f = FormatOf(*xi, palette);
        for(int y = 0; y < cy; y++)
            f.ReadLine(out[y], (const byte*)xi->data + (size_t)y * xi->bytes_per_line, cx, palette);
    }
    XDestroyImage(xi);
    return true;
}

} // namespace

ImageDrawPlane::ImageDrawPlane(Size size)
{
    QOR_ASSERT(display, "an image drawing plane made before the display is open");
    plane_pixmap = XCreatePixmap(display, root, std::max(size.cx, 1), std::max(size.cy, 1), depth);
    plane_gc = XCreateGC(display, plane_pixmap, 0, nullptr);
    plane_xftdraw = XftDrawCreate(display, plane_pixmap, visual, colormap);
}

ImageDrawPlane::~ImageDrawPlane()
{
    if(!display)
        return;
    if(plane_xftdraw)
        XftDrawDestroy(plane_xftdraw);
    if(plane_gc)
        XFreeGC(display, plane_gc);
    if(plane_pixmap)
        XFreePixmap(display, plane_pixmap);
}

ImageDraw::AlphaPlane::AlphaPlane(Size size)
    : ImageDrawPlane(size), SystemDraw(plane_pixmap, plane_gc, plane_xftdraw, WholeClip(size))
{}

ImageDraw::ImageDraw(Size size)
    : ImageDrawPlane(size), SystemDraw(plane_pixmap, plane_gc, plane_xftdraw, WholeClip(size)), size(size)
{}

Draw& ImageDraw::GetAlphaDraw()
{
    if(!alpha) {
        alpha.Create(size);
        alpha->DrawRect(0, 0, std::max(size.cx, 1), std::max(size.cy, 1), Black());
    }
    return *alpha;
}

Image ImageDraw::GetImage(const Rect& part) const
{
    Rect r = part & Rect(size);
    if(r.IsEmpty())
        return Image();
    PixelBuffer b(r.Width(), r.Height());
    if(b.IsEmpty() || !ReadPixmap(plane_pixmap, r, b))
        return Image();
    if(!alpha) {
        // Every layout reads back opaque: there is nothing to premultiply or to scan for.
        b.SetKind(IMAGE_OPAQUE);
        return Image(b);
    }
    PixelBuffer a(r.Width(), r.Height());
    if(!ReadPixmap(alpha->GetDrawable(), r, a))
        return Image();
    for(RGBA *t = b.Begin(), *s = a.Begin(); t < b.End(); t++, s++)
        t->a = s->r;
    b.Premultiply();
    return Image(b);
}

bool IsDirectBGRXLayout(const XImage& xi, const Visual& v)
{
    // Depths 8, 15 and 16 never qualify, whatever their bits a pixel.
    return xi.depth >= 24 && xi.bits_per_pixel == 32 && xi.byte_order == LSBFirst && v.red_mask == 0xFF0000 &&
           v.green_mask == 0xFF00 && v.blue_mask == 0xFF;
}

} // namespace Qor
