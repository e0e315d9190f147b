// Cached server-side copies of images and their painting through Xrender.

#include "ctrl/x11/image/image_sys_data.h"

#include "ctrl/x11/display/x11_display.h"
#include "ctrl/x11/draw/system_draw.h"
#include "ctrl/x11/image/core_image_paint.h"
#include "ctrl/x11/image/x_picture_internal.h"
#include "draw/image_cache/made_image.h"

#include <X11/Xft/Xft.h>

#include <algorithm>

namespace Qor {

namespace {

constexpr int MAX_RECORDS = 1000;

// The picture painted once, straight from the pixels, and dropped again.
void PaintDirect(const Image& img, XPictureId dest, int x, int y)
{
    // The picture lives for this one call, so nothing stays on the server for an image that may
    // never be painted again.
    XPictureId p = CreateColorPicture(img, true);
    CompositePicture(p, 0, dest, 0, 0, x, y, img.GetWidth(), img.GetHeight());
    FreePicture(p);
}

} // namespace

ImageSysData::~ImageSysData()
{
    ForgetMadeImage(image);
    FreePicture(picture);
    FreePicture(mask);
}

int ImageSysDataMaker::Make(ImageSysData& object) const
{
    // The record holds its own reference to the image, which DropUnheld counts on.
    object.image = img;
    return (int)img.GetLength();
}

void ImageSysData::Paint(SystemDraw& w, int x, int y, const Rect& src, Color colour)
{
    Point offset = w.GetOffset();
    Rect sr;
    sr.left = std::max(src.left, 0);
    sr.top = std::max(src.top, 0);
    // Right and bottom never fall below left and top: for an image 10 wide, a src from 12 to 20
    // becomes 12 to 12, which is empty.
    sr.right = std::max(std::min(src.right, image.GetWidth()), sr.left);
    sr.bottom = std::max(std::min(src.bottom, image.GetHeight()), sr.top);
    if(sr.IsEmpty())
        return;
    int kind = image.GetKind();
    if(kind == IMAGE_EMPTY)
        return;
    if(kind == IMAGE_OPAQUE && !colour.IsNullInstance()) {
        w.DrawRect(x, y, image.GetWidth(), image.GetHeight(), colour);
        return;
    }
    // DrawRect above takes x and y as given; the calls below work in drawable coordinates, so the
    // offset is added here.
    int dx = x + offset.x;
    int dy = y + offset.y;
    if(!has_render) {
        PaintImageCore(w, image, sr, dx, dy, colour);
        return;
    }
    XPictureId dest = w.GetXftDraw() ? XftDrawPicture(w.GetXftDraw()) : 0;
    if(!dest)
        return;
    bool whole = sr == Rect(image.GetSize());
    // Pixels may have gone once the server held a copy; without one nothing can be sent.
    bool has_pixels = image.GetPixels() != nullptr;
    // The first whole paint of an opaque image leaves no copy behind; paint_count then sends the
    // next one on to the kept picture below.
    if(kind == IMAGE_OPAQUE && whole && paint_count == 0 && has_pixels) {
        PaintDirect(image, dest, dx, dy);
        paint_count = 1;
        return;
    }
    if(!colour.IsNullInstance()) {
        // One mask serves every colour, since the colour comes from the solid source picture. The
        // pixels are kept here, so the colour picture can still be built later.
        if(!mask && has_pixels)
            mask = CreateMaskPicture(image);
        if(mask)
            CompositePicture(GetSolidColorPicture(colour), mask, dest, sr.left, sr.top, dx, dy, sr.Width(),
                             sr.Height());
        return;
    }
    if(!picture && has_pixels) {
        picture = CreateColorPicture(image, kind == IMAGE_OPAQUE);
        // Released only after the upload, which reads them; later paints use the kept picture.
        ReleaseImagePixels(image);
    }
    if(picture)
        CompositePicture(picture, 0, dest, sr.left, sr.top, dx, dy, sr.Width(), sr.Height());
}

void ImageSysDataCache::DropUnheld()
{
    // A count of 1 means the record's own reference is the last one.
    cache.RemoveIf([](const ImageSysData& r) { return r.image.GetRefCount() == 1; });
}

// The size limit follows the screen: 1920 x 1080 gives 8,294,400. The cast comes first so that the
// product is computed in 64 bits.
void ImageSysDataCache::ShrinkToLimits() { Shrink(4 * (int64)screen_size.cx * screen_size.cy, MAX_RECORDS); }

ImageSysDataCache& GetImageSysDataCache()
{
    static ImageSysDataCache cache;
    return cache;
}

} // namespace Qor
