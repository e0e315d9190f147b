// The fifteen system colours as skinnable statics.

#include "draw/look/sys_colors.h"

#include "draw/look/made_on_first_use.h"

namespace Qor {

namespace {

// Serves each colour from a slot indexed by this enum: a public getter or setter goes through
// SysColor<I>, which ties the slot to its DefaultOf<I>. The marks and the label have no constant
// of their own; their defaults read paper, menu or text, which may initialise those colours in
// turn. Such a derived value is taken when the derived colour initialises, so a skin has to set
// paper, menu and text before the colours that follow them are first read.
enum SysColorId {
    PAPER, FACE, TEXT, HIGHLIGHT, HIGHLIGHT_TEXT, MENU, MENU_TEXT, INFO, INFO_TEXT,
    DISABLED, LIGHT, SHADOW, MARK, MENU_MARK, LABEL, SYS_COLOR_COUNT
};

// Constant-initialised: state 0, not registered, value Null, before any code runs.
constinit SkinnableStatic<Color> slot[SYS_COLOR_COUNT] = {};

// The low byte is red, so 0x800000 is a dark blue and 0xC0FFFF a light yellow. The last three
// entries are never read, as DefaultOf computes those colours.
constexpr dword plain_default[SYS_COLOR_COUNT] = {
    0xFFFFFF, 0xC0C0C0, 0x000000, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x000000, 0xC0FFFF, 0x000000,
    0x808080, 0xFFFFFF, 0x808080, 0, 0, 0,
};

// Declared early because DefaultOf and Get reach each other through the templates; the recursion
// ends as paper, menu and text have constant defaults.
Color Get(int id);

Color MarkOn(int background)
{
    return Color::FromBits(IsDarkColor(Get(background)) ? 0xC0FFFF : 0xFF0000);
}

Color DefaultOf(int id)
{
    switch(id) {
    case MARK: return MarkOn(PAPER);
    case MENU_MARK: return MarkOn(MENU);
    case LABEL: return Get(TEXT);
    default: return Color::FromBits(plain_default[id]);
    }
}

template <int I>
SkinnableStatic<Color>& Slot()
{
    return slot[I];
}

template <int I>
Color DefaultOf()
{
    return DefaultOf(I);
}

// One registered initialiser per colour, as the registry keeps plain functions without
// arguments.
template <int I>
using SysColor = SkinnableAccess<Color, Slot<I>, DefaultOf<I>>;

template <int I>
Color GetColor()
{
    return SysColor<I>::Get();
}

template <int I>
void SetColor(Color c)
{
    SysColor<I>::Set(c);
}

// Turns a run-time id into the template call. Only PAPER, MENU and TEXT are passed; any other id
// would read the text colour.
Color Get(int id)
{
    switch(id) {
    case PAPER: return GetColor<PAPER>();
    case MENU: return GetColor<MENU>();
    default: return GetColor<TEXT>();
    }
}

} // namespace

Color SysColorPaper() { return GetColor<PAPER>(); }
Color SysColorFace() { return GetColor<FACE>(); }
Color SysColorText() { return GetColor<TEXT>(); }
Color SysColorHighlight() { return GetColor<HIGHLIGHT>(); }
Color SysColorHighlightText() { return GetColor<HIGHLIGHT_TEXT>(); }
Color SysColorMenu() { return GetColor<MENU>(); }
Color SysColorMenuText() { return GetColor<MENU_TEXT>(); }
Color SysColorInfo() { return GetColor<INFO>(); }
Color SysColorInfoText() { return GetColor<INFO_TEXT>(); }
Color SysColorDisabled() { return GetColor<DISABLED>(); }
Color SysColorLight() { return GetColor<LIGHT>(); }
Color SysColorShadow() { return GetColor<SHADOW>(); }
Color SysColorMark() { return GetColor<MARK>(); }
Color SysColorMenuMark() { return GetColor<MENU_MARK>(); }
Color SysColorLabel() { return GetColor<LABEL>(); }

void SetSysColorPaper(Color c) { SetColor<PAPER>(c); }
void SetSysColorFace(Color c) { SetColor<FACE>(c); }
void SetSysColorText(Color c) { SetColor<TEXT>(c); }
void SetSysColorHighlight(Color c) { SetColor<HIGHLIGHT>(c); }
void SetSysColorHighlightText(Color c) { SetColor<HIGHLIGHT_TEXT>(c); }
void SetSysColorMenu(Color c) { SetColor<MENU>(c); }
void SetSysColorMenuText(Color c) { SetColor<MENU_TEXT>(c); }
void SetSysColorDisabled(Color c) { SetColor<DISABLED>(c); }
void SetSysColorLight(Color c) { SetColor<LIGHT>(c); }
void SetSysColorShadow(Color c) { SetColor<SHADOW>(c); }
void SetSysColorLabel(Color c) { SetColor<LABEL>(c); }

// Acts on the slot itself, without SysColor and so without computing a default here.
void DeferSysColorMenu(const SkinStep& step) { slot[MENU].Wait(step); }
void DeferSysColorMenuText(const SkinStep& step) { slot[MENU_TEXT].Wait(step); }

} // namespace Qor
