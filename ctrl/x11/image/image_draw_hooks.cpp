// The drawing layer's image hooks on X11: image Draws and single glyphs rendered through Xft.

#include "ctrl/x11/image/image_draw.h"

#include "draw/target/draw_hooks.h"
#include "draw/text/text_chars.h"
#include "foundation/wstring.h"

namespace Qor {

Draw* CreateImageDraw(Size size)
{
    // Without a connection nothing can draw; the drawing layer stands a NilDraw in.
    return display ? new ImageDraw(size) : nullptr;
}

Image GetImageDrawImage(Draw* w)
{
    ImageDraw* iw = dynamic_cast<ImageDraw*>(w);
    return iw ? iw->GetImage() : Image();
}

Image RenderGlyphXft(int cx, int x, Font font, int ch, int y, int cy)
{
    if(!display)
        return Image();
    ImageDraw iw(cx, cy);
    iw.DrawRect(0, 0, cx, cy, White());
    // A character beyond U+FFFF is drawn from its pair (a page's glyph of a bitmap font).
    wchar16 units[2];
    iw.DrawText(x, -y, units, font, Black(), TextCharUnits(ch, units));
    return iw.GetImage();
}

void RegisterImageDrawHooks()
{
    SetImageDrawFactory(CreateImageDraw, GetImageDrawImage);
    SetGlyphToImageHook(RenderGlyphXft);
}

} // namespace Qor
