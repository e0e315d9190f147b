// The multi-button style statics: the default record and the one only the host look uses.

#include "widgets/multibutton/multi_button.h"

#include "ctrl/frame/frame_settings.h"
#include "draw/look/look.h"
#include "draw/look/sys_colors.h"
#include "widgets/button/button.h"
#include "draw/look/made_on_first_use.h"
#include "widgets/edit/edit_field.h"
#include "widgets/images/ctrls_img.h"

namespace Qor {

namespace {

// Builds the two shared style records on first use. The default one borrows its looks from the
// button and edit field styles, so the control matches them, and the alternative one starts as a
// copy of the default. The const getters return these same records, so a change made through a
// record function reaches every control that uses that style.
void FillDefaults(MultiButtonStyle& s)
{
    const ButtonStyle& button = Button::GetEdgeStyle();
    const EditFieldStyle& edit = EditField::GetDefaultStyle();
    for(int i = 0; i < VISUAL_COUNT; i++) {
        s.edge[i] = edit.edge[i];
        s.monocolor[i] = button.glyph_colour[i];
        s.fmonocolor[i] = i == VISUAL_DISABLED ? SysColorDisabled() : SysColorText();
        // Needs monocolor[i] set just above, and must itself come before trivial, which copies it.
        s.look[i] = MakeLookWithImage(button.look[i], CtrlsImg::DA(), s.monocolor[i], Point(0, 0));
        s.trivial[i] = s.look[i];
        s.left[i] = s.lmiddle[i] = s.right[i] = s.rmiddle[i] = s.simple[i] = button.look[i];
    }
    s.activeedge = false;
    s.border = 1;
    s.trivialborder = 1;
    s.pressoffset = button.pressed_offset;
    // Plain colours wrapped as values, because the separators are painted through PaintLook like
    // the other looks.
    s.sep1 = Value(SysColorHighlight());
    s.sep2 = Value(SysColorLight());
    s.sepm = 2;
    s.stdwidth = GetStdScrollBarWidth();
    s.sep = false;
    // While this is false, a single imageless button with an own edge is painted as an ordinary
    // side button and the trivial looks stay unused.
    s.usetrivial = false;
    s.margin = Rect(2, 2, 2, 2);
    s.overpaint = 0;
    s.loff = 0;
    s.roff = 0;
}

} // namespace

MultiButtonStyle& MultiButton::DefaultStyleRecord()
{
    static SkinnableStyle<MultiButtonStyle> s([] { MultiButton::DefaultStyleRecord(); }, FillDefaults);
    return s.Get();
}

MultiButtonStyle& MultiButton::AltStyleRecord()
{
    // The filler fetches the default record, which builds it first if needed. It copies the record
    // as it stands then, so a later change to the default does not carry over by itself.
    static SkinnableStyle<MultiButtonStyle> s([] { MultiButton::AltStyleRecord(); },
                                              [](MultiButtonStyle& r) { r = MultiButton::DefaultStyleRecord(); });
    return s.Get();
}

const MultiButtonStyle& MultiButton::GetDefaultStyle() { return DefaultStyleRecord(); }

const MultiButtonStyle& MultiButton::GetAltStyle() { return AltStyleRecord(); }

} // namespace Qor
