// The two caches of open Xft fonts: one for measuring, one for drawing text.
#pragma once

#include "ctrl/x11/font/xft_font.h"
#include "draw/font/open_font_cache.h"

namespace Qor {

// Xft fonts kept open by font and angle, as many as the program keeps coming back to
// (OpenFontCache): a page of many scripts at several sizes, plain and bold, draws again
// without opening a font.
class XftFontCache {
public:
    using Opener = XftFont* (*)(Font font, int angle);
    using Closer = void (*)(XftFont* font);

    explicit XftFontCache(Opener open = CreateXftFont, Closer close = CloseXftFont);
    XftFontCache(const XftFontCache&) = delete;
    XftFontCache& operator=(const XftFontCache&) = delete;

    // The font opened for (font, angle), compared exactly; the most recent from now. Opened
    // when the cache has none. May be null.
    XftFont* Get(Font font, int angle);

    const OpenFontCache<XftFont*>& GetFonts() const { return fonts; }

private:
    Opener open;
    OpenFontCache<XftFont*> fonts;
};

// Always asked with angle 0.
XftFontCache& GetXftMetricsFontCache();
XftFontCache& GetXftTextFontCache();

} // namespace Qor
