// Draw: the base behaviour of its operations and the entry points that forward to them.

#include "draw/target/draw.h"

#include "draw/raster/raster.h"
#include "draw/rescale/rescaler.h"
#include "foundation/numeric.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace Qor {

namespace {

// Beyond this an image on a target that takes bands is drawn 16 lines at a time.
constexpr int BAND_FREE_WIDTH = 2000;
// Supplies default behaviour for a drawing target and reduces the image entry points to a few
// virtual operations. The DrawImage overloads meet in DrawImageScaled, which converts to native
// coordinates, rescales if the size differs, and passes the result to DrawImagePart or, for large
// images, to DrawImageStrips band by band. DrawImagePart in turn falls back on DrawWholeImage,
// which does nothing until a target overrides it. Dash patterns and exact quarter-turn angles are
// stateless helpers beside the class.
constexpr int BAND_FREE_HEIGHT = 1500;
constexpr int IMAGE_BAND = 16;

} // namespace

Size Draw::GetPageSize() const
{
    return Size(1073741823, 1073741823);
}

void Draw::StartPage() {}
void Draw::EndPage() {}

Rect Draw::GetPaintRect() const
{
    // The limits are 2^30 - 1, so even the difference of the two edges, 2147483646, fits an int.
    return Rect(-1073741823, -1073741823, 1073741823, 1073741823);
}

void Draw::DrawWholeImage(int, int, const Image&, Color) {}

void Draw::DrawImagePart(int x, int y, const Image& img, const Rect& src, Color color)
{
    if(src == Rect(img.GetSize())) {
        DrawWholeImage(x, y, img, color);
        return;
    }
    // Clips to the target area and moves the origin there, so drawing the image at -src.left,
    // -src.top brings the wanted part to (x, y). End closes what ClipOffset opened.
    ClipOffset(Rect(x, y, x + src.Width(), y + src.Height()));
    DrawWholeImage(-src.left, -src.top, img, color);
    End();
}

void Draw::DrawPainting(const Rect&, const Painting&) {}

Size Draw::GetNativeDpi() const
{
    return IsDots() ? Size(600, 600) : Size(96, 96);
}

void Draw::BeginNative() {}
void Draw::EndNative() {}

int Draw::GetClipDepth() const
{
    return 0;
}

void Draw::DotsToNative(int& x, int& y) const
{
    if(!IsDots())
        return;
    Size dpi = GetNativeDpi();
    if(dpi.cx != 600 || dpi.cy != 600) {
        // At 300 dpi, for example, x = 300 becomes 150.
        x = ScaleInt(x, dpi.cx, 600);
        y = ScaleInt(y, dpi.cy, 600);
    }
}

// Position and size are changed in place, so the caller must go on with the converted values.
bool Draw::BeginNativeArea(dword flags, int& x, int& y, int& cx, int& cy)
{
    if(flags & NATIVE)
        return false;
    BeginNative();
    DotsToNative(x, y);
    DotsToNative(cx, cy);
    return true;
}

void Draw::DrawImageScaled(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color)
{
    dword flags = GetInfoFlags();
    bool native = BeginNativeArea(flags, x, y, cx, cy);
    // The limits apply to the native size, and exceeding one of them is enough for bands. A
    // coloured image, or a target without the band flag, takes the whole-image path at any size.
    if((cx <= BAND_FREE_WIDTH && cy <= BAND_FREE_HEIGHT) || !color.IsNullInstance() || !(flags & DRAW_IMAGE_BANDS)) {
        if(cx == src.Width() && cy == src.Height())
            DrawImagePart(x, y, img, src, color);
        else {
            Image scaled = RescaleImage(img, Size(cx, cy), src);
            DrawImagePart(x, y, scaled, Rect(scaled.GetSize()), color);
        }
    }
    else if(Rect(img.GetSize()).Contains(src)) {
        // Bands, so that a large image never exists twice in full.
        ImageRaster raster(img);
        Rescaler rescaler;
        // One Rescaler serves all bands, since GetLine carries on where the previous band stopped;
        // the bands must therefore be made from top to bottom.
        if(rescaler.Create(Size(cx, cy), raster, src))
            for(int top = 0; top < cy; top += IMAGE_BAND) {
                // The last band takes what is left: a height of 1510 ends with 6 lines at top =
                // 1504.
                PixelBuffer band(cx, cy - top < IMAGE_BAND ? cy - top : IMAGE_BAND);
                if(band.IsEmpty())
                    break;
                for(int line = 0; line < band.GetHeight(); line++)
                    rescaler.GetLine(band[line]);
                DrawImageStrips(x, y + top, Image(band));
            }
    }
    if(native)
        EndNative();
}

void Draw::DrawImage(int x, int y, int cx, int cy, const Image& img)
{
    DrawImageScaled(x, y, cx, cy, img, Rect(img.GetSize()), Color());
}

void Draw::DrawImage(int x, int y, const Image& img, const Rect& src)
{
    DrawImageScaled(x, y, src.Width(), src.Height(), img, src, Color());
}

void Draw::DrawImage(int x, int y, const Image& img)
{
    Size sz = img.GetSize();
    DrawImageScaled(x, y, sz.cx, sz.cy, img, Rect(sz), Color());
}

void Draw::DrawImage(int x, int y, const Image& img, Color color)
{
    // Returns here because DrawImageScaled does not stop at a Null colour and would still draw.
    if(color.IsNullInstance())
        return;
    Size sz = img.GetSize();
    DrawImageScaled(x, y, sz.cx, sz.cy, img, Rect(sz), color);
}

PenDashes GetPenDashes(int pen)
{
    // Static storage keeps the returned pointer valid after the call. The even lengths of the
    // patterns make each repeat start with a drawn part: 9 drawn, 6 skipped, 3 drawn, 6 skipped.
    static const byte dash[] = { 18, 6 };
    static const byte dot[] = { 3, 3 };
    static const byte dash_dot[] = { 9, 6, 3, 6 };
    static const byte dash_dot_dot[] = { 9, 3, 3, 3, 3, 3 };
    switch(pen) {
    case PEN_DASH:
        return { dash, 2 };
    case PEN_DOT:
        return { dot, 2 };
    case PEN_DASHDOT:
        return { dash_dot, 4 };
    case PEN_DASHDOTDOT:
        return { dash_dot_dot, 6 };
    default:
        return { nullptr, 0 };
    }
}

void ComputeAngleSinCos(int angle, double& sin, double& cos)
{
    // The remainder keeps the sign of angle, so -900 matches no case and goes through the general
    // formula.
    int r = angle % 3600;
    switch(r) {
    // Quarter turns are set directly because pi / 2 is inexact in a double and std::cos would
    // return a tiny non-zero value.
    case 0: sin = 0; cos = 1; return;
    case 900: sin = 1; cos = 0; return;
    case 1800: sin = 0; cos = -1; return;
    case 2700: sin = -1; cos = 0; return;
    }
    double a = r * std::numbers::pi / 1800;
    sin = std::sin(a);
    cos = std::cos(a);
}

} // namespace Qor
