// The host skin's run: colours, images, desktop, fonts, then the control looks.

#include "hostlook/skin/host_skin.h"

#include "ctrl/frame/frame_settings.h"
#include "ctrl/settings/gui_settings.h"
#include "ctrl/settings/skin_change.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/font/xft_settings.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/x11/image/image_sys_data.h"
#include "draw/font/font_backend.h"
#include "draw/font/font_metrics.h"
#include "draw/look/look.h"
#include "draw/look/sys_colors.h"
#include "foundation/desktop.h"
#include "foundation/process_environment.h"
#include "hostlook/gtk/gtk_element.h"
#include "hostlook/skin/host_font.h"
#include "widgets/images/classic_ctrls_img.h"
#include "widgets/images/ctrls_img.h"
#include "widgets/skin/standard_skin.h"

#include <gtk/gtk.h>

namespace Qor {

namespace {

// Carries the running GTK theme into the framework in one pass, GtkHostSkin. Colours come first,
// because recolouring the control images and mixing the field-frame edge both read them. What is
// learnt of the desktop then goes into one static state, which later steps, in other files too,
// read through GetGtkHostSkinState. That state outlives the run, so until a step writes its part,
// readers see the values of the run before.
GtkHostSkinState& State()
{
    static GtkHostSkinState state;
    return state;
}

// Raised at the start of a run, so the steps of that run already see its own number.
int run_count = 0;

struct ColorRow {
    void (*set)(Color);
    int index;
};

// Each index is a kind of colour plus a widget state. Paper and menu start from the same base
// colour; the menu step may later put the colour of a painted menu in place of the second.
const ColorRow color_table[] = {
    { SetSysColorPaper, GTK_COLOR_BASE + GTK_STATE_NORMAL },
    { SetSysColorFace, GTK_COLOR_BG + GTK_STATE_NORMAL },
    { SetSysColorText, GTK_COLOR_TEXT + GTK_STATE_NORMAL },
    { SetSysColorHighlight, GTK_COLOR_BASE + GTK_STATE_SELECTED },
    { SetSysColorHighlightText, GTK_COLOR_TEXT + GTK_STATE_SELECTED },
    { SetSysColorMenu, GTK_COLOR_BASE + GTK_STATE_NORMAL },
    { SetSysColorMenuText, GTK_COLOR_TEXT + GTK_STATE_NORMAL },
    { SetSysColorDisabled, GTK_COLOR_TEXT + GTK_STATE_INSENSITIVE },
    { SetSysColorLight, GTK_COLOR_LIGHT + GTK_STATE_NORMAL },
    { SetSysColorShadow, GTK_COLOR_DARK + GTK_STATE_NORMAL },
};

// Every control image recoloured once to the new colours: those the classic list also has
// from its image, the others from their own.
void RecolourControlImages()
{
    ImageList& ctrls = CtrlsImg::GetList();
    ctrls.Reset();
    ctrls.SetRecolouredFrom(ctrls);
    // This pass must come second: for an image found in both lists the classic picture has to
    // replace the one set just above.
    ctrls.SetRecolouredFrom(ClassicCtrlsImg::GetList());
}

void ClassifyDesktop()
{
    GtkHostSkinState& s = State();
    int i = EnvironmentMap().Find("KDE_FULL_SESSION");
    // An unset variable gives an empty string, which fails the comparison with "true" below just
    // as any other value does.
    String kde = i >= 0 ? EnvironmentMap()[i] : String();
    s.theme_name = GetGtkSettingString("gtk-theme-name");
    s.qt_like = s.theme_name == "Qt" || kde == "true";
    const String& t = s.theme_name;
    s.classic_buttons = t == "Redmond" || t == "Raleigh" || t == "Glider" || t == "Simple";
}

void SetGuiSettings()
{
    SetDialogButtonOrder(true);
    SetLookStyleLevel(2);
    SetPopupAnimation(IsCompositorRunning() ? 0 : 1);
    SetPopupOpenFlag(1);
    SetAccessKeysOnAltOnly(1);
    SetAutoAccessKeysWhenNone(0);
    FlushFontFaceCache();
}

} // namespace

const GtkHostSkinState& GetGtkHostSkinState() { return State(); }

int GetGtkHostSkinRunCount() { return run_count; }

void SetGtkFieldFrameEdge(Color c) { State().field_frame_edge = c; }

void SetGtkSystemColors()
{
    GtkWidget* window = GetGtkProbeWindow();
    for(const ColorRow& row : color_table)
        row.set(GetGtkColor(row.index, window));
    // The label colour comes from a real label, since a theme may style labels apart from their
    // window. The label is destroyed once read, so repeated runs do not pile up probes.
    GtkWidget* label = AddGtkProbeWidget(gtk_label_new("Ch"));
    Color label_colour = GetGtkColor(GTK_COLOR_FG + GTK_STATE_NORMAL, label);
    gtk_widget_destroy(label);
    SetSysColorLabel(label_colour);
}

void SetGtkFontSettings()
{
    String font_name = GetGtkSettingString("gtk-font-name");
    int dpi = GetGtkSettingInt("gtk-xft-dpi");
    // Without a setting, 72 dots per inch makes a point one pixel: a size of 10 gives a font
    // height of 10.
    if(IsNullInt(dpi))
        dpi = 72 * 1024;
    XftRenderSettings& xft = GetXftRenderSettings();
    int antialias = GetGtkSettingInt("gtk-xft-antialias");
    // Outside GNOME the GTK value is passed over even when it is set, and -1 goes in instead.
    xft.antialias = IsNullInt(antialias) || DesktopKind() != "gnome" ? -1 : antialias;
    int hinting = GetGtkSettingInt("gtk-xft-hinting");
    xft.hinting = IsNullInt(hinting) ? -1 : hinting;
    // Only an explicit 0 turns hinting off; an unset value gives "hintfull" like any other.
    xft.hint_style = !IsNullInt(hinting) && hinting == 0 ? "hintnone" : "hintfull";
    xft.sub_pixel = GetGtkSettingString("gtk-xft-rgba");
    SetStandardFont(GtkFontFromName(font_name, dpi));
    // Rounds 1/1024 dots to whole dots: 98304 gives 96.
    SetGuiFontDpi((dpi + 512) / 1024);
    FlushFontFaceCache();
}

void GtkHostSkin()
{
    run_count++;
    SetGtkSystemColors();
    RecolourControlImages();
    AddLookPainter(PaintGtkElementLook);
    ClassifyDesktop();
    SetGtkFontSettings();
    // A starting value, renewed in each run so that the scroll-bar step does not measure its
    // candidates against the previous theme's edge. It needs the new system colours and must
    // precede the control steps.
    State().field_frame_edge = MixColors(SysColorHighlight(), SysColorShadow(), 128);
    // Element looks name stack entries by index: every run starts them at 0.
    GetGtkWidgetStack().Clear();
    // Buttons go before scroll bars, which read the plain button's looks and pressed offset.
    SetGtkButtonStyles();
    SetGtkScrollBarStyles();
    SetGtkEditFieldStyles();
    SetGtkMenuStyles();
    SetGtkProgressAndViewEdge();
    SetGtkIcons();
    SetGtkPopUpListFrame();
    SetGuiSettings();
    // The earlier skin's images are let go now; their server copies would otherwise stay
    // until the cache's record limit pushed them out, some 80 skin changes later.
    GetImageSysDataCache().DropUnheld();
}

void RegisterGtkHostSkin() { SetSkinCallbacks(StandardSkin, GtkHostSkin); }

} // namespace Qor
