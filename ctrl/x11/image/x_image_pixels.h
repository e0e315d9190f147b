// Pixels of X images in the layout of the default visual, to and from RGBA, for channels
// of any width (5, 6, 8 or 10 bits) and both byte orders.
#pragma once

#include "draw/image/rgba.h"

#include "ctrl/x11/display/xlib.h"

namespace Qor {

// The 8-bit value of a channel field of mask in pixel, rounded: a full field is 255
// however narrow or wide it is. A zero mask gives 0.
int PixelChannel(unsigned long pixel, unsigned long mask);

// The cx x cy pixels of xi, read from the server in the default visual's layout, into out
// (rows of cx, opaque).
void ReadXImagePixels(const XImage& xi, RGBA* out, int cx, int cy);

// An X image of cx x cy in the default visual's layout holding the colours of pixels,
// which are taken as opaque (blend first); free it with XDestroyImage. Null when Xlib
// cannot make it.
XImage* CreateXImageOf(const RGBA* pixels, int cx, int cy);

// Whether the server's lines of xi hold pixels in RGBA's memory order but for the alpha
// byte (32 bits a pixel, least significant byte first, the usual 24-bit colour masks of v):
// then they are copied as they come instead of converted.
bool IsDirectBGRXLayout(const XImage& xi, const Visual& v);

} // namespace Qor
