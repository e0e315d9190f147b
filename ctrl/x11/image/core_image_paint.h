// Images painted without the RENDER extension: blended with the destination in the program
// and put with the core protocol.
#pragma once

#include "draw/image/image.h"
#include "foundation/values/color.h"
#include "foundation/values/rect.h"

namespace Qor {

class SystemDraw;

// Paints the part src (already clipped to the image, not empty) of img with its top-left
// corner at (x, y) in w's drawable coordinates, through w's clip: in its own colours, or
// its shape in colour when that is not Null. A destination that cannot be read (a window
// partly off the screen) leaves its part unpainted.
void PaintImageCore(SystemDraw& w, const Image& img, const Rect& src, int x, int y, Color colour);

} // namespace Qor
