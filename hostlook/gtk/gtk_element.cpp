// GtkElement look values, the state and shadow codes, and their made images.

#include "hostlook/gtk/gtk_element.h"

#include "foundation/assert.h"
#include "draw/look/sys_colors.h"
#include "foundation/values/value_rep.h"

#include <cstring>

namespace Qor {

// Looks hold the element as a raw value, so a look of another type gives null here;
// PaintGtkElementLook uses that to pass on looks that are not its own.
const GtkElement* GetGtkElement(const Value& look) { return GetRawValue<GtkElement>(look); }

Value MakeGtkElement(int shadow, int state, const Rect& extend, const Rect& margins)
{
    int count = GetGtkWidgetStack().GetCount();
    QOR_ASSERT(count > 0, "a GTK element made with no widget pushed");
    GtkElement e;
    // The look keeps the index of the top entry, not the entry itself: later pushes leave it
    // valid, and the entry is looked up again at painting.
    e.widget = (uint16)(count - 1);
    e.state = (uint8)state;
    e.shadow = (uint8)shadow;
    e.extend = extend;
    e.margins = margins;
    return Value::FromRep(new RawValueRep<GtkElement>(e));
}

Value MakeGtkElement(int shadow, int state, const Rect& extend)
{
    return MakeGtkElement(shadow, state, extend, Rect(0, 0, 0, 0));
}

void SetGtkElement(Value& look, int shadow, int state) { look = MakeGtkElement(shadow, state); }

namespace {

// Eight decimal digits; used only by the assertion.
[[maybe_unused]] bool IsLookCode(const char* code)
{
    if(!code || strlen(code) != 8)
        return false;
    for(int i = 0; i < 8; i++)
        if(code[i] < '0' || code[i] > '9')
            return false;
    return true;
}

} // namespace

void SetGtkElementLooks(Value looks[4], const char* code)
{
    QOR_ASSERT(IsLookCode(code), "a look code other than eight digits");
    // For "02142212", i = 2 takes state 1 from code[2] and shadow 1 from code[6]. One digit
    // reaches at most 9, so GTK_SIDE_LINES and GTK_CUT_BOTTOM cannot come from a code.
    for(int i = 0; i < 4; i++)
        looks[i] = MakeGtkElement(code[4 + i] - '0', code[i] - '0');
}

void SetGtkButtonLooks(Value looks[4]) { SetGtkElementLooks(looks, "02142212"); }

void SetGtkRaisedLooks(Value looks[4]) { SetGtkElementLooks(looks, "02242222"); }

// Whatever Make reads must be in the key. The detail counts by address, so equal texts at two
// addresses get separate images. The element's extend is left out because it acts only through
// size.
String GtkImageMaker::GetKey() const
{
    String key;
    AppendLittleEndian(key, (int64)(uintptr_t)entry.widget, 8);
    AppendLittleEndian(key, (int64)(uintptr_t)entry.detail, 8);
    AppendLittleEndian(key, entry.kind, 4);
    AppendLittleEndian(key, element.widget, 2);
    AppendLittleEndian(key, element.state, 1);
    AppendLittleEndian(key, element.shadow, 1);
    AppendLittleEndian(key, size.cx, 4);
    AppendLittleEndian(key, size.cy, 4);
    return key;
}

Image GtkImageMaker::Make() const
{
    Rect r = NullRect();
    // The two flag bits are for the look painter and are masked off before GTK sees the shadow
    // type.
    return PaintGtkElement(entry.widget, element.state, element.shadow & GTK_SHADOW_TYPE_MASK, entry.detail, entry.kind,
                           size.cx, size.cy, r);
}

// A void result means the look or operation is not handled here; 1 means it was handled, even if
// nothing was drawn.
Value PaintGtkElementLook(Draw& w, const Rect& r, const Value& look, int operation)
{
    const GtkElement* e = GetGtkElement(look);
    if(!e)
        return Value();
    if(operation == 1)
        return Value(e->margins);
    if(operation == 3)
        return Value(false);
    if(operation != 0 && operation != 2)
        return Value();
    const Vector<GtkStackEntry>& stack = GetGtkWidgetStack();
    // A look of an earlier skin run whose entry is gone paints nothing.
    if(e->widget >= stack.GetCount())
        return Value(1);
    const GtkStackEntry& entry = stack[e->widget];
    // With margin 2 and inset 1, a target from 10 to 30 becomes 9 to 31; with GTK_INNER_MARGIN it
    // becomes 11 to 29.
    int mo = (entry.kind & GTK_INNER_MARGIN) ? 0 : (entry.kind & GTK_MARGIN_MASK) >> GTK_MARGIN_SHIFT;
    int o = (entry.kind & GTK_INSET_MASK) >> GTK_INSET_SHIFT;
    int x0 = r.left + o - mo, x1 = r.right - o + mo;
    int y0 = r.top + o - mo, y1 = r.bottom - o + mo;
    if(x0 >= x1 || y0 >= y1)
        return Value(1);
    int cx = x1 - x0, cy = y1 - y0;
    GtkImageMaker maker(*e, entry, Size(cx, cy));
    // At cy = 20, rows 0-12 are drawn in full, rows 13-17 without four columns at each side, and
    // rows 18-19 not at all. The extend is not applied here.
    if(e->shadow & GTK_CUT_BOTTOM) {
        Image m = GetMadeImage(maker);
        w.DrawImage(x0, y0, m, Rect(0, 0, cx, cy - 7));
        w.DrawImage(x0 + 4, y1 - 7, m, Rect(4, cy - 7, cx - 4, cy - 2));
    }
    else if(e->extend == Rect(0, 0, 0, 0))
        w.DrawImage(x0, y0, GetMadeImageForPainting(maker));
    else {
        const Rect& x = e->extend;
        // The size must be set before the image is requested, as it is part of the key. With cx =
        // 20, left 3 and right 5, the image is 28 wide and columns 3-22 are drawn.
        maker.SetSize(Size(cx + x.left + x.right, cy + x.top + x.bottom));
        w.DrawImage(x0, y0, GetMadeImageForPainting(maker), Rect(x.left, x.top, x.left + cx, x.top + cy));
    }
    if((e->shadow & GTK_SIDE_LINES) && cx > 0) {
        w.DrawRect(x0, y0 + 3, 1, cy - 6, SysColorLight());
        w.DrawRect(x1 - 1, y0 + 3, 1, cy - 6, SysColorShadow());
    }
    return Value(1);
}

} // namespace Qor
