// The caches of open Xft fonts.

#include "ctrl/x11/font/xft_font_cache.h"

namespace Qor {

XftFontCache::XftFontCache(Opener open, Closer close)
    : open(open), fonts([close](XftFont*& f) {
          if(f)
              close(f);
      })
{}

XftFont* XftFontCache::Get(Font font, int angle)
{
    if(XftFont** kept = fonts.Find(font, angle))
        return *kept;
    // Opened before it is kept: measuring the standard font while opening one of height 0
    // comes back here for another font.
    return fonts.Add(font, angle, open(font, angle));
}

// Never destroyed: the fonts stay reachable until the display goes.
XftFontCache& GetXftMetricsFontCache()
{
    static XftFontCache& cache = *new XftFontCache;
    return cache;
}

XftFontCache& GetXftTextFontCache()
{
    static XftFontCache& cache = *new XftFontCache;
    return cache;
}

} // namespace Qor
