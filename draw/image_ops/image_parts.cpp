// Copies, cut-outs, blending a part into a buffer, background measurements and frames.

#include "draw/image_ops/image_parts.h"

#include "draw/look/sys_colors.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Qor {

// Makes new images by filling a PixelBuffer and wrapping it in an Image, and takes measurements
// from drawn ones. Copies that only change spots or add a frame start from CopyOf, while cut-outs
// begin with a fresh buffer. Recovering alpha from two backgrounds handles pixels as whole 32-bit
// words, which is why the byte order is asserted here.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "RGBA as a 32-bit word is 0xAARRGGBB");

namespace {

// An empty image gives an empty buffer, without its spots or dots; callers that draw into the
// result must test for that.
PixelBuffer CopyOf(const Image& img)
{
    PixelBuffer b(img.GetWidth(), img.GetHeight());
    if(!b.IsEmpty()) {
        memcpy((void*)b.Begin(), img.GetPixels(), (size_t)img.GetLength() * sizeof(RGBA));
        b.CopySpots(img);
        b.SetDots(img.GetDots());
    }
    return b;
}

uint32 Word(RGBA p)
{
    uint32 w;
    // Copied rather than read through a cast pointer, which would break the aliasing rules.
    memcpy(&w, &p, 4);
    return w;
}

// The alpha of a pixel drawn on white and on black: on black red is the drawing's
// premultiplied red, on white 255 - alpha more, so their difference less one is alpha (255
// when they are equal).
uint32 TwoBackgroundsAlpha(uint32 on_white, uint32 on_black) { return ((on_black >> 16) - (on_white >> 16) - 1) & 255; }

// The pixel of alpha a drawn as k on black, unmultiplied, truncated to a byte and multiplied
// again as PremultiplyPixels does: colours a theme draws beyond their alpha wrap.
RGBA TwoBackgroundsPixel(RGBA k, int a)
{
    if(a == 255)
        return RGBA{ k.b, k.g, k.r, 255 };
    // Must come before the division by a below.
    if(a == 0)
        return RGBA{};
    // Adds 1 from alpha 128 up, so that the shift by 8 scales by nearly a / 255.
    int m = a + (a >> 7);
    // With a = 100, a channel of 50 becomes 127 and then 49. A channel of 120 exceeds the alpha:
    // 306 wraps to 50 and ends as 19.
    auto channel = [&](int c) { return (byte)((byte)(c * 255 / a) * m >> 8); };
    return RGBA{ channel(k.b), channel(k.g), channel(k.r), (byte)a };
}

} // namespace

Image CopyWithHotSpots(const Image& img, int x1, int y1, int x2, int y2)
{
    PixelBuffer b = CopyOf(img);
    b.SetHotSpot(Point(x1, y1));
    b.SetSecondSpot(Point(x2, y2));
    return Image(b);
}

Image CopyWithHotSpot(const Image& img, int x, int y)
{
    PixelBuffer b = CopyOf(img);
    b.SetHotSpot(Point(x, y));
    return Image(b);
}

Image CopyImagePart(const Image& img, const Rect& r)
{
    Size sz = img.GetSize();
    // The whole rectangle returns the image itself, spots included; a real part is a new image to
    // which no spots are copied.
    if(r == Rect(sz))
        return img;
    int l = std::max(r.left, 0), t = std::max(r.top, 0);
    int rr = std::min(r.right, sz.cx), b = std::min(r.bottom, sz.cy);
    // Also catches rectangles that are reversed or lie wholly outside the image.
    if(l >= rr || t >= b)
        return Image();
    PixelBuffer part(rr - l, b - t);
    if(part.IsEmpty())
        return Image();
    for(int y = t; y < b; y++)
        memcpy((void*)part[y - t], img[y] + l, (size_t)(rr - l) * sizeof(RGBA));
    return Image(part);
}

Image CropImage(const Image& img, int x, int y, int cx, int cy)
{
    // The far edges are added in 64 bits and held to the int range, so a huge cx means "to the
    // edge" instead of overflowing.
    return CopyImagePart(img, Rect(x, y, (int)std::clamp<int64>((int64)x + cx, INT_MIN, INT_MAX),
                                   (int)std::clamp<int64>((int64)y + cy, INT_MIN, INT_MAX)));
}

void PixelBuffer::BlendImage(Point p, const Image& img, const Rect& source)
{
    Rect src = source;
    // What sticks out left of the buffer is skipped in the source: p.x = -3 with src.left = 10
    // starts reading at 13 and drawing at 0.
    if(p.x < 0) {
        src.left -= p.x;
        p.x = 0;
    }
    if(p.y < 0) {
        src.top -= p.y;
        p.y = 0;
    }
    Size isz = img.GetSize();
    int l = std::max(src.left, 0), t = std::max(src.top, 0);
    // The smaller of what the source has from l on and what the buffer has from p.x on: 15 source
    // pixels at p.x = 20 in a buffer 30 wide draw 10.
    int cx = std::min({std::min(src.right, isz.cx) - l, GetWidth() - p.x});
    int cy = std::min({std::min(src.bottom, isz.cy) - t, GetHeight() - p.y});
    if(cx < 1 || cy < 1)
        return;
    for(int i = 0; i < cy; i++)
        AlphaBlendPixels((*this)[p.y + i] + p.x, img[t + i] + l, cx);
}

int GetMaxChannelDifference(RGBA a, RGBA b)
{
    return std::max({abs(a.r - b.r), abs(a.g - b.g), abs(a.b - b.b), abs(a.a - b.a)});
}

Image ImageFromTwoBackgrounds(const Image& on_white, const Image& on_black)
{
    Size sz = on_white.GetSize();
    if(sz != on_black.GetSize())
        return Image();
    PixelBuffer b(sz.cx, sz.cy);
    if(b.IsEmpty())
        return Image();
    const RGBA* w = on_white.GetPixels();
    const RGBA* k = on_black.GetPixels();
    RGBA* t = b.Begin();
    // Which alphas occurred; together they decide the image kind at the end. Both the block path
    // and the single-pixel path must keep them up to date.
    bool zero = false, opaque = false, partial = false;
    auto one = [&](int64 i) {
        int a = (int)TwoBackgroundsAlpha(Word(w[i]), Word(k[i]));
        t[i] = TwoBackgroundsPixel(k[i], a);
        zero |= a == 0;
        opaque |= a == 255;
        // True for 1 to 254 only: the unsigned subtraction turns 0 into a huge number, and 255
        // gives 254.
        partial |= a - 1u < 254;
    };
    int64 n = b.GetLength(), i = 0;
    // Blocks of 16 opaque pixels, the bulk of a drawn element, go as one vectorised copy.
    for(; i + 16 <= n; i += 16) {
        uint32 kw[16], ww[16];
        memcpy(kw, k + i, sizeof kw);
        memcpy(ww, w + i, sizeof ww);
        uint32 all = 255;
        // Stays 255 only if all 16 alphas are 255, since any other value clears at least one bit.
        for(int j = 0; j < 16; j++)
            all &= TwoBackgroundsAlpha(ww[j], kw[j]);
        if(all != 255) {
            for(int j = 0; j < 16; j++)
                one(i + j);
            continue;
        }
        // Forces alpha to 255 over the colours drawn on black, exactly as TwoBackgroundsPixel does
        // for an opaque pixel, so both paths agree.
        for(int j = 0; j < 16; j++)
            kw[j] |= 0xFF000000;
        memcpy((void*)(t + i), kw, sizeof kw);
        opaque = true;
    }
    for(; i < n; i++)
        one(i);
    // Any partial alpha decides first. Without it, no opaque pixel means all are clear, and a mix
    // of clear and opaque is a mask.
    b.SetKind(partial ? IMAGE_ALPHA : !opaque ? IMAGE_EMPTY : zero ? IMAGE_MASK : IMAGE_OPAQUE);
    return Image(b);
}

int GetImageBorderWidth(const Image& src, int s, int tolerance)
{
    Image img = Premultiply(src);
    Size sz = img.GetSize();
    // Outside data: a start that is not inside both sides measures nothing.
    if(s < 0 || s >= std::min(sz.cx, sz.cy))
        return 0;
    RGBA ref = Color(img[s][s]).ToRGBA();
    // Walks outward from (s, s) to the top left corner and, in step, from the mirrored point to
    // the bottom right one. With s = 5 and the first difference at (2, 2), k is 3 and the width is
    // 3.
    for(int k = 0; k <= s; k++) {
        if(GetMaxChannelDifference(img[s - k][s - k], ref) > tolerance)
            return s - k + 1;
        if(GetMaxChannelDifference(img[sz.cy - 1 - s + k][sz.cx - 1 - s + k], ref) > tolerance)
            return s - k + 1;
    }
    return 0;
}

ImageFrameSpec::ImageFrameSpec(const Image& img) : image(img), ink(SysColorShadow())
{
    ResetEdges();
}

void ImageFrameSpec::ResetEdges()
{
    top = bottom = left = right = true;
    top_left = top_right = bottom_left = bottom_right = 0;
}

Image ImageFrameSpec::MakeImage() const
{
    PixelBuffer b = CopyOf(image);
    int w = b.GetWidth(), h = b.GetHeight();
    if(b.IsEmpty())
        return Image();
    RGBA i = ink.ToRGBA(), c = corner_color.ToRGBA();
    // Corner sizes count pixels along the line: top_left = 2 gives x = 0 and 1 the corner colour
    // and the rest ink.
    for(int x = 0; x < w; x++) {
        if(top)
            b[0][x] = x < top_left || x >= w - top_right ? c : i;
        if(bottom)
            b[h - 1][x] = x < bottom_left || x >= w - bottom_right ? c : i;
    }
    // Drawn after the horizontal lines, so the vertical ones decide the shared corner pixels.
    for(int y = 0; y < h; y++) {
        if(left)
            b[y][0] = y < top_left || y >= h - bottom_left ? c : i;
        if(right)
            b[y][w - 1] = y < top_right || y >= h - bottom_right ? c : i;
    }
    // The inner diagonal pixels exist only from 3 × 3 up.
    if(w >= 3 && h >= 3) {
        // At size 2 the ink lines stop two pixels short of the corner, and this diagonal pixel
        // joins them into a rounded one.
        if(top_left == 2)
            b[1][1] = i;
        if(top_right == 2)
            b[1][w - 2] = i;
        if(bottom_left == 2)
            b[h - 2][1] = i;
        if(bottom_right == 2)
            b[h - 2][w - 2] = i;
    }
    // The largest corner sets the margin on all sides, so no corner falls inside the spots. With w
    // = 20 and m = 2 they stand at x = 2 and 17, the first and last inner pixels.
    int m = std::max({top_left, top_right, bottom_left, bottom_right});
    b.SetHotSpot(Point(m, m));
    b.SetSecondSpot(Point(w - m - 1, h - m - 1));
    return Image(b);
}

} // namespace Qor
