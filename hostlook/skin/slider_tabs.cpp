// The host skin's slider thumbs, from a GTK scale, and the tab-control style, from the tabs
// of a GTK notebook.

#include "hostlook/skin/host_skin.h"

#include "draw/image/pixel_buffer.h"
#include "widgets/button/style_record.h"
#include "widgets/images/ctrl_img.h"
#include "hostlook/builders/gtk_look_builders.h"
#include "hostlook/gtk/gtk_element.h"
#include "hostlook/tabs/tab_ctrl_style.h"

#include <gtk/gtk.h>

namespace Qor {

namespace {

// The thumbs are painted when first asked for: few windows show a slider. The vertical ones
// take a horizontal scale with a vertical scale's detail and orientation.
GtkWidget* ScaleProbe()
{
    static GtkWidget* scale = nullptr;
    if(!scale)
        scale = AddGtkProbeWidget(gtk_hscale_new_with_range(0, 100, 1));
    return scale;
}

struct ThumbImage {
    int index;
    int state;
    bool vertical;
};

const ThumbImage thumb_images[] = {
    { CtrlImg::I_hthumb, GTK_STATE_NORMAL, false },
    { CtrlImg::I_hthumb1, GTK_STATE_PRELIGHT, false },
    { CtrlImg::I_vthumb, GTK_STATE_NORMAL, true },
    { CtrlImg::I_vthumb1, GTK_STATE_PRELIGHT, true },
};

Image MakeThumb(const ThumbImage& thumb, const String& theme)
{
    GtkWidget* scale = ScaleProbe();
    int len = GetGtkStyleInt(scale, "slider-length");
    int t = 15;
    if(theme == "Glider")
        t = len + 12;
    if(theme == "Human" || theme == "DarkRoom" || theme == "Crux")
        t = 13;
    Rect r = NullRect();
    if(thumb.vertical)
        return PaintGtkElement(scale, thumb.state, 0, "vscale", GTK_SLIDER | 0x100, t, len, r);
    return PaintGtkElement(scale, thumb.state, 0, "hscale", GTK_SLIDER, len, t, r);
}

GtkWidget* NotebookProbe()
{
    static GtkWidget* notebook = nullptr;
    if(!notebook)
        notebook = AddGtkProbeWidget(gtk_notebook_new());
    return notebook;
}

// Concentric squares in the colours of one edge of the tab, from the outside in.
void FillSquares(PixelBuffer& pb, const Image& tab, int column(int k))
{
    for(int k = 0; k < 5; k++) {
        RGBA c = tab[21][column(k)];
        for(int y = k; y < 9 - k; y++)
            for(int x = k; x < 9 - k; x++)
                pb[y][x] = c;
    }
}

// The body's edges: the tab's left edge above the anti-diagonal, its right edge below.
Image TabBody(const Image& tab)
{
    PixelBuffer left(9, 9), right(9, 9);
    FillSquares(left, tab, [](int k) { return k; });
    FillSquares(right, tab, [](int k) { return 11 - k; });
    for(int y = 1; y < 9; y++)
        for(int x = 9 - y; x < 9; x++)
            left[y][x] = right[y][x];
    left.SetHotSpot(Point(4, 4));
    return Image(left);
}

} // namespace

void SetGtkSliderThumbs()
{
    String theme = GetGtkHostSkinState().theme_name;
    for(const ThumbImage& thumb : thumb_images)
        DeferGtkImage(CtrlImg::GetList(), thumb.index,
                      DeferredImage([&thumb, theme] { return MakeThumb(thumb, theme); }));
}

namespace {

void FillTabCtrlStyle()
{
    TabCtrlStyle& st = BeginSkinningStyle(TabCtrl::GetDefaultStyle());
    GtkWidget* notebook = NotebookProbe();
    const int gap_bottom = GTK_POS_BOTTOM << GTK_PARAM_SHIFT;
    PushGtkWidget(notebook, "tab", GTK_EXTENSION | GTK_MARGIN(3) | gap_bottom);
    Rect r = NullRect();
    Image tab =
        PaintGtkElement(notebook, GTK_STATE_NORMAL, GTK_SHADOW_OUT, "tab", GTK_EXTENSION | gap_bottom, 12, 24, r);
    st.body = ImageToValue(TabBody(tab));
    SetGtkElement(st.tabs[0], GTK_SHADOW_OUT, GTK_STATE_ACTIVE);
    SetGtkElement(st.tabs[1], GTK_SHADOW_OUT, GTK_STATE_ACTIVE);
    // The selected tab loses its bottom rows so that it merges with the body.
    SetGtkElement(st.tabs[2], GTK_SHADOW_OUT | GTK_CUT_BOTTOM, GTK_STATE_NORMAL);
    SetGtkElement(st.tabs[3], GTK_SHADOW_OUT, GTK_STATE_ACTIVE);
    for(int i = 0; i < 4; i++)
        st.first[i] = st.last[i] = st.both[i] = st.tabs[i];
    const int32 metrics[6] = { 0, 2, 0, 2, 0, 4 };
    for(int i = 0; i < 6; i++)
        st.metric[1 + i] = metrics[i];
    GetTopGtkColors(st.text_colour, GTK_COLOR_FG);
}

} // namespace

// No window of the start-up shows a tab control.
void SetGtkTabCtrlStyle() { TabCtrl::GetSkinnableDefaultStyle().Wait(GtkSkinStep(FillTabCtrlStyle)); }

} // namespace Qor
