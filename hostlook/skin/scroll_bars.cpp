// The host skin's scroll bars and the arrow buttons beside fields and inside scroll bars: on
// a Qt-like desktop framed copies of the plain button's face, elsewhere the theme's own
// scroll-bar steppers.

#include "hostlook/skin/host_skin.h"

#include "ctrl/frame/frame_settings.h"
#include "draw/image/pixel_buffer.h"
#include "draw/image_ops/image_parts.h"
#include "draw/look/look.h"
#include "draw/look/sys_colors.h"
#include "draw/rescale/rescaler.h"
#include "draw/target/image_any_draw.h"
#include "hostlook/builders/gtk_look_builders.h"
#include "hostlook/gtk/gtk_element.h"
#include "widgets/button/button.h"
#include "widgets/button/style_record.h"
#include "widgets/images/ctrl_img.h"
#include "widgets/images/ctrls_img.h"
#include "widgets/multibutton/multi_button.h"
#include "widgets/scroll/scroll_bar.h"

#include <gtk/gtk.h>

namespace Qor {

namespace {

// Sizes the scroll bars from a probe bar, then fills their looks and those of the edge, spin and
// drop-down buttons in one of two ways. On a Qt-like desktop the plain button's face is cut,
// scaled and framed anew for each button; elsewhere the theme's own steppers, thumbs and tracks
// are rendered. Both ways need the plain button style finished beforehand, and both build on the
// widget on top of the stack, so the vertical bar's looks are made before the horizontal bar is
// pushed. The second way also draws on the image painted last, which ties its closing steps to
// their order.
GtkObject* NewAdjustment(double value) { return gtk_adjustment_new(value, 0, 1000, 1, 1, 500); }

// Hands out the pointer itself, so that SetGtkScrollBarStyles can store the bar in it. It is null
// until then, and QtLikeScrollBars relies on that having happened.
GtkWidget*& VerticalProbe()
{
    static GtkWidget* bar = nullptr;
    return bar;
}

// Each way keeps a horizontal bar of its own.
GtkWidget* HorizontalProbe(bool qt_like, GtkObject* adjustment)
{
    static GtkWidget* bars[2] = {};
    // The flag serves as index: 0 for the theme's way, 1 for the Qt-like one. The adjustment
    // matters only when the bar is first made; a later run's is not attached to it.
    GtkWidget*& bar = bars[qt_like];
    if(!bar)
        bar = AddGtkProbeWidget(gtk_hscrollbar_new(GTK_ADJUSTMENT(adjustment)));
    return bar;
}

GtkWidget* ArrowProbeButton()
{
    static GtkWidget* button = nullptr;
    if(!button)
        button = AddGtkProbeWidget(gtk_button_new());
    return button;
}

void SetSpan(ImageFrameSpec& f, bool top, bool bottom, bool left, bool right, int tl, int tr, int bl, int br)
{
    // Sides go top, bottom, left, right, and corners top before bottom, left before right. All
    // eight values are overwritten, so nothing of the previous button's span remains. The corner
    // values must fit a byte; here they run from 0 to 2.
    f.top = top;
    f.bottom = bottom;
    f.left = left;
    f.right = right;
    f.top_left = (byte)tl;
    f.top_right = (byte)tr;
    f.bottom_left = (byte)bl;
    f.bottom_right = (byte)br;
}

Value FramedArrow(const ImageFrameSpec& f, const Image& arrow, Color colour)
{
    // The frame is rendered at once, so the caller may change f for the next button without
    // touching this one.
    return MakeLookWithImage(ImageToValue(f.MakeImage()), arrow, colour, Point(0, 0));
}

// The arrow buttons as framed pieces of the plain button's face.
void SetQtLikeArrowButtons(ScrollBarStyle& s, int pressed_x, int pressed_y)
{
    ButtonStyle& scroll = BeginSkinningStyle(Button::GetScrollStyle());
    ButtonStyle& edge = BeginSkinningStyle(Button::GetEdgeStyle());
    ButtonStyle& left_edge = BeginSkinningStyle(Button::GetLeftEdgeStyle());
    MultiButtonStyle& alt = BeginSkinningStyle(MultiButton::AltStyleRecord());
    SpinButtonStyle& spin = BeginSkinningStyle(GetSpinButtonStyle());
    const ButtonStyle& plain = Button::GetPlainStyle();
    Image ua = CtrlsImg::UA(), da = CtrlsImg::DA(), la = CtrlsImg::LA(), ra = CtrlsImg::RA();
    int c = 0;
    for(int i = 0; i < 4; i++) {
        Color colour = Button::GetPlainStyleColor(i);
        ImageAnyDraw w(64, 64);
        // The face colour goes under the button, so places its look leaves unpainted, such as
        // round corners, do not stay empty.
        w.DrawRect(0, 0, 64, 64, SysColorFace());
        // The hot state borrows the normal face; only its arrow colour can differ.
        PaintLook(w, Rect(0, 0, 64, 64), plain.look[i == 1 ? 0 : i]);
        Image image = w.GetImage();
        // The border is measured on the normal face alone and kept for the other three states, so
        // a button's corners do not change when it is pressed. Widths of 0, 1 and 3 give 0, 1 and
        // 2.
        if(i == 0) {
            int bw = GetImageBorderWidth(image, 4, 50);
            c = bw <= 0 ? 0 : bw == 1 ? 1 : 2;
        }
        // Cutting 4 pixels from each side of the 64 leaves 56 by 56 without the button's own
        // border. That is scaled to 16 by 16, and f then adds the edges each button needs.
        ImageFrameSpec f(RescaleImage(CropImage(image, 4, 4, 56, 56), 16, 16));
        // The end buttons carry the corners of the bar's ends: with c = 2, up gets 2 at its two
        // top corners and down at its two bottom ones. The second buttons have square corners and
        // leave out one side.
        SetSpan(f, true, true, true, true, c, c, 0, 0);
        s.up.look[i] = FramedArrow(f, ua, colour);
        SetSpan(f, false, true, true, true, 0, 0, 0, 0);
        s.second_down.look[i] = FramedArrow(f, da, colour);
        SetSpan(f, true, true, true, true, 0, 0, c, c);
        s.down.look[i] = FramedArrow(f, da, colour);
        SetSpan(f, true, false, true, true, 0, 0, 0, 0);
        s.second_up.look[i] = FramedArrow(f, ua, colour);

        SetSpan(f, true, true, true, true, c, c, c, c);
        scroll.look[i] = ImageToValue(f.MakeImage());
        f.ResetEdges();
        // With these three off, r has no edge but the right one, for a button at the left of a
        // field. Swapping left and right then gives l for buttons at the right.
        f.top = f.bottom = f.left = false;
        Value r = ImageToValue(f.MakeImage());
        left_edge.look[i] = r;
        f.left = true;
        f.right = false;
        Value l = ImageToValue(f.MakeImage());
        edge.look[i] = l;

        alt.look[i] = alt.right[i] = alt.trivial[i] = MakeLookWithImage(l, da, Point(0, 0));
        alt.left[i] = MakeLookWithImage(r, da, Point(0, 0));
        spin.decrease.look[i] = MakeLookWithImage(l, CtrlImg::spindown2(), Point(0, 0));
        // The upper spin button adds a bottom line to the left one, which parts it from the lower
        // button. The lower one has to be made before this change.
        f.bottom = true;
        spin.increase.look[i] = MakeLookWithImage(ImageToValue(f.MakeImage()), CtrlImg::spinup2(), Point(0, 0));

        // The edges were altered for the spin buttons. The horizontal buttons follow the vertical
        // scheme turned on its side: left takes the two left corners, right the two right ones.
        f.ResetEdges();
        SetSpan(f, true, true, true, true, c, 0, c, 0);
        s.left.look[i] = FramedArrow(f, la, colour);
        SetSpan(f, true, true, false, true, 0, 0, 0, 0);
        s.second_right.look[i] = FramedArrow(f, ra, colour);
        SetSpan(f, true, true, true, true, 0, c, 0, c);
        s.right.look[i] = FramedArrow(f, ra, colour);
        SetSpan(f, true, true, true, false, 0, 0, 0, 0);
        s.second_left.look[i] = FramedArrow(f, la, colour);
    }
    alt.pressoffset = Point(pressed_x, pressed_y);
}

void QtLikeScrollBars(ScrollBarStyle& s, GtkObject* adjustment)
{
    Point pressed = Button::GetPlainStyle().pressed_offset;
    SetQtLikeArrowButtons(s, pressed.x, pressed.y);
    PushGtkWidget(VerticalProbe(), "slider", GTK_SLIDER | GTK_MARGIN(1) | GTK_INNER_MARGIN | 0x100);
    SetGtkRaisedLooks(s.vertical_thumb);
    // The two extra pixels match the margin of 1 on both sides of the thumb: a bar of 14 becomes
    // 16, its arrow size of 14 becomes 15. The tracks are set again after the change.
    s.bar_width += 2;
    s.arrow_size += 1;
    SetScrollBarTrackLooks(s);
    PushGtkWidget(HorizontalProbe(true, adjustment), "slider", GTK_SLIDER | GTK_MARGIN(1) | GTK_INNER_MARGIN);
    SetGtkRaisedLooks(s.horizontal_thumb);
    s.thumb_overlap = 1;
}

// The edge, spin and drop-down buttons cut from the theme's stepper, or taken from a plain
// button when the theme paints its steppers without a ground of their own.
void SetStepperButtons(Point pressed)
{
    ButtonStyle& scroll = BeginSkinningStyle(Button::GetScrollStyle());
    ButtonStyle& edge = BeginSkinningStyle(Button::GetEdgeStyle());
    ButtonStyle& left_edge = BeginSkinningStyle(Button::GetLeftEdgeStyle());
    MultiButtonStyle& alt = BeginSkinningStyle(MultiButton::AltStyleRecord());
    SpinButtonStyle& spin = BeginSkinningStyle(GetSpinButtonStyle());
    Rect r = NullRect();
    // A trial stepper, painted from the vertical bar on top of the stack. If nothing at all shows,
    // the theme draws arrows without a box, and pieces cut from it would leave the buttons
    // invisible.
    Image t = PaintGtkElement(TopGtkWidget(), GTK_STATE_PRELIGHT, GTK_SHADOW_OUT, "vscrollbar",
                              GTK_BOX | GTK_TOP | GTK_RANGE_A, 16, 16, r);
    if(IsImageFullyTransparent(t)) {
        PushGtkWidget(ArrowProbeButton(), "button", GTK_BOX);
        SetGtkButtonLooks(scroll.look);
        SetGtkButtonLooks(edge.look);
        SetGtkButtonLooks(left_edge.look);
        SetGtkOutLooksWithImage(alt.look, CtrlsImg::DA());
        SetGtkOutLooksWithImage(alt.trivial, CtrlsImg::DA());
        SetGtkOutLooksWithImage(spin.increase.look, CtrlImg::spinup2());
        SetGtkOutLooksWithImage(spin.decrease.look, CtrlImg::spindown2());
        return;
    }
    // Classic themes get the whole stepper image on each button, others a piece with a left edge.
    // The buttons for the left side of a field, left_edge and alt.left, take twice this value.
    int p = GetGtkHostSkinState().classic_buttons ? GTK_FRAME_WHOLE : GTK_FRAME_LEFT;
    PushGtkDetail("vscrollbar", GTK_BOX | GTK_VCENTER | GTK_RANGE_B);
    SetGtkElementLooks(scroll.look, "02142222");
    SetGtkImageLooks(edge.look, Image(), p, Point(0, 0));
    SetGtkImageLooks(left_edge.look, Image(), 2 * p, Point(0, 0));
    Image da = CtrlsImg::DA();
    SetGtkImageLooks(alt.look, da, p, pressed);
    SetGtkImageLooks(alt.trivial, da, p, pressed);
    SetGtkImageLooks(alt.left, da, 2 * p, pressed);
    SetGtkImageLooks(alt.right, da, p, pressed);
    alt.pressoffset = pressed;
    // The classic themes pair whole frames with the other set of spin arrows; elsewhere the upper
    // button adds a bottom line against the lower one.
    bool plain = p == GTK_FRAME_LEFT;
    SetGtkImageLooks(spin.increase.look, plain ? CtrlImg::spinup2() : CtrlImg::spinup3(),
                     plain ? GTK_FRAME_LEFT | GTK_FRAME_BOTTOM_LINE : GTK_FRAME_WHOLE, pressed);
    SetGtkImageLooks(spin.decrease.look, plain ? CtrlImg::spindown2() : CtrlImg::spindown3(), p, pressed);
}

// The most contrasting opaque pixel of the last scroll-bar image's top-left corner, when it
// stands out from the paper more than the colour chosen so far.
void SetFieldFrameEdge()
{
    RGBA paper = SysColorPaper().ToRGBA();
    Color candidate = GetGtkHostSkinState().field_frame_edge;
    // The colour to beat. If it differs from the paper by 60, an opaque pixel differing by 90
    // replaces it, and the next must then exceed 90; a tie keeps the earlier one.
    int best = GetMaxChannelDifference(candidate.ToRGBA(), paper);
    // This is the image left by the horizontal bar's looks, so no other painting may come between
    // them and this call.
    Image last = GetLastGtkImage();
    // The size checks let a smaller or empty image through; with no pixel to try, the present
    // colour is simply set again.
    for(int y = 0; y < 4 && y < last.GetHeight(); y++)
        for(int x = 0; x < 4 && x < last.GetWidth(); x++) {
            RGBA px = last[y][x];
            int d = GetMaxChannelDifference(px, paper);
            if(px.a == 255 && d > best) {
                candidate = Color(px);
                best = d;
            }
        }
    SetGtkFieldFrameEdge(candidate);
    SetFieldFrameEdgeColor(candidate);
}

// Themes whose slider, rendered at the top of a fresh bar, matches the last stepper arrow
// draw the thumb flush with the track.
int ThumbOverlap()
{
    // Fetched before the painting below, which produces an image of its own.
    Image last = GetLastGtkImage();
    GtkObject* adjustment = NewAdjustment(0);
    // The kept probe stands at 250, so a new bar is needed to get a slider at the top. It is
    // destroyed after the one painting.
    GtkWidget* bar = AddGtkProbeWidget(gtk_vscrollbar_new(nullptr));
    Rect r = NullRect();
    Image u = PaintGtkElement(bar, GTK_STATE_NORMAL, 0, "slider", GTK_SLIDER | 0x100, 16, 32, r);
    gtk_widget_destroy(bar);
    gtk_object_sink(adjustment);
    // Identical images give 0, any difference gives an overlap of 1.
    return u != last ? 1 : 0;
}

void GtkScrollBars(ScrollBarStyle& s, GtkObject* adjustment)
{
    SetGtkScrollBarLooks(s.up.look, s.second_up.look, s.vertical_after, s.vertical_thumb, s.vertical_before,
                         s.second_down.look, s.down.look, CtrlsImg::I_UA, CtrlsImg::I_DA, false);
    // Has to run while the vertical bar is still on top: its trial stepper and the pieces cut
    // after it come from there.
    SetStepperButtons(Button::GetPlainStyle().pressed_offset);
    PushGtkWidget(HorizontalProbe(false, adjustment), "slider", GTK_SLIDER);
    SetGtkScrollBarLooks(s.left.look, s.second_left.look, s.horizontal_after, s.horizontal_thumb, s.horizontal_before,
                         s.second_right.look, s.right.look, CtrlsImg::I_LA, CtrlsImg::I_RA, true);
    SetFieldFrameEdge();
}

} // namespace

void SetGtkScrollBarStyles()
{
    ScrollBarStyle& s = BeginSkinningStyle(ScrollBar::GetDefaultStyle());
    SetScrollBarTrackLooks(s);
    s.tracks_span_bar = true;
    // With a range of 0 to 1000 and a page of 500, the value can go from 0 to 500. At 250 the
    // slider sits in the middle, with track on both sides of it.
    GtkObject* adjustment = NewAdjustment(250);
    GtkWidget*& vertical = VerticalProbe();
    if(!vertical)
        vertical = AddGtkProbeWidget(gtk_vscrollbar_new(GTK_ADJUSTMENT(adjustment)));
    PushGtkWidget(vertical, "slider", GTK_SLIDER | 0x100);
    s.min_thumb = GTK_RANGE(vertical)->min_slider_size;
    s.bar_width = std::max(GetTopGtkStyleInt("slider_width"), 14);
    // Uses the width just set, so an arrow button is never shorter than the bar is wide: a slider
    // width of 11 and a stepper size of 12 give 14 for both.
    s.arrow_size = std::max(GetTopGtkStyleInt("stepper_size"), s.bar_width);
    const int keyed[] = { CtrlsImg::I_kDA, CtrlsImg::I_kUA,  CtrlsImg::I_kLA,
                          CtrlsImg::I_kRA, CtrlsImg::I_kSpU, CtrlsImg::I_kSpD };
    const int plain[] = { CtrlsImg::I_DA, CtrlsImg::I_UA,  CtrlsImg::I_LA,
                          CtrlsImg::I_RA, CtrlsImg::I_SpU, CtrlsImg::I_SpD };
    // The two lists pair up by position. The copying comes before either way runs, because both
    // put the plain images on their buttons.
    for(int i = 0; i < 6; i++)
        CtrlsImg::Set(plain[i], CtrlsImg::Get(keyed[i]));
    bool qt_like = GetGtkHostSkinState().qt_like;
    if(qt_like)
        QtLikeScrollBars(s, adjustment);
    else
        GtkScrollBars(s, adjustment);
    // Released in both ways: a bar made on it keeps its own reference.
    gtk_object_sink(adjustment);
    // The Qt-like way has already set its overlap to 1, and the sliders and tabs keep the looks
    // they had.
    if(qt_like)
        return;
    // Must follow GtkScrollBars directly, as it compares against the last image painted there.
    s.thumb_overlap = ThumbOverlap();
    SetGtkSliderThumbs();
    SetGtkTabCtrlStyle();
}

} // namespace Qor
