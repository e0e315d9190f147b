// Writes the seeds of the fuzz targets whose inputs are forms the library itself writes:
// Qtf with every object type, packed paragraphs, drawings, image forms and binary Values.
// Built with the fuzz targets (build-fuzz/fuzz/fuzz_seeds); tools/fuzz-seeds runs it.
//   fuzz_seeds FOLDER    writes FOLDER/<target>/<name> for each of those targets
#include "draw/draw.h"
#include "draw/image/image_forms.h"
#include "draw/raster/bmp/bmp_encoder.h"
#include "foundation/charset.h"
#include "foundation/string_stream.h"
#include "foundation/values/value_array.h"
#include "foundation/values/value_map.h"
#include "foundation/values/value_registry.h"
#include "richtext/model/packed_paragraph.h"
#include "richtext/qtf/qtf_reader.h"
#include "richtext/qtf/qtf_writer.h"
#include "tests/draw/support/drawing_stream.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

using namespace Qor;
using QorTest::DrawingStream;

namespace {

// The output folder. It is set by main before the first seed is written, and Write builds its
// paths from it.
std::string root;

// Writes data to root/target/name, replacing a file already there. A failure to open or a short
// write ends the program with status 1, so an incomplete set of seeds is not taken for a finished
// one.
void Write(const char* target, const char* name, const String& data)
{
    std::string folder = root + "/" + target;
    // The results are not checked because the folders normally exist after the first seed; a
    // folder that could not be made shows up when the file is opened. Folders above root are not
    // created.
    mkdir(root.c_str(), 0755);
    mkdir(folder.c_str(), 0755);
    std::string path = folder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if(!f || std::fwrite(data.Begin(), 1, data.GetLength(), f) != (size_t)data.GetLength()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
}

// A small picture with a transparent corner, so that alpha survives every form.
Image Picture(int cx, int cy)
{
    // The colour steps stay within a byte for the sizes used here: the largest picture, 4 by 3,
    // reaches 120 in both red and green. A width above 7 or a height above 5 would go past 255.
    PixelBuffer b(cx, cy);
    for(int y = 0; y < cy; y++)
        for(int x = 0; x < cx; x++)
            b.Begin()[y * cx + x] = x == 0 && y == 0 ? MakeRGBA(0, 0, 0, 0) : MakeRGBA(40 * x, 60 * y, 200, 255);
    return Image(b);
}

String Bmp(int bits)
{
    BMPEncoder encoder(bits);
    return EncodeImage(encoder, Picture(3, 2));
}

// Object data in the Qtf binary form: a byte of high bits, then up to seven low parts.
String QtfBinary(const String& data)
{
    String out;
    // The last group may be shorter than seven bytes, and empty data gives an empty result.
    for(int i = 0; i < data.GetLength(); i += 7) {
        int n = std::min(7, data.GetLength() - i);
        // Bit k of the header holds the top bit of byte k in the group. The bytes 89 50 become 81
        // 89 D0: the header 80 with bit 0 set, then the two low parts with 80 added. All output is
        // 80 or above, so it cannot be mistaken for Qtf's ASCII markup or for a terminating zero.
        int header = 0x80;
        for(int k = 0; k < n; k++)
            header |= ((byte)data[i + k] >> 7) << k;
        out.AppendChar((char)header);
        for(int k = 0; k < n; k++)
            out.AppendChar((char)(0x80 | (data[i + k] & 0x7F)));
    }
    return out;
}

// The operations carry no field names, so the order of the calls is the format: each operation
// code is followed by its own coordinates, colours and numbers. This stream is also used inside
// the Qtf drawing objects, the nested drawing and the stored form.
String SmallDrawing()
{
    DrawingStream s;
    s.Op(DRAWING_RECT).Ints({ 1, 2, 30, 20 }).Ink(Color(255, 0, 0));
    s.Op(DRAWING_LINE).Ints({ 0, 0, 99, 99, 2 }).Ink(Color(0, 0, 255));
    s.Op(DRAWING_BEGIN).Op(DRAWING_OFFSET).Ints({ 5, 5 });
    s.Op(DRAWING_ELLIPSE).Ints({ 0, 0, 40, 30 }).Ink(Color(0, 255, 0)).Packed(1).Ink(Color(0, 0, 0));
    s.Op(DRAWING_END).Op(DRAWING_END);
    return s.Data();
}

// Drawing object data: version, physical size, then the stored Drawing.
String DrawingObject(Size physical, Size pixels)
{
    // The physical size is written separately from the size in the Drawing, so the two can differ:
    // one seed has a physical size of 0 by 0 around a drawing of 64 by 48.
    StringStream s;
    int32 version = 1, cx = physical.cx, cy = physical.cy;
    s.Serialize(version).Serialize(cx).Serialize(cy);
    Drawing d(pixels, SmallDrawing());
    d.Serialize(s);
    return s.GetText();
}

// The size goes in as text, so the caller picks the separator and any suffix, as in "200*100",
// "100&80" or "50*40/3". The binary data follows it directly, with no separator.
String Object(const char* type, const char* size, const String& data)
{
    return String("@@") + type + ":" + size + QtfBinary(data);
}

// Each document gives two seeds: "image" becomes image.qtf with the text as it stands here, and
// image-written.qtf with what the library's writer makes of it after reading it.
void Qtf()
{
    struct {
        const char* name;
        String qtf;
    } docs[] = {
        { "image", "a " + Object("image", "200*100", WriteCompactImage(Picture(4, 3))) + " b" },
        { "png", Object("PNG", "100&80", Bmp(24)) + "&" + Object("PNG", "30*30", "not an image") },
        { "rawimage", Object("rawimage", "50*40/3", Bmp(8)) + "[* bold]" },
        { "iml", "before @@iml:1&1`RichTextImg:TabChar`.after&@@iml:90*90`No:Such`" },
        { "drawing", Object("Drawing", "300*200", DrawingObject(Size(300, 200), Size(100, 100))) + "&" +
                         Object("Drawing", "0*0", DrawingObject(Size(0, 0), Size(64, 48))) },
        { "ping", Object("PING", "60*40", Bmp(32)) + " x " + Object("PING", "10*10", Bmp(1)) },
        { "unknown", "@@Unknown:100&50/2`text``data`x&@@Other:10*10\x81\x81\xC2\xC5\xBE&" },
        { "styles", "[*+150 $$1,2#11111111111111111111111111111111:Heading]"
                    "[l200N1n(;m);t150~>.2000 $$2,2#22222222222222222222222222222222:Numbered]"
                    "[s1 Title&][s2 First-|item [/ italic] \xC5\xBE\xE2\x82\xAC&][s2 [@6$(1.2.3)_ red]-|tab&]"
                    "[s2:lbl:N1a! Second&][%de-de `[escaped`]&][\x01raw\tblock\x01&]" },
        { "tables", "{{1:2f20G5h1 head::@4-1 wide||x::l5/10^ c||d}}&++a||b--c++&{{1 {{1 nested}}||y}}" },
        { "fields", "[^link^ linked] {:VALUE:12:} [_ under][- strike][`super][,sub][0 small][9 big]" },
        // Characters beyond U+FFFF in their four bytes and as the six bytes older writers stored.
        { "pairs", "a\xF0\x9F\x98\x80 b\xED\xA0\xBD\xED\xB8\x80 [* \xF4\x8F\xBF\xBF\xF0\x9D\x84\x9E]&"
                   "\xED\xA0\x80\xED\xB0\x80\xF0\x90\x80\x80" },
    };
    for(auto& d : docs) {
        // The leading byte picks the charset and is not part of the document, which is why d.qtf
        // is read without it below. Its length is given because a zero byte would otherwise end
        // the string at once.
        Write("qtf", (std::string(d.name) + ".qtf").c_str(), String("\x00", 1) + d.qtf);
        // The text is passed as a bare pointer, so a zero byte would cut it short. Binary object
        // data cannot contain one, because QtfBinary sets the top bit of each byte.
        RichText doc = ReadQtfDocument(d.qtf.Begin());
        Write("qtf", (std::string(d.name) + "-written.qtf").c_str(),
              String("\x00", 1) + WriteQtfDocument(doc, CHARSET_UTF8, QTF_BODY));
    }
    // Written in iso-8859-1 (the first byte picks it): characters it has no byte for right
    // after binary object data, and a type name the writer escapes.
    Write("qtf", "charset-after-object.qtf",
          String("\x10", 1) + "a " + Object("PING", "10*10", "\x89PNG\r\n") + "`\xE4\xB8\x80" + "b " +
              Object("my`-type", "10&10", "\x80\x01") + "`\xC3\xA9" + Object("PING", "1*1", "\xFF") +
              "[* `\xE4\xB8\x80]");
}

void PackedParagraphs()
{
    const char* sources[] = {
        "plain [* bold [/ italic]] [@(255.0.0) red] [^target^ link] -|tab [%de-de lang]",
        "[l300i-100 indented [1 small][$(0.0.128) back][C caps][`up] [,down]]",
        "@@Unknown:10*10`first`x@@Unknown:20*20`second`y {:VALUE:p:} end",
    };
    // Counts across sources and kinds, so the three sources with two kinds each give paragraph-0
    // to paragraph-5: an even number is kind 0 and the odd one after it is kind 3 of the same
    // source.
    int n = 0;
    for(const char* source : sources) {
        RichText doc = ReadQtfDocument(source);
        UnpackedParagraph p;
        // Takes the first paragraph alone, so a source should keep what it wants to cover within
        // one paragraph.
        doc.GetParagraph(0, p, doc.GetStyles());
        for(int kind : { 0, 3 }) {
            ParagraphFormat style; // the target's plain style for kind 0; others differ anyway
            OwnedArray<EmbeddedObject> objects;
            String packed = PackParagraph(p, style, objects);
            char name[32];
            std::snprintf(name, sizeof(name), "paragraph-%d", n++);
            // The kind is put in front of the packed bytes as a single byte. Kind 0 is a zero
            // byte, so the string is built from a pointer and a length.
            char first = (char)kind;
            Write("packed_paragraph", name, String(&first, 1) + packed);
        }
    }
}

void Drawings()
{
    Write("drawing_player", "shapes", SmallDrawing());
    DrawingStream s;
    s.Op(DRAWING_CLIPOFF).Ints({ 10, 10, 90, 90 }).Op(DRAWING_CLIP).Ints({ 0, 0, 50, 50 });
    s.Op(DRAWING_EXCLUDECLIP).Ints({ 1, 1, 2, 2 }).Op(DRAWING_INTERSECTCLIP).Ints({ 0, 0, 80, 80 });
    s.Op(DRAWING_ARC).Ints({ 0, 0, 40, 40, 40, 20, 20, 0 }).Ink(Color(1, 2, 3)).Int(1);
    s.Op(DRAWING_POLYPOLYLINE).Packed(0).Int(1).Ink(Color(9, 9, 9)).Ink(Color()).Ints({ 3, 1 });
    // The numbers 3 and 1 on the line above match what follows here: three points as six
    // coordinates, then one count of 3.
    s.Ints({ 0, 0, 10, 10, 20, 0 }).Int(3);
    s.Op(DRAWING_POLYPOLYPOLYGON)
        .Packed(0)
        .Ink(Color(5, 5, 5))
        .Int(1)
        .Ink(Color(0, 0, 0))
        .Pattern(0xAA55AA55AA55AA55ull);
    // The counts 4, 2 and 1 have to agree with the lists after them: four points, two counts of 2
    // that add up to those four points, and one count of 2 that covers both of these.
    s.Ink(Color()).Ints({ 4, 2, 1 }).Ints({ 0, 0, 10, 0, 10, 10, 0, 10 }).Ints({ 2, 2 }).Int(2);
    s.Op(DRAWING_END).Op(DRAWING_END);
    Write("drawing_player", "clips-polygons", s.Data());

    DrawingStream t;
    // The length 3 goes with the three characters of "abc", and the three packed numbers after the
    // byte 1 are one for each character. The second text has the byte 0 in that place and no such
    // numbers.
    t.Op(DRAWING_TEXT).Ints({ 5, 5, 0 }).Item(Font().Height(12)).Ink(Color(0, 0, 0)).Packed(3).Byte(0);
    t.Raw("abc").Byte(1).Packed(5).Packed(6).Packed(7);
    t.Op(DRAWING_TEXT).Ints({ 5, 20, 900 }).Item(Font().Bold()).Ink(Color(0, 0, 0)).Packed(2).Byte(0xFF);
    // Two characters of two bytes each, matching the length 2 above. The explicit 4 keeps the zero
    // byte after the A from ending the string.
    t.Raw(String("A\0\x16\x04", 4)).Byte(0);
    t.Op(DRAWING_IMAGE).Ints({ 0, 0, 20, 20 }).Item(Picture(2, 2)).Ints({ 0, 0, 2, 2 }).Ink(Color());
    t.Op(DRAWING_DATA).Ints({ 0, 0, 10, 10 }).Text("type").Text("data");
    t.Op(DRAWING_DRAWING).Item(Drawing(Size(100, 100), SmallDrawing())).Ints({ 50, 50, 100, 100 });
    Write("drawing_player", "text-image-data", t.Data());

    // The stored form: sizes, then the stream, then values taken out of line.
    StringStream stored;
    Drawing d(Size(100, 100), SmallDrawing());
    d.Serialize(stored);
    Write("drawing_player", "stored", stored.GetText());
    // The image and data operations here leave out the picture and the "data" text that the stream
    // above carries inline. The values array supplies them instead, so its entries must be added
    // in the order of the operations.
    DrawingStream out_of_line;
    out_of_line.Op(DRAWING_IMAGE).Ints({ 0, 0, 20, 20 }).Ints({ 0, 0, 2, 2 }).Ink(Color());
    out_of_line.Op(DRAWING_DATA).Ints({ 0, 0, 10, 10 }).Text("type");
    ValueArray values;
    values.Add(Picture(2, 2));
    values.Add(Value("data"));
    StringStream stored_values;
    Drawing v(Size(64, 48), out_of_line.Data(), values);
    v.Serialize(stored_values);
    Write("drawing_player", "stored-values", stored_values.GetText());
}

void ImageForms()
{
    Image picture = Picture(3, 2);
    Write("image_forms", "compact", WriteCompactImage(picture));
    Write("image_forms", "framed", StoreImageToString(picture));
    StringStream s;
    picture.Serialize(s);
    Write("image_forms", "stream", s.GetText());
    // An image without pixels, so that the stream form is also covered with nothing to store.
    Image empty;
    StringStream e;
    empty.Serialize(e);
    Write("image_forms", "stream-empty", e.GetText());
}

void Values()
{
    ValueArray array;
    array.Add(1);
    array.Add("two");
    array.Add(3.5);
    ValueMap map;
    map.Add("date", Date(2024, 2, 29));
    map.Add("time", Time(2000, 1, 1, 12, 30, 15));
    // An integer key beside the string keys. The map now holds the array and is itself put into
    // nested, which makes containers three levels deep.
    map.Add(7, array);
    ValueArray nested;
    nested.Add(map);
    nested.Add(Value());
    nested.Add(WString(u"\u017E\u20AC"));
    // The cast comes before the shift because 1 << 40 does not fit an int; the result needs more
    // than 32 bits and so covers 64-bit integers.
    nested.Add((int64)1 << 40);
    nested.Add(true);
    struct {
        const char* name;
        Value v;
    } values[] = {
        { "int", 42 },        { "string", "text" }, { "array", array },  { "map", map },
        { "nested", nested }, { "null", Value() },  { "double", -0.25 },
    };
    for(auto& v : values) {
        StringStream s;
        SerializeValue(s, v.v);
        Write("value_load", v.name, s.GetText());
    }
    // The same nested value as the "nested" seed, but in the form StoreAsString makes instead of
    // the plain stream.
    Write("value_load", "framed", StoreAsString(Value(nested)));
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong call ends with status 2 and a failed write with status 1, so a calling script can
    // tell them apart.
    if(argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    // Must come before the calls below, which all write under root. They share nothing else, so
    // their order is free.
    root = argv[1];
    Qtf();
    PackedParagraphs();
    Drawings();
    ImageForms();
    Values();
    return 0;
}
