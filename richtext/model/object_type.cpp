// The base behaviour of object types, the type registry and the embedded object record.

#include "richtext/model/object_type.h"

#include "draw/font/font.h"
#include "draw/look/sys_colors.h"
#include "draw/target/image_any_draw.h"
#include "foundation/key_index.h"
#include "foundation/values/value_rep.h"
#include "foundation/vector.h"
#include "foundation/wstring.h"

#include <algorithm>

namespace Qor {

String RichObjectType::TextQuery() const { return String(); }

Value RichObjectType::ReadData(const String& text) const { return text; }

String RichObjectType::WriteData(const Value& data) const
{
    if(data.GetTypeNumber() == WSTRING_V)
        return data.ToWString().ToString();
    return data.IsNull() ? String() : data.GetString();
}

bool RichObjectType::IsTextData() const { return false; }

bool RichObjectType::CanReadClip(TransferOffer&) const { return false; }

Value RichObjectType::ReadClip(TransferOffer&) const { return Value(INT_NULL); }

String RichObjectType::GetClipFormats() const { return String(); }

String RichObjectType::GetClip(const Value&, const String&) const { return String(); }

Size RichObjectType::GetDefaultSize(const Value& data, Size maxsize, void*) const
{
    return GetDefaultSize(data, maxsize);
}

Size RichObjectType::GetPhysicalSize(const Value& data, void*) const { return GetPhysicalSize(data); }

Size RichObjectType::GetPixelSize(const Value& data, void*) const { return GetPixelSize(data); }

void RichObjectType::Paint(const Value& data, Draw& w, Size sz, void*) const { Paint(data, w, sz); }

// Reaches an override of either Paint: the context form is called, and in the base that one passes
// on to the plain form.
Image RichObjectType::ToImage(const Value& data, Size sz, void* context) const
{
    ImageAnyDraw w(sz);
    w.DrawRect(0, 0, sz.cx, sz.cy, SysColorPaper());
    Paint(data, w, sz, context);
    return w.GetImage();
}

void RichObjectType::OperationA(const Value& data, const Value& argument, void*) const { OperationA(data, argument); }

void RichObjectType::OperationB(const Value& data, const Value& argument, void*) const { OperationB(data, argument); }

String RichObjectType::TextAtPoint(const Value&, Point, Size, void*) const { return String(); }

Size RichObjectType::GetDefaultSize(const Value& data, Size maxsize) const
{
    if(data.IsNull())
        return Size(0, 0);
    // There is no context to hand on here, so a type whose sizes need one must cope with null.
    Size s = GetPhysicalSize(data, nullptr);
    // Only a size with both sides 0 counts as missing. A picture of 400 x 300 pixels then becomes
    // 2500 x 1875; with a maxsize of 1000 x 1000 the divisors 1 and 2 still leave it too wide, and
    // 3 gives 833 x 625.
    if(s.cx == 0 && s.cy == 0) {
        s = GetPixelSize(data, nullptr);
        // Multiplied as int64, since a large pixel count times 625 would overflow an int.
        s = BoundObjectSize((int64)s.cx * 625 / 100, (int64)s.cy * 625 / 100);
    }
    else
        s = BoundObjectSize(s.cx, s.cy);
    Size candidate = s;
    for(int i = 1; i <= 9999; i++) {
        // Divided from s each time, so rounding does not add up; a side shorter than the divisor
        // becomes 0, as 5000 x 2 does for a maxsize of 1000 x 1000, giving 1000 x 0.
        candidate = Size(s.cx / i, s.cy / i);
        if(candidate.cx <= maxsize.cx && candidate.cy <= maxsize.cy)
            break;
    }
    return candidate;
}

Size RichObjectType::GetPhysicalSize(const Value&) const { return Size(0, 0); }

Size RichObjectType::GetPixelSize(const Value&) const { return Size(1, 1); }

void RichObjectType::Paint(const Value&, Draw&, Size) const {}

// Here the plain form calls the context form, the other way round from Paint. An override of the
// context ToImage that called this plain form would recurse without end.
Image RichObjectType::ToImage(const Value& data, Size sz) const { return ToImage(data, sz, nullptr); }

void RichObjectType::OperationA(const Value&, const Value&) const {}

void RichObjectType::OperationB(const Value&, const Value&) const {}

String RichObjectType::TextAtPoint(const Value& data, Point p, Size sz) const
{
    return TextAtPoint(data, p, sz, nullptr);
}

namespace {

struct ObjectTypeRegistry {
    KeyIndex<String> names;
    Vector<const RichObjectType*> types;
};

ObjectTypeRegistry& Registry()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static ObjectTypeRegistry registry;
    return registry;
}

int64 NextObjectSerial()
{
    static int64 serial = 0;
    // Counts up before returning, so the first serial is 1 and no object gets 0.
    return ++serial;
}

} // namespace

void RegisterObjectType(const char* name, const RichObjectType* type)
{
    ObjectTypeRegistry& r = Registry();
    // A type is found by the index of its name, so the two lists must grow together and in the
    // same order.
    r.names.Add(name);
    r.types.Add(type);
}

const RichObjectType* FindObjectType(const String& name)
{
    ObjectTypeRegistry& r = Registry();
    int i = r.names.Find(name);
    return i >= 0 ? r.types[i] : nullptr;
}

int GetObjectTypeCount() { return Registry().names.GetCount(); }

String GetObjectTypeName(int i) { return Registry().names[i]; }

Size BoundObjectSize(int64 cx, int64 cy)
{
    const int64 max = EmbeddedObject::MAX_SIZE;
    cx = std::max<int64>(cx, 0);
    cy = std::max<int64>(cy, 0);
    // Kept before either side changes, so both are scaled by the same ratio: 2000000 x 1000
    // becomes 1048576 x 524, and 2000000 x 1 becomes 1048576 x 1 instead of losing its height.
    int64 larger = std::max(cx, cy);
    if(larger > max) {
        // In floating point, so that no int64 side overflows on the way.
        cx = cx == larger ? max : std::max<int64>(cx ? 1 : 0, (int64)((double)cx * max / larger));
        cy = cy == larger ? max : std::max<int64>(cy ? 1 : 0, (int64)((double)cy * max / larger));
    }
    return Size((int)cx, (int)cy);
}

EmbeddedObject::EmbeddedObject() : serial(NextObjectSerial()) {}

void EmbeddedObject::RenewSerial() { serial = NextObjectSerial(); }

bool EmbeddedObject::ReadObject(const String& name, const String& text, Size shown, void* context)
{
    RenewSerial();
    type_name = name;
    const RichObjectType* t = FindObjectType(name);
    // keep_ratio and ydelta stay as they were on this path; only a known type resets them below.
    if(!t) {
        // An object read again keeps no type from before: its data is now only text.
        type = nullptr;
        data = text;
        size = physical_size = pixel_size = BoundObjectSize(shown.cx, shown.cy);
        return false;
    }
    keep_ratio = true;
    data = Value();
    RenewSerial();
    pixel_size = physical_size = size = Size(0, 0);
    ydelta = 0;
    type_name.Clear();
    type = t;
    data = t->ReadData(text);
    Size physical = t->GetPhysicalSize(data, context);
    Size pixels = t->GetPixelSize(data, context);
    pixel_size = BoundObjectSize(pixels.cx, pixels.cy);
    // A picture of 192 x 96 pixels that gives no dots gets 1200 x 600 below.
    physical_size = BoundObjectSize(physical.cx, physical.cy);
    // From the pixels the data claims, not the bounded ones, so that the proportions hold;
    // a negative side counts as missing.
    if(physical_size.cx == 0 || physical_size.cy == 0)
        physical_size = BoundObjectSize((int64)pixels.cx * 600 / 96, (int64)pixels.cy * 600 / 96);
    size = BoundObjectSize(shown.cx, shown.cy);
    // Tells only that the type is known: data the type could not read may be void here.
    return true;
}

String EmbeddedObject::GetTypeName() const { return type ? type->GetTypeName(data) : type_name; }

void EmbeddedObject::PaintUnknown(Draw& w, Size sz) const
{
    Rect r(0, 0, sz.cx, sz.cy);
    w.DrawRect(r, SysColorFace());
    w.DrawFrame(r, SysColorText());
    w.DrawText(2, 2, type_name, GetStandardFont(), Color::FromBits(0));
}

void EmbeddedObject::Paint(Draw& w, Size sz, void* context) const
{
    if(type)
        type->Paint(data, w, sz, context);
    else
        PaintUnknown(w, sz);
}

Image EmbeddedObject::ToImage(Size sz, void* context) const
{
    if(type)
        return type->ToImage(data, sz, context);
    // No paper fill is needed, because PaintUnknown covers the whole size itself.
    ImageAnyDraw w(sz);
    PaintUnknown(w, sz);
    return w.GetImage();
}

} // namespace Qor
