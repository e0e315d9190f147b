// Mouse cursors from images and the stock-cursor marker images.

#include "ctrl/x11/image/cursor.h"

#include "ctrl/x11/display/x11_display.h"
#include "ctrl/x11/image/x_picture_internal.h"
#include "draw/image/pixel_buffer.h"

#include <X11/cursorfont.h>
#include <X11/extensions/Xrender.h>

#include <algorithm>
#include <vector>

namespace Qor {

namespace {

Image MarkerImage(int shape)
{
    PixelBuffer b(32, 32);
    std::fill(b.Begin(), b.End(), RGBA{});
    Image img(b);
    img.SetAuxData(shape + 1);
    return img;
}

// Each marker is built on first use and kept to the end of the process.
template <int SHAPE>
Image StockMarker()
{
    static Image img = MarkerImage(SHAPE);
    return img;
}

// A core cursor has two colours and no partial alpha: a pixel at least half covered shows,
// black where it is dark, white where it is light.
Cursor CreateCoreCursor(const Image& img, Point hot)
{
    ::Display* d = display;
    int cx = img.GetWidth(), cy = img.GetHeight();
    int stride = (cx + 7) / 8;
    std::vector<char> shape((size_t)stride * cy), mask((size_t)stride * cy);
    for(int y = 0; y < cy; y++)
        for(int x = 0; x < cx; x++) {
            RGBA p = img[y][x];
            char bit = (char)(1 << (x & 7));
            if(p.a >= 128)
                mask[(size_t)y * stride + x / 8] |= bit;
            // Premultiplied: dark is below half the pixel's own alpha.
            if(2 * (p.r * 30 + p.g * 59 + p.b * 11) < 100 * p.a)
                shape[(size_t)y * stride + x / 8] |= bit;
        }
    Pixmap source = XCreateBitmapFromData(d, root, shape.data(), (unsigned)cx, (unsigned)cy);
    Pixmap mask_map = XCreateBitmapFromData(d, root, mask.data(), (unsigned)cx, (unsigned)cy);
    XColor black = {}, white = {};
    white.red = white.green = white.blue = 0xFFFF;
    Cursor c = XCreatePixmapCursor(d, source, mask_map, &black, &white, (unsigned)hot.x, (unsigned)hot.y);
    XFreePixmap(d, source);
    XFreePixmap(d, mask_map);
    return c;
}

} // namespace

XCursorId CreateXCursor(const Image& img)
{
    ::Display* d = display;
    if(img.GetAuxData() >= 1)
        return XCreateFontCursor(d, (unsigned)(img.GetAuxData() - 1));
    // Nothing to upload, and a pixmap of 0 x 0 is an X error: the arrow stands in.
    if(img.IsEmpty() || !img.GetPixels())
        return XCreateFontCursor(d, XC_left_ptr);
    Point hot(std::clamp(img.GetHotSpot().x, 0, img.GetWidth() - 1),
              std::clamp(img.GetHotSpot().y, 0, img.GetHeight() - 1));
    if(!has_render)
        return CreateCoreCursor(img, hot);
    XPictureId picture = CreateColorPicture(img, false);
    Cursor c = XRenderCreateCursor(d, picture, hot.x, hot.y);
    FreePicture(picture);
    return c;
}

Image CursorArrowImage() { return StockMarker<XC_left_ptr>(); }

Image CursorTextImage() { return StockMarker<XC_xterm>(); }

Image CursorResizeHorizontalImage() { return StockMarker<XC_sb_h_double_arrow>(); }

Image VerticalResizeCursor() { return StockMarker<XC_sb_v_double_arrow>(); }

Image CornerResizeCursor() { return StockMarker<XC_bottom_right_corner>(); }

Image HandCursor() { return StockMarker<XC_hand1>(); }

} // namespace Qor
