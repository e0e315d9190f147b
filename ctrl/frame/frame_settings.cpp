// The skinnable frame settings: each a resettable static, so a skin change puts its
// default back before the skins run again.

#include "ctrl/frame/frame_settings.h"

#include "draw/look/made_on_first_use.h"
#include "draw/look/sys_colors.h"

namespace Qor {

namespace {

// One setting per (type, index), each with its own plain initialiser for the registry.
template <class T, int I>
SkinnableStatic<T>& Slot()
{
    static SkinnableStatic<T> s;
    return s;
}

template <class T, int I, T (*DEFAULT)()>
T Get()
{
    return SkinnableAccess<T, Slot<T, I>, DEFAULT>::Get();
}

template <class T, int I, T (*DEFAULT)()>
void Set(const T& v)
{
    SkinnableAccess<T, Slot<T, I>, DEFAULT>::Set(v);
}

int DefaultMinHeightMargin() { return 0; }
int DefaultScrollBarWidth() { return 17; }
// Reads the width setting, not the constant 17: with the width set to 20, this default comes out
// as 20. The width's default must not read the arrow size in turn, or the two could call each
// other without end.
int DefaultScrollArrowSize() { return GetStdScrollBarWidth(); }
// A function and not a stored colour, so each evaluation mixes the system colours as they are
// then.
Color DefaultFieldFrameEdge() { return MixColors(SysColorHighlight(), SysColorShadow(), 128); }
// The look is a Value, here wrapping a colour; the setter accepts other kinds of Value too.
Value DefaultMenuBarFrameLook() { return Value(SysColorShadow()); }
Value DefaultToolBarFrameLook() { return Value(SysColorLight()); }

// The numbers are the index half of a slot's key. A new setting needs its own: reusing one with
// the same type would make two settings share a value.
enum { MIN_HEIGHT_MARGIN, SCROLL_BAR_WIDTH, SCROLL_ARROW_SIZE, FIELD_FRAME_EDGE, MENU_BAR_LOOK, TOOL_BAR_LOOK };

} // namespace

int GetCtrlMinHeightMargin() { return Get<int, MIN_HEIGHT_MARGIN, DefaultMinHeightMargin>(); }
// Type, index and default must match the getter's: another index would write to a slot the getter
// does not read.
void SetCtrlMinHeightMargin(int m) { Set<int, MIN_HEIGHT_MARGIN, DefaultMinHeightMargin>(m); }
int GetStdScrollBarWidth() { return Get<int, SCROLL_BAR_WIDTH, DefaultScrollBarWidth>(); }
void SetStdScrollBarWidth(int cx) { Set<int, SCROLL_BAR_WIDTH, DefaultScrollBarWidth>(cx); }
// There is no setter beside it: the size is steered through the scroll-bar width, which its
// default reads.
int GetStdScrollArrowSize() { return Get<int, SCROLL_ARROW_SIZE, DefaultScrollArrowSize>(); }
Color GetFieldFrameEdgeColor() { return Get<Color, FIELD_FRAME_EDGE, DefaultFieldFrameEdge>(); }
void SetFieldFrameEdgeColor(Color c) { Set<Color, FIELD_FRAME_EDGE, DefaultFieldFrameEdge>(c); }
Value GetMenuBarFrameLook() { return Get<Value, MENU_BAR_LOOK, DefaultMenuBarFrameLook>(); }
void SetMenuBarFrameLook(const Value& v) { Set<Value, MENU_BAR_LOOK, DefaultMenuBarFrameLook>(v); }
Value GetToolBarFrameLook() { return Get<Value, TOOL_BAR_LOOK, DefaultToolBarFrameLook>(); }
void SetToolBarFrameLook(const Value& v) { Set<Value, TOOL_BAR_LOOK, DefaultToolBarFrameLook>(v); }

} // namespace Qor
