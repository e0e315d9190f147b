// Embedded objects: reading through the registry, the base type's sizes and forwarding,
// the "Drawing" and "PING" types and the unknown-object box.

#include "draw/raster/stream_raster.h"
#include "draw/recorded/drawing.h"
#include "draw/look/sys_colors.h"
#include "foundation/string_stream.h"
#include "foundation/values/value_rep.h"
#include "richtext/model/object_type.h"
#include "richtext/model/object_types.h"
#include "richtext/qtf/qtf_reader.h"
#include "richtext/qtf/qtf_writer.h"
#include "richtext/text/rich_text.h"
#include "draw/target/draw_hooks.h"
#include "tests/draw/support/raster_draw.h"
#include "tests/draw/support/recording_draw.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

using QorTest::RecordingDraw;

// A type whose sizes are set by the test; its data is the text it was read from.
class SizedType : public RichObjectType {
public:
    using RichObjectType::GetPhysicalSize;
    using RichObjectType::GetPixelSize;
    using RichObjectType::Paint;

    // One instance serves the whole test program, so values set by one test stay until another
    // sets them. A test that depends on the sizes has to assign both before it reads an object or
    // asks for a size.
    Size physical, pixels;
    // Mutable because the overrides that record into it are const. It holds the last context
    // pointer received, so a test can see that ReadObject hands its context through unchanged.
    mutable void* seen_context = nullptr;
    // The count is never reset; tests compare it with a value taken just before the call.
    mutable int paints = 0;

    // Differs on purpose from the registered name "test sized", so a check can tell the type's own
    // name from the name the object was read with.
    String GetTypeName(const Value&) const override { return "sized"; }
    Size GetPhysicalSize(const Value&, void* context) const override
    {
        seen_context = context;
        return physical;
    }
    Size GetPixelSize(const Value&, void*) const override { return pixels; }
    void Paint(const Value&, Draw& w, Size sz) const override
    {
        paints++;
        // The rectangle starts at 1, 1 but has the full size, so in an image the first row and
        // first column keep the background and the rest takes this colour.
        w.DrawRect(1, 1, sz.cx, sz.cy, Color(1, 2, 3));
    }
};

SizedType& TestType()
{
    // The initialiser runs once, on the first call, so the type is registered a single time
    // however many tests ask for it. The type is static too, because the registry is given its
    // address and objects go on pointing at it.
    static SizedType& t = []() -> SizedType& {
        static SizedType type;
        RegisterObjectType("test sized", &type);
        return type;
    }();
    return t;
}

TEST(EmbeddedObject, NewObjectIsEmptyWithItsOwnSerial)
{
    EmbeddedObject a, b;
    EXPECT_TRUE(a.GetData().IsVoid());
    EXPECT_EQ(a.GetType(), nullptr);
    EXPECT_TRUE(a.IsKeepRatio());
    EXPECT_EQ(a.GetSize(), Size(0, 0));
    EXPECT_EQ(a.GetPhysicalSize(), Size(0, 0));
    EXPECT_EQ(a.GetYDelta(), 0);
    // Serials grow with each new object, so b, made after a, has the larger one; renewing takes a
    // later number still.
    EXPECT_GT(b.GetSerial(), a.GetSerial());
    int64 before = b.GetSerial();
    b.RenewSerial();
    EXPECT_GT(b.GetSerial(), before);
}

// If either physical side is 0, both are recomputed from the pixels at 625 / 100 per pixel, and
// the side that was given is dropped. Physical 0 by 50 with 96 by 48 pixels thus becomes 600 by
// 300, not 600 by 50. 10 pixels give 62.5, kept as 62.
TEST(EmbeddedObject, ReadObjectFillsAMissingPhysicalDirectionFromThePixels)
{
    struct Case {
        Size physical, pixels, expected;
    } cases[] = {
        { Size(0, 50), Size(96, 48), Size(600, 300) },
        { Size(70, 0), Size(96, 48), Size(600, 300) },
        { Size(70, 50), Size(96, 48), Size(70, 50) },
        { Size(0, 0), Size(10, 1), Size(62, 6) }, // truncated toward zero
    };
    SizedType& type = TestType();
    for(const Case& c : cases) {
        type.physical = c.physical;
        type.pixels = c.pixels;
        EmbeddedObject o;
        // The offset and the ratio flag are moved off their defaults first, so the checks below
        // can see that reading resets them to 0 and true.
        o.SetYDelta(7);
        o.KeepRatio(false);
        int64 before = o.GetSerial();
        int context = 0;
        EXPECT_TRUE(o.ReadObject("test sized", "payload", Size(11, 12), &context));
        EXPECT_EQ(type.seen_context, &context);
        EXPECT_EQ(o.GetType(), &type);
        EXPECT_EQ(o.GetData(), Value("payload"));
        EXPECT_EQ(o.GetPhysicalSize(), c.expected);
        EXPECT_EQ(o.GetPixelSize(), c.pixels);
        EXPECT_EQ(o.GetSize(), Size(11, 12));
        EXPECT_EQ(o.GetYDelta(), 0);
        EXPECT_TRUE(o.IsKeepRatio());
        EXPECT_GT(o.GetSerial(), before);
        EXPECT_EQ(o.GetTypeName(), "sized");
    }
}

// Sizes come from the data: past the bound they are scaled down keeping their proportions,
// a negative side is 0 (a missing physical side then comes from the pixels), and the data
// is kept whatever it claims.
TEST(EmbeddedObject, AbsurdSizesAreBoundedAndTheDataKept)
{
    const int M = EmbeddedObject::MAX_SIZE;
    // Fits in 32 bits, but multiplying it by 625 does not, so these cases also exercise the width
    // of the arithmetic.
    const int G = 2000000000;
    // Missing physical sizes are worked out from the pixels before those are bounded: 4000000 by
    // 96 pixels give 25000000 by 600, which is then scaled to M by 600 * M / 25000000. A side that
    // is not 0 stays at least 1 when scaled, as INT32_MAX by 1 shows, and a size of exactly M is
    // left alone.
    struct Case {
        Size physical, pixels, shown;
        Size expected_physical, expected_pixels, expected_shown;
    } cases[] = {
        { Size(0, 0), Size(G, G), Size(11, 12), Size(M, M), Size(M, M), Size(11, 12) },
        { Size(0, 0), Size(G, G / 2), Size(11, 12), Size(M, M / 2), Size(M, M / 2), Size(11, 12) },
        { Size(G, 0), Size(4000000, 96), Size(11, 12), Size(M, 600 * M / 25000000), Size(M, 25), Size(11, 12) },
        { Size(INT32_MAX, 1), Size(1, 1), Size(11, 12), Size(M, 1), Size(1, 1), Size(11, 12) },
        { Size(M, M), Size(M, M), Size(M, M), Size(M, M), Size(M, M), Size(M, M) },
        { Size(-5, 50), Size(96, 48), Size(11, 12), Size(600, 300), Size(96, 48), Size(11, 12) },
        { Size(0, 0), Size(-3, 96), Size(G, -1), Size(0, 600), Size(0, 96), Size(M, 0) },
    };
    SizedType& type = TestType();
    for(const Case& c : cases) {
        SCOPED_TRACE(c.pixels.cx);
        type.physical = c.physical;
        type.pixels = c.pixels;
        EmbeddedObject o;
        EXPECT_TRUE(o.ReadObject("test sized", "payload", c.shown));
        EXPECT_EQ(o.GetData(), Value("payload"));
        EXPECT_EQ(o.GetPhysicalSize(), c.expected_physical);
        EXPECT_EQ(o.GetPixelSize(), c.expected_pixels);
        EXPECT_EQ(o.GetSize(), c.expected_shown);
    }
    EmbeddedObject unknown;
    // With no type to ask, the requested size serves as shown, physical and pixel size alike,
    // after the same bounding. The false result reports the unknown name; the object is filled all
    // the same.
    EXPECT_FALSE(unknown.ReadObject("no such type", "kept", Size(G, G / 4)));
    EXPECT_EQ(unknown.GetData(), Value("kept"));
    EXPECT_EQ(unknown.GetSize(), Size(M, M / 4));
    EXPECT_EQ(unknown.GetPhysicalSize(), Size(M, M / 4));
    EXPECT_EQ(unknown.GetPixelSize(), Size(M, M / 4));
}

TEST(EmbeddedObject, UnknownTypeKeepsItsTextAndPaintsALabelledBox)
{
    EmbeddedObject o;
    EXPECT_FALSE(o.ReadObject("no such type", "raw bytes", Size(40, 20)));
    EXPECT_EQ(o.GetType(), nullptr);
    EXPECT_EQ(o.GetTypeName(), "no such type");
    EXPECT_EQ(o.GetData(), Value("raw bytes"));
    EXPECT_EQ(o.GetSize(), Size(40, 20));
    EXPECT_EQ(o.GetPhysicalSize(), Size(40, 20));
    EXPECT_EQ(o.GetPixelSize(), Size(40, 20));

    // The system colours are shared by the whole program. They are put back right after painting,
    // before the first assertion that could leave the test early.
    Color face = SysColorFace(), text = SysColorText();
    SetSysColorFace(Color(10, 20, 30));
    SetSysColorText(Color(40, 50, 60));
    RecordingDraw w;
    o.Paint(w, Size(40, 20));
    SetSysColorFace(face);
    SetSysColorText(text);
    // One fill, four frame edges and at least one text run; this also guards the indexes used
    // below.
    ASSERT_GE(w.log.size(), 6u);
    EXPECT_EQ(w.log[0], "DrawRect(0, 0, 40, 20, #0a141e)");
    // The top edge stops one short of the right corner, 39 of 40, while the bottom edge at 20 - 1
    // = 19 runs the full width.
    EXPECT_EQ(w.log[1], "DrawRect(0, 0, 39, 1, #28323c)");
    EXPECT_EQ(w.log[4], "DrawRect(0, 19, 40, 1, #28323c)");
    EXPECT_NE(w.log[5].find("DrawTextRun(2, 2, 0, \"no such type\""), std::string::npos) << w.log[5];
    // The label is black, not the system text colour that the frame uses.
    EXPECT_NE(w.log[5].find("#000000"), std::string::npos) << w.log[5];
}

TEST(EmbeddedObject, ReadingAnUnknownTypeIntoAKnownObjectDropsItsType)
{
    SizedType& type = TestType();
    type.physical = Size(70, 50);
    type.pixels = Size(7, 5);
    EmbeddedObject o;
    ASSERT_TRUE(o.ReadObject("test sized", "payload", Size(11, 12)));
    // The second read replaces everything the first one set: the type pointer becomes null and the
    // sizes come from the request, not from the 70 by 50 the old type reported.
    EXPECT_FALSE(o.ReadObject("gone type", "kept text", Size(30, 10)));
    EXPECT_EQ(o.GetType(), nullptr);
    EXPECT_EQ(o.GetTypeName(), "gone type");
    EXPECT_EQ(o.GetPhysicalSize(), Size(30, 10));
    int paints = type.paints;
    RecordingDraw w;
    o.Paint(w, Size(30, 10));
    EXPECT_EQ(type.paints, paints) << "the old type does not paint the text";
    ASSERT_GE(w.log.size(), 6u);
    EXPECT_NE(w.log[5].find("\"gone type\""), std::string::npos) << w.log[5];
}

// The size is divided by the smallest whole number that makes both sides fit. For 1000 by 400 in
// 300 by 300, dividing by 3 leaves 333, still too wide, so 4 is taken and gives 250 by 100.
// Without a physical size, the pixels are converted first.
TEST(RichObjectType, DefaultSizeDividesUntilItFits)
{
    struct Case {
        Size physical, pixels, max, expected;
    } cases[] = {
        { Size(1000, 400), Size(1, 1), Size(300, 300), Size(250, 100) },
        { Size(1000, 400), Size(1, 1), Size(2000, 2000), Size(1000, 400) },
        { Size(0, 0), Size(16, 8), Size(100, 100), Size(100, 50) }, // pixels × 625 / 100
        { Size(0, 0), Size(16, 8), Size(40, 40), Size(33, 16) },    // 100 / 3, 50 / 3
        { Size(1000, 400), Size(1, 1), Size(-1, -1), Size(0, 0) },  // nothing fits: divisor 9999
    };
    SizedType& type = TestType();
    for(const Case& c : cases) {
        type.physical = c.physical;
        type.pixels = c.pixels;
        EXPECT_EQ(type.GetDefaultSize(Value("x"), c.max), c.expected) << c.max.cx;
        EXPECT_EQ(type.GetDefaultSize(Value("x"), c.max, nullptr), c.expected);
    }
    // The type still reports 1000 by 400 from the last case, so the zero size comes from the null
    // value and not from the type.
    EXPECT_EQ(type.GetDefaultSize(Value(), Size(300, 300)), Size(0, 0));
}

TEST(RichObjectType, BaseTextFormsAndDefaults)
{
    SizedType& type = TestType();
    EXPECT_EQ(type.ReadData("abc"), Value("abc"));
    EXPECT_EQ(type.WriteData(Value("abc")), "abc");
    // Both narrow and wide text can be written; a null value gives empty text.
    EXPECT_EQ(type.WriteData(Value(WString("wide"))), "wide");
    EXPECT_EQ(type.WriteData(Value()), "");
    EXPECT_FALSE(type.IsTextData());
    EXPECT_EQ(type.TextAtPoint(Value("x"), Point(1, 1), Size(2, 2)), "");
    // The context Paint reaches the plain one the type overrides.
    RecordingDraw w;
    int before = type.paints;
    // This overload is inherited. The class's own Paint would hide it without the
    // using-declaration at its top.
    type.Paint(Value("x"), w, Size(5, 6), nullptr);
    EXPECT_EQ(type.paints, before + 1);
    ASSERT_EQ(w.log.size(), 1u);
    EXPECT_EQ(w.log[0], "DrawRect(1, 1, 5, 6, #010203)");
}

// Image Draws paint into a RasterDraw while the test runs; the hook is put back after.
class RasterImageFactory {
public:
    // The old hooks are copied in the initialiser list, before the body overwrites them.
    RasterImageFactory() : saved(ImageDrawFactoryHook)
    {
        ImageDrawFactoryHook.factory = [](Size sz) -> Draw* { return new QorTest::RasterDraw(sz.cx, sz.cy); };
        // The downcast holds because the factory set above creates nothing but RasterDraw, so the
        // two hooks have to be replaced together.
        ImageDrawFactoryHook.getter = [](Draw* w) { return Image(static_cast<QorTest::RasterDraw*>(w)->canvas); };
    }
    // Runs also when a failed assertion returns from the test early, so later tests find the hooks
    // as they were.
    ~RasterImageFactory() { ImageDrawFactoryHook = saved; }

private:
    ImageDrawFactoryHooks saved;
};

// Alpha has to be 255 as well, so a pixel nobody painted opaque does not match by its colour
// alone.
bool SameColor(RGBA p, Color c) { return p.r == c.GetR() && p.g == c.GetG() && p.b == c.GetB() && p.a == 255; }

TEST(RichObjectType, ImagesArePaintedOnPaper)
{
    RasterImageFactory factory;
    Color paper = SysColorPaper(), face = SysColorFace(), text = SysColorText();
    SetSysColorPaper(Color(200, 201, 202));
    SetSysColorFace(Color(10, 20, 30));
    SetSysColorText(Color(40, 50, 60));

    Image m = TestType().ToImage(Value("x"), Size(3, 3));
    ASSERT_EQ(m.GetSize(), Size(3, 3));
    EXPECT_TRUE(SameColor(m[0][0], Color(200, 201, 202)));
    // Pixels are indexed by row, then column. Row 0 lies outside the type's rectangle, which
    // starts at 1, 1, so the paper shows through there.
    EXPECT_TRUE(SameColor(m[0][2], Color(200, 201, 202)));
    EXPECT_TRUE(SameColor(m[1][1], Color(1, 2, 3)));
    EXPECT_TRUE(SameColor(m[2][2], Color(1, 2, 3)));

    // An object of an unknown type: the face inside a frame in the text colour (its name
    // is drawn from 2, 2 on).
    EmbeddedObject o;
    o.ReadObject("unknown", "", Size(5, 4));
    Image box = o.ToImage(Size(5, 4));
    ASSERT_EQ(box.GetSize(), Size(5, 4));
    EXPECT_TRUE(SameColor(box[0][0], Color(40, 50, 60)));
    EXPECT_TRUE(SameColor(box[0][4], Color(40, 50, 60)));
    EXPECT_TRUE(SameColor(box[3][0], Color(40, 50, 60)));
    // 1, 1 is the one spot checked inside the frame because it lies before the label, whose glyphs
    // could cover pixels further in.
    EXPECT_TRUE(SameColor(box[1][1], Color(10, 20, 30)));

    SetSysColorPaper(paper);
    SetSysColorFace(face);
    SetSysColorText(text);
}

Drawing SampleDrawing() { return Drawing(Size(30, 20), String("\x05\x01\x02", 3), ValueArray()); }

TEST(DrawingObject, WrittenDataReadsBackWithSizeAndDrawing)
{
    const RichObjectType* type = FindObjectType("Drawing");
    ASSERT_NE(type, nullptr);
    Value data = RichObjectTypeDrawingCls::MakeData(SampleDrawing(), Size(600, 400));
    // The number is derived from the mangled name of the Data class, so renaming the class or its
    // namespace changes it.
    EXPECT_EQ(data.GetTypeNumber(), UNKNOWN_V + TypeNumber("N3Qor24RichObjectTypeDrawingCls4DataE"));
    EXPECT_FALSE(data.IsNull());
    String text = type->WriteData(data);
    ASSERT_GE(text.GetLength(), 12);
    // Three little-endian 32-bit numbers: 1, then the physical size, 0x258 = 600 and 0x190 = 400.
    // The length is given explicitly because the bytes contain zeros.
    EXPECT_EQ(String(text.Begin(), 12), String("\x01\0\0\0\x58\x02\0\0\x90\x01\0\0", 12));

    EmbeddedObject o;
    ASSERT_TRUE(o.ReadObject("Drawing", text, Size(100, 50)));
    EXPECT_EQ(o.GetTypeName(), "Drawing");
    const RichObjectTypeDrawingCls::Data* d = RichObjectTypeDrawingCls::GetData(o.GetData());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size, Size(600, 400));
    EXPECT_EQ(d->drawing, SampleDrawing());
    EXPECT_EQ(d->drawing.GetSize(), Size(30, 20));
    // The physical size is the one stored beside the drawing, while the pixel size is the
    // drawing's own.
    EXPECT_EQ(o.GetPhysicalSize(), Size(600, 400));
    EXPECT_EQ(o.GetPixelSize(), Size(30, 20));

    RecordingDraw w;
    o.Paint(w, Size(8, 9));
    ASSERT_EQ(w.log.size(), 2u);
    EXPECT_EQ(w.log[0], "DrawRect(0, 0, 8, 9, #ffffff)");
    // The drawing is stretched to the painted size, 8 by 9, over a white ground.
    EXPECT_EQ(w.log[1], "DrawDrawing((0, 0, 8, 9), 3 bytes)");
}

// A drawing claiming 2,000,000,000 pixels a side with no physical size: read from Qtf, laid
// out and painted, with every size bounded and the drawing kept as it was.
TEST(DrawingObject, AbsurdStoredSizeGetsASaneSize)
{
    const int M = EmbeddedObject::MAX_SIZE;
    const RichObjectType* type = FindObjectType("Drawing");
    ASSERT_NE(type, nullptr);
    Drawing huge(Size(2000000000, 2000000000), String("\x05\x01\x02", 3), ValueArray());
    // No physical size is stored, so it has to come from the pixels: 2000000000 * 625 / 100 is
    // 12500000000, more than 32 bits hold, before it is brought down to M.
    Value data = RichObjectTypeDrawingCls::MakeData(huge, Size(0, 0));
    String text = type->WriteData(data);

    EmbeddedObject direct;
    ASSERT_TRUE(direct.ReadObject("Drawing", text, Size(100, 50)));
    EXPECT_EQ(direct.GetPhysicalSize(), Size(M, M));
    EXPECT_EQ(direct.GetPixelSize(), Size(M, M));
    Size fit = type->GetDefaultSize(direct.GetData(), Size(300, 300));
    EXPECT_EQ(fit, Size(300, 300)); // divided by 3495

    UnpackedParagraph p;
    p.CatText(WString("a"), CharacterFormat());
    // The shown size is made absurd too, so the Qtf round trip covers it along with the sizes
    // stored in the data.
    direct.SetSize(Size(2000000000, 2000000000));
    p.CatObject(direct, CharacterFormat());
    String qtf;
    WriteQtfParagraph(qtf, p, ParagraphFormat(), 255, 0, false);
    RichText doc = ReadQtfDocument(qtf.Begin());
    UnpackedParagraph read;
    doc.GetParagraph(0, read, doc.GetStyles());
    // The letter and the object come back as one part each, which makes the index 1 below valid.
    ASSERT_EQ(read.part.GetCount(), 2) << qtf.Begin();
    const EmbeddedObject& o = read.part[1].object;
    EXPECT_EQ(o.GetTypeName(), "Drawing");
    const RichObjectTypeDrawingCls::Data* d = RichObjectTypeDrawingCls::GetData(o.GetData());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->drawing, huge);
    EXPECT_EQ(d->drawing.GetSize(), huge.GetSize());
    // Bounding applies to the sizes the object reports; its data still holds what was stored.
    EXPECT_EQ(d->size, Size(0, 0));
    EXPECT_EQ(o.GetPhysicalSize(), Size(M, M));
    EXPECT_EQ(o.GetPixelSize(), Size(M, M));
    EXPECT_GT(o.GetSize().cx, 0);
    EXPECT_LE(o.GetSize().cx, M);
    // The bounded size keeps the proportions, so a square stays a square.
    EXPECT_EQ(o.GetSize().cx, o.GetSize().cy);

    EXPECT_GE(doc.GetHeight(ZoomRatio(1, 1), 1000), o.GetSize().cy);
    // Painted through an image of the object made at its zoomed size: the drawing plays
    // into it.
    RecordingDraw w;
    doc.Paint(ZoomRatio(1, 600), w, 0, 0, 1000);
    bool drawn = false;
    // The search is by substring, so a scaled image call counts as well.
    for(const std::string& line : w.log)
        drawn = drawn || line.find("DrawImage") != std::string::npos;
    EXPECT_TRUE(drawn);
}

TEST(DrawingObject, DamagedDataIsVoidAndPaintsWhite)
{
    const RichObjectType* type = FindObjectType("Drawing");
    ASSERT_NE(type, nullptr);
    String whole = type->WriteData(RichObjectTypeDrawingCls::MakeData(SampleDrawing(), Size(6, 4)));
    // The cuts leave nothing, part of the first number, one byte less than the 12-byte header, and
    // everything but the last byte.
    for(int cut : { 0, 3, 11, whole.GetLength() - 1 }) {
        EmbeddedObject o;
        // True means that the type was found, not that the data could be read. Unlike an object of
        // an unknown type, this one does not keep the damaged text: its data is void.
        ASSERT_TRUE(o.ReadObject("Drawing", String(whole.Begin(), cut), Size(5, 5)));
        EXPECT_TRUE(o.GetData().IsVoid()) << cut;
        EXPECT_EQ(o.GetPhysicalSize(), Size(0, 0));
        EXPECT_EQ(o.GetPixelSize(), Size(0, 0));
        RecordingDraw w;
        o.Paint(w, Size(5, 5));
        ASSERT_EQ(w.log.size(), 1u);
        EXPECT_EQ(w.log[0], "DrawRect(0, 0, 5, 5, #ffffff)");
    }
    // A value that is not this type's data is written as empty text.
    EXPECT_EQ(type->WriteData(Value("not a drawing")), "");
}

// "PX", width, height, then one grey level per pixel; 100 dots per pixel.
class GreyRaster : public StreamRaster {
public:
    static StreamRaster* Create() { return new GreyRaster; }

    // Returning false rejects the data, as for "not an image" below. Width and height are one byte
    // each, so a side is at most 255 and the pixel count stays small.
    bool Open() override
    {
        byte header[4];
        if(stream->Get(header, 4) != 4 || header[0] != 'P' || header[1] != 'X')
            return false;
        size = Size(header[2], header[3]);
        pixels.SetCount(size.cx * size.cy);
        for(RGBA& p : pixels) {
            int g = stream->Get();
            p.r = p.g = p.b = (byte)g;
            p.a = 255;
        }
        return true;
    }
    Size GetSize() override { return size; }
    RasterInfo GetInfo() override
    {
        RasterInfo info;
        info.dots = Size(size.cx * 100, size.cy * 100);
        return info;
    }
    RasterLine GetLine(int line) override
    {
        // The line points straight into pixels, which Open fills row by row without padding, so
        // line n starts at n times the width.
        return RasterLine(this, pixels.begin() + line * size.cx, nullptr, false, false);
    }

private:
    Size size;
    Vector<RGBA> pixels;
};

TEST(PingObject, SizesAndPaintingComeFromTheImageFile)
{
    // Keeps the format from being registered again if the test runs more than once in the same
    // process.
    static bool registered = false;
    if(!registered) {
        RegisterRasterFormat(GreyRaster::Create);
        registered = true;
    }
    const RichObjectType* type = FindObjectType("PING");
    ASSERT_NE(type, nullptr);
    // Four header bytes and 2 * 3 = 6 grey levels make the length of 10.
    String file("PX\x02\x03\x10\x20\x30\x40\x50\x60", 10);
    for(const Value& data : { Value(file), Value(WString("PX\x02\x03\x10\x20\x30\x40\x50\x60")) }) {
        EXPECT_EQ(type->GetPixelSize(data, nullptr), Size(2, 3));
        // The physical size is taken from the dots, 2 * 100 by 3 * 100; converting the pixels by
        // 625 / 100 would give 12 by 18.
        EXPECT_EQ(type->GetPhysicalSize(data, nullptr), Size(200, 300));
    }
    EmbeddedObject o;
    ASSERT_TRUE(o.ReadObject("PING", file, Size(20, 30)));
    EXPECT_EQ(o.GetTypeName(), "PING");
    EXPECT_EQ(o.GetData(), Value(file));
    RecordingDraw w;
    o.Paint(w, Size(20, 30));
    ASSERT_EQ(w.log.size(), 2u);
    EXPECT_EQ(w.log[0], "DrawRect(0, 0, 20, 30, #ffffff)");
    // Finding the text at index 0 makes this a prefix test; what the log records after the
    // rectangle is not compared.
    EXPECT_EQ(w.log[1].rfind("DrawImageScaled(0, 0, 20, 30, ", 0), 0u) << w.log[1];

    // Data no format accepts, or that is no text at all.
    for(const Value& bad : { Value("not an image"), Value(17) }) {
        EXPECT_EQ(type->GetPixelSize(bad, nullptr), Size(0, 0));
        EXPECT_EQ(type->GetPhysicalSize(bad, nullptr), Size(0, 0));
        RecordingDraw r;
        type->Paint(bad, r, Size(4, 4), nullptr);
        ASSERT_EQ(r.log.size(), 1u);
        // Data that yields no image is painted as a plain red box, where a readable one gets a
        // white ground first.
        EXPECT_EQ(r.log[0], "DrawRect(0, 0, 4, 4, #ff0000)");
    }
}

} // namespace
} // namespace Qor
