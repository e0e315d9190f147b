// ImageDraw: drawing into pixmaps and reading them back as an Image.

#include "ctrl/x11/image/image_draw.h"

#include "ctrl/x11/image/x_image_pixels.h"

#include "draw/image/pixel_buffer.h"
#include "foundation/assert.h"

#include <X11/Xft/Xft.h>

#include <algorithm>

namespace Qor {

namespace {

Vector<Rect> WholeClip(Size size) { return Vector<Rect>{ Rect(size) }; }

// The part r of the pixmap into out (already of r's size).
bool ReadPixmap(Pixmap pixmap, const Rect& r, PixelBuffer& out)
{
    int cx = r.Width(), cy = r.Height();
    XImage* xi = XGetImage(display, pixmap, r.left, r.top, cx, cy, AllPlanes, ZPixmap);
    if(!xi)
        return false;
    ReadXImagePixels(*xi, out.Begin(), cx, cy);
    XDestroyImage(xi);
    return true;
}

} // namespace

// The base is constructed before SystemDraw in both classes that use it, so the pixmap, GC and Xft
// drawable made here exist when SystemDraw is handed them.
ImageDrawPlane::ImageDrawPlane(Size size)
{
    QOR_ASSERT(display, "an image drawing plane made before the display is open");
    // X refuses a pixmap with a zero side, so a 0 x 0 drawing still gets one pixel; GetImage clips
    // to the real size and returns an empty image for it.
    plane_pixmap = XCreatePixmap(display, root, std::max(size.cx, 1), std::max(size.cy, 1), depth);
    plane_gc = XCreateGC(display, plane_pixmap, 0, nullptr);
    plane_xftdraw = XftDrawCreate(display, plane_pixmap, visual, colormap);
}

ImageDrawPlane::~ImageDrawPlane()
{
    if(!display)
        return;
    // The Xft drawable and the GC go before the pixmap they were made on.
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
        // A new pixmap's contents are undefined; black reads back as red 0, which is alpha 0.
        alpha->DrawRect(0, 0, std::max(size.cx, 1), std::max(size.cy, 1), Black());
    }
    return *alpha;
}

Image ImageDraw::GetImage(const Rect& part) const
{
    // XGetImage fails for a rectangle reaching outside the pixmap, so the part is cut first.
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
    // Colours were drawn at full strength, so they are scaled only once alpha is in place: red 200
    // under grey 128 ends near 100.
    b.Premultiply();
    return Image(b);
}

} // namespace Qor
