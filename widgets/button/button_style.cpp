// The button style statics, the spin-button style and the look loaders.

#include "widgets/button/button_style.h"

#include "draw/look/look.h"
#include "draw/look/sys_colors.h"
#include "foundation/assert.h"
#include "widgets/button/button.h"
#include "draw/look/made_on_first_use.h"
#include "widgets/images/ctrls_img.h"

namespace Qor {

namespace {

// A derived style: every field of its base, then its own looks.
void CopyWithLooks(ButtonStyle& s, const ButtonStyle& base, int first)
{
    // The copy comes first because it also overwrites the looks; in the other order the style
    // would keep its base's faces.
    s = base;
    LoadCtrlsImgLooks(s.look, first, VISUAL_COUNT);
}

void FillPlainDefaults(ButtonStyle& s)
{
    LoadCtrlsImgLooks(s.look, CtrlsImg::I_B, VISUAL_COUNT);
    // One glyph colour serves every state, while the text colour below changes for the disabled
    // state.
    Color glyph = MixColors(MixColors(SysColorHighlight(), SysColorShadow(), 128), SysColorLabel(), 80);
    for(int i = 0; i < VISUAL_COUNT; i++) {
        s.glyph_colour[i] = glyph;
        s.text_colour[i] = i == VISUAL_DISABLED ? SysColorDisabled() : SysColorLabel();
    }
    s.pressed_offset = Point(0, 0);
    s.focus_margin = 3;
    s.overpaint = 0;
    s.font = GetStandardFontReference();
    // SetRole copies the role's image into a button that has no picture, so with these empty
    // images MakeOk and MakeCancel add none until a skin fills them in.
    s.ok_image = Image();
    s.cancel_image = Image();
    s.exit_image = Image();
    s.transparent = true;
}

// One getter: the record, its standard copy and the thunk a skin change rebuilds it by.
#define QOR_BUTTON_STYLE_GETTER(getter, fill)                                                                          \
    ButtonStyle& Button::getter()                                                                                      \
    {                                                                                                                  \
        static SkinnableStyle<ButtonStyle> s([] { Button::getter(); }, [](ButtonStyle& r) { fill; });                  \
        return s.Get();                                                                                                \
    }

} // namespace

// The fills below call the getters they build on, so asking for the left edge style first makes
// the edge style, which in turn makes the plain one. Each getter returns a reference to its one
// static record, so a write through it reaches every button that uses that style.
QOR_BUTTON_STYLE_GETTER(GetPlainStyle, FillPlainDefaults(r))
QOR_BUTTON_STYLE_GETTER(GetOkStyle, CopyWithLooks(r, GetPlainStyle(), CtrlsImg::I_OkB))
QOR_BUTTON_STYLE_GETTER(GetEdgeStyle, CopyWithLooks(r, GetPlainStyle(), CtrlsImg::I_EB))
// Its own record, so that the host look can set it apart from the edge style.
QOR_BUTTON_STYLE_GETTER(GetLeftEdgeStyle, r = GetEdgeStyle())
QOR_BUTTON_STYLE_GETTER(GetScrollStyle, CopyWithLooks(r, GetPlainStyle(), CtrlsImg::I_SB))

#undef QOR_BUTTON_STYLE_GETTER

Color Button::GetPlainStyleColor(int i)
{
    // The index goes straight into the array, so VISUAL_COUNT itself is already out of range.
    QOR_ASSERT(i >= 0 && i < VISUAL_COUNT, "visual state outside the button's states");
    return GetPlainStyle().glyph_colour[i];
}

SpinButtonStyle& GetSpinButtonStyle()
{
    static SkinnableStyle<SpinButtonStyle> s(
        [] { GetSpinButtonStyle(); },
        [](SpinButtonStyle& r) {
            // Both copies must precede the look loading, which reads the glyph colours they bring
            // in.
            r.increase = Button::GetPlainStyle();
            r.decrease = Button::GetPlainStyle();
            LoadCtrlsImgLooksWithGlyph(r.increase.look, CtrlsImg::I_EB, CtrlsImg::SpU(), r.increase.glyph_colour,
                                       VISUAL_COUNT);
            // The two buttons share the same faces and differ only in the glyph laid over them.
            LoadCtrlsImgLooksWithGlyph(r.decrease.look, CtrlsImg::I_EB, CtrlsImg::SpD(), r.decrease.glyph_colour,
                                       VISUAL_COUNT);
            r.width = 12;
        });
    return s.Get();
}

void LoadCtrlsImgLooks(Value* looks, int first, int count)
{
    // Image numbers are consecutive: state i takes image first + i, so the images must stand in
    // the order of the visual states. The caller's array needs room for count values.
    for(int i = 0; i < count; i++)
        looks[i] = ImageToValue(CtrlsImg::Get(first + i));
}

void LoadCtrlsImgLooksWithGlyph(Value* looks, int first, const Image& glyph, const Color* colours, int count)
{
    // The glyph is coloured per state, so colours must hold count entries as well.
    for(int i = 0; i < count; i++)
        looks[i] = MakeLookWithImage(ImageToValue(CtrlsImg::Get(first + i)), glyph, colours[i], Point(0, 0));
}

void LoadCtrlsImgLooksWithImage(Value* looks, int first, const Image& image, int count)
{
    // No colour is passed here, so every state gets the image on the same terms and only the face
    // beneath it changes.
    for(int i = 0; i < count; i++)
        looks[i] = MakeLookWithImage(ImageToValue(CtrlsImg::Get(first + i)), image, Point(0, 0));
}

} // namespace Qor
