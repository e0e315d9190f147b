// The host skin's option and check images, button, tool-button, header and OK looks, and
// the icons of dialogs and prompt buttons.

#include "hostlook/skin/host_skin.h"

#include "draw/image/pixel_buffer.h"
#include "draw/look/sys_colors.h"
#include "hostlook/builders/gtk_look_builders.h"
#include "hostlook/gtk/gtk_element.h"
#include "hostlook/gtk/gtk_icons.h"
#include "lists/header/header_ctrl.h"
#include "widgets/button/button.h"
#include "widgets/button/style_record.h"
#include "widgets/images/ctrl_img.h"
#include "widgets/images/ctrls_img.h"
#include "widgets/menu/menu_style.h"
#include "widgets/prompt/prompt.h"

#include <gtk/gtk.h>

namespace Qor {

namespace {

void SetToggle(GtkWidget* w, bool active, bool inconsistent)
{
    // Written directly: the setters would emit signals to nobody's benefit.
    GTK_TOGGLE_BUTTON(w)->active = active;
    GTK_TOGGLE_BUTTON(w)->inconsistent = inconsistent;
}

// The option and check images are painted when first asked for: few windows show one. The
// probes are made then too, and kept.
GtkWidget* OptionProbe()
{
    static GtkWidget* option = nullptr;
    if(!option)
        option = AddGtkProbeWidget(gtk_radio_button_new(nullptr));
    return option;
}

GtkWidget* CheckProbe()
{
    static GtkWidget* check = nullptr;
    if(!check)
        check = AddGtkProbeWidget(gtk_check_button_new());
    return check;
}

// Four images from first on, one per visual state.
struct ToggleImages {
    int first;
    bool option;
    int shadow;
    bool active;
    bool inconsistent;
};

const ToggleImages toggle_images[] = {
    { CtrlsImg::I_S0, true, GTK_SHADOW_OUT, false, false },       // option off
    { CtrlsImg::I_S1, true, GTK_SHADOW_IN, true, false },         // option on
    { CtrlsImg::I_O0, false, GTK_SHADOW_OUT, false, false },      // check off
    { CtrlsImg::I_O1, false, GTK_SHADOW_IN, true, false },        // check on
    { CtrlsImg::I_O2, false, GTK_SHADOW_ETCHED_IN, false, true }, // check mixed
};

// A KDE-like desktop marks the mixed state with a dash, in the colours of the skin run.
struct MixedDash {
    bool shown = false;
    Color text;
    Color disabled;
};

Image WithDash(Image m, Color c)
{
    int w = m.GetWidth(), h = m.GetHeight();
    if(w <= 6 || h < 2)
        return m;
    PixelBuffer pb(m);
    for(int x = w / 2 - 3; x <= w / 2 + 1; x++)
        pb[h / 2 - 1][x] = c.ToRGBA();
    return Image(pb);
}

Image MakeToggleImage(const ToggleImages& t, int visual, const MixedDash& dash)
{
    GtkWidget* w = t.option ? OptionProbe() : CheckProbe();
    // The check boxes take the option's indicator size too.
    int s = GetGtkStyleInt(OptionProbe(), "indicator-size") + 2;
    SetToggle(w, t.active, t.inconsistent);
    Rect r = NullRect();
    Image m = PaintGtkElement(w, GtkVisualState(visual), t.shadow, t.option ? "radiobutton" : "checkbutton",
                              (t.option ? GTK_OPTION : GTK_CHECK) | GTK_MARGIN(1), s, s, r);
    if(t.first == CtrlsImg::I_O2 && dash.shown)
        m = WithDash(m, visual == 3 ? dash.disabled : dash.text);
    return m;
}

void SetOptionImages()
{
    MixedDash dash{ GetGtkHostSkinState().qt_like, SysColorText(), SysColorDisabled() };
    for(const ToggleImages& t : toggle_images)
        for(int visual = 0; visual < 4; visual++)
            DeferGtkImage(CtrlsImg::GetList(), t.first + visual,
                          DeferredImage([&t, visual, dash] { return MakeToggleImage(t, visual, dash); }));
}

GtkWidget* PlainProbeButton()
{
    static GtkWidget* button = nullptr;
    if(!button)
        button = AddGtkProbeWidget(gtk_button_new());
    return button;
}

// Themes paint the default button of a window differently.
GtkWidget* DefaultProbeButton()
{
    static GtkWidget* button = nullptr;
    if(!button) {
        button = AddGtkProbeWidget(gtk_button_new());
        g_object_set(button, "can-default", TRUE, nullptr);
        gtk_window_set_default(GTK_WINDOW(GetGtkProbeWindow()), button);
    }
    return button;
}

Point SetPlainButtonStyle()
{
    ButtonStyle& s = BeginSkinningStyle(Button::GetPlainStyle());
    s.overpaint = 3;
    PushGtkWidget(PlainProbeButton(), "button", GTK_BOX | GTK_MARGIN(3));
    SetGtkButtonLooks(s.look);
    Point pressed(GetTopGtkStyleInt("child-displacement-x"), GetTopGtkStyleInt("child-displacement-y"));
    s.ok_image = DeferGtkStockIcon("gtk-ok", 4, 16);
    s.cancel_image = DeferGtkStockIcon("gtk-cancel", 4, 16);
    s.exit_image = DeferGtkStockIcon("gtk-quit", 4, 16);
    GetTopGtkColors(s.text_colour, GTK_COLOR_FG);
    s.pressed_offset = pressed;
    Color face = SysColorFace();
    Color mark = face.GetR() + face.GetG() + face.GetB() > 383 ? Color(0, 0, 0) : Color(255, 255, 255);
    for(int i = 0; i < 3; i++)
        s.glyph_colour[i] = mark;
    s.glyph_colour[3] = Color(128, 128, 128);
    return pressed;
}

void SetToolButtonLooks()
{
    ToolBarStyle& s = BeginSkinningStyle(ToolBar::GetDefaultStyle());
    Value* looks = s.button_style.looks;
    SetGtkButtonLooks(looks);
    // A tool button shows the theme's button only when hot, pressed or checked.
    looks[0] = looks[3] = Value();
    SetGtkElement(looks[4], GTK_SHADOW_IN, GTK_STATE_ACTIVE);
    SetGtkElement(looks[5], GTK_SHADOW_IN, GTK_STATE_ACTIVE);
}

void SetHeaderLooks(Point pressed)
{
    HeaderCtrlStyle& s = BeginSkinningStyle(HeaderCtrl::GetDefaultStyle());
    if(GetGtkHostSkinState().classic_buttons) {
        const ButtonStyle& plain = Button::GetPlainStyle();
        for(int i = 0; i < 4; i++)
            s.look[i] = plain.look[i];
        return;
    }
    PushGtkWidget(PlainProbeButton(), "button", GTK_BOX);
    // The button's left, top and right edges fall outside the tab.
    Rect extend(6, 3, 6, 0);
    s.look[0] = MakeGtkElement(GTK_SHADOW_OUT | GTK_SIDE_LINES, GTK_STATE_INSENSITIVE, extend);
    s.look[1] = MakeGtkElement(GTK_SHADOW_OUT | GTK_SIDE_LINES, GTK_STATE_PRELIGHT, extend);
    s.look[2] = MakeGtkElement(GTK_SHADOW_IN | GTK_SIDE_LINES, GTK_STATE_ACTIVE, extend);
    s.look[3] = MakeGtkElement(GTK_SHADOW_OUT | GTK_SIDE_LINES, GTK_STATE_INSENSITIVE, extend);
    s.pressed_shift = pressed.x || pressed.y;
}

void SetOkButtonStyle()
{
    ButtonStyle& s = BeginSkinningStyle(Button::GetOkStyle());
    PushGtkWidget(DefaultProbeButton(), "button", GTK_BOX | GTK_MARGIN(3));
    SetGtkButtonLooks(s.look);
}

} // namespace

void SetGtkButtonStyles()
{
    SetOptionImages();
    Point pressed = SetPlainButtonStyle();
    SetToolButtonLooks();
    SetHeaderLooks(pressed);
    SetOkButtonStyle();
}

void SetGtkIcons()
{
    // 6 is GTK's dialog icon size, 4 its button icon size.
    SetCtrlImgFromGtkStock(CtrlImg::I_information, "gtk-dialog-info", 6);
    SetCtrlImgFromGtkStock(CtrlImg::I_question, "gtk-dialog-question", 6);
    SetCtrlImgFromGtkStock(CtrlImg::I_exclamation, "gtk-dialog-warning", 6);
    SetPromptYesImage(DeferGtkStockIcon("gtk-yes", 4, 16));
    SetPromptNoImage(DeferGtkStockIcon("gtk-no", 4, 16));
    SetPromptAbortImage(DeferGtkStockIcon("gtk-stop", 4, 16));
    SetPromptRetryImage(DeferGtkStockIcon("gtk-refresh", 4, 16));
}

} // namespace Qor
