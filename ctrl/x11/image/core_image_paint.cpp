// Images blended in the program and put with the core protocol, for servers without RENDER.

#include "ctrl/x11/image/core_image_paint.h"

#include "ctrl/x11/display/x11_errors.h"
#include "ctrl/x11/draw/system_draw.h"
#include "ctrl/x11/image/x_image_pixels.h"

#include <algorithm>
#include <vector>

namespace Qor {

void PaintImageCore(SystemDraw& w, const Image& img, const Rect& src, int x, int y, Color colour)
{
    // Pixels a server copy replaced cannot be blended; no copy is made without RENDER.
    if(!img.GetPixels() || !w.GetDrawable() || !w.GetGC())
        return;
    Point offset = w.GetOffset();
    Rect clip = w.GetClip();
    clip.Offset(offset.x, offset.y);
    // Only the visible part is read and sent; the GC's clip list cuts the rest exactly.
    Rect d = Rect(x, y, x + src.Width(), y + src.Height()) & clip;
    if(d.IsEmpty())
        return;
    int cx = d.Width(), cy = d.Height();
    int sx = src.left + d.left - x, sy = src.top + d.top - y;
    bool opaque = img.GetKind() == IMAGE_OPAQUE && colour.IsNullInstance();
    std::vector<RGBA> pixels((size_t)cx * cy);
    if(!opaque) {
        // A window's part off the screen cannot be read: the request fails, not the program.
        bool previous = BeginErrorTrap();
        XImage* under = XGetImage(display, w.GetDrawable(), d.left, d.top, cx, cy, AllPlanes, ZPixmap);
        EndErrorTrap(previous);
        if(!under)
            return;
        ReadXImagePixels(*under, pixels.data(), cx, cy);
        XDestroyImage(under);
    }
    // Rounded as RENDER rounds, so a picture looks the same on either kind of server.
    auto scale = [](int v, int a) { return (v * a + 127) / 255; };
    for(int i = 0; i < cy; i++) {
        const RGBA* s = img[sy + i] + sx;
        RGBA* t = pixels.data() + (size_t)i * cx;
        for(int j = 0; j < cx; j++, s++, t++) {
            int a = s->a;
            if(opaque)
                *t = *s;
            else if(!colour.IsNullInstance()) // the shape in one colour
                *t = MakeRGBA(scale(colour.GetR(), a) + scale(t->r, 255 - a),
                              scale(colour.GetG(), a) + scale(t->g, 255 - a),
                              scale(colour.GetB(), a) + scale(t->b, 255 - a), 255);
            else
                *t = MakeRGBA(std::min(s->r + scale(t->r, 255 - a), 255), std::min(s->g + scale(t->g, 255 - a), 255),
                              std::min(s->b + scale(t->b, 255 - a), 255), 255);
        }
    }
    XImage* out = CreateXImageOf(pixels.data(), cx, cy);
    if(!out)
        return;
    XPutImage(display, w.GetDrawable(), w.GetGC(), out, 0, 0, d.left, d.top, cx, cy);
    XDestroyImage(out);
}

} // namespace Qor
