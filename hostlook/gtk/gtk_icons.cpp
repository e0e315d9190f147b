// Stock and theme icons through GTK.

#include "hostlook/gtk/gtk_icons.h"

#include "ctrl/settings/layout_zoom.h"
#include "draw/rescale/rescaler.h"
#include "hostlook/gtk/gtk_element.h"
#include "widgets/images/ctrl_img.h"

namespace Qor {

namespace {

// For icon kinds the state argument carries the icon size, and the 0 x 0 canvas is replaced by the
// icon's own size.
Image PaintIcon(const char* name, int kind, int size)
{
    Rect r = NullRect();
    return PaintGtkElement(GetGtkProbeWindow(), size, 0, name, kind, 0, 0, r);
}

// max_height is zoomed already.
Image StockIcon(const char* stock_id, int icon_size, int max_height)
{
    Image m = PaintIcon(stock_id, GTK_STOCK_ICON, icon_size);
    int h = m.GetHeight();
    // Only shrinks, keeping proportions: 24 x 48 with a limit of 16 becomes 8 x 16.
    if(!m.IsEmpty() && h > max_height && h)
        m = RescaleImage(m, m.GetWidth() * max_height / h, max_height);
    return m;
}

// INT_MAX stands for no limit and must not be scaled.
int ZoomLimit(int max_height) { return max_height == INT_MAX ? max_height : ZoomY(max_height); }

} // namespace

Image GetGtkStockIcon(const char* stock_id, int icon_size, int max_height)
{
    return StockIcon(stock_id, icon_size, ZoomLimit(max_height));
}

DeferredImage DeferGtkStockIcon(const char* stock_id, int icon_size, int max_height)
{
    // The limit is fixed at the zoom of this call, not of the first request. The maker captures
    // stock_id as a pointer, so the text must outlive it.
    int limit = ZoomLimit(max_height);
    return DeferredImage([=] { return StockIcon(stock_id, icon_size, limit); });
}

void SetCtrlImgFromGtkStock(int index, const char* stock_id, int icon_size, int max_height)
{
    CtrlImg::GetList().SetDeferred(index, DeferGtkStockIcon(stock_id, icon_size, max_height));
}

Image LoadGtkThemeIcon(const char* name, bool large)
{
    int s = large ? 48 : 16;
    Image m = PaintIcon(name, GTK_THEME_ICON, s);
    // An icon too large either way is forced to s x s, so one that is not square loses its
    // proportions; smaller ones stay as they are.
    if(!m.IsEmpty() && (m.GetWidth() > s || m.GetHeight() > s))
        m = RescaleImage(m, s, s);
    return m;
}

} // namespace Qor
