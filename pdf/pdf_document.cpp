// PdfDraw: the document skeleton - objects, streams, pages, the page tree, the catalog,
// the cross-reference table and the trailer - and the drawing-to-PDF converter.
#include "pdf/pdf_draw.h"

#include "draw/font/font_metrics.h"
#include "draw/target/draw_hooks.h"
#include "foundation/values/format.h"
#include "foundation/values/uuid.h"
#include "pdf/pdf_out_internal.h"

namespace Qor {

// Builds the whole document in one text buffer, where an object's number is its position in the
// list of start offsets. Drawing collects in a separate page buffer, which EndPage turns into a
// content stream object. Fonts, images and patterns gathered on the way are written once, by
// Finish, which then adds the page objects, the catalog and the cross-reference table. Finish
// counts the objects present when the last page has ended as pages, so between Init and Finish
// only EndPage may add objects.
void PdfDraw::Init(int cx, int cy, int margin, bool pdfa)
{
    // Object numbers and the names /F, /Image and /Pat are positions in these containers, and
    // Finish leaves most of them filled, so leftovers would shift the numbering of the next
    // document.
    out.SetLength(0);
    page.Clear();
    offsets.Clear();
    font_files.Clear();
    fontInfo.Clear();
    fonts.Clear();
    instanceChars.Clear();
    charCodes.Clear();
    images.Clear();
    imageRects.Clear();
    patterns.Clear();
    // The comment line of bytes above 127 marks the file as binary for transfer programs.
    out.Append("%PDF-1.3\n%\xF1\xF2\xF3\xF4\n\n");
    // The margin is added once to each dimension: cx 600 with margin 60 gives 660 dots, which
    // Finish writes as 79.2 points.
    pageSize = Size(cx + margin, cy + margin);
    this->margin = margin;
    this->pdfa = pdfa;
    Draw& w = *this;
    // Comes last because StartPage reads the margin and measures the page buffer emptied above.
    w.StartPage();
}

// Sets remembered values that no real setting equals, so the next colour, font and line width are
// written out even if they repeat the previous ones.
void PdfDraw::ResetState()
{
    fillColor = Color();
    strokeColor = Color();
    currentFont = -1;
    fontHeight = DOUBLE_NULL;
    lineWidth = -1.0;
    // Once a dash pattern was set on the page, the one in force is unknown and the next pen must
    // state its own; otherwise the line is known to be solid.
    line_dash = page_dashed ? INT_NULL : 0;
    currentPattern = 0;
}

void PdfDraw::StartPage()
{
    // Has to precede ResetState, which reads it to choose between solid and unknown.
    page_dashed = false; // a new content stream starts solid
    origin = Pointf(0, 0);
    saved_origins.Clear();
    ResetState();
    if(margin)
        Offset(Point(margin, margin));
    // Stays 0 without a margin; with one it covers the bytes of the offset, so Finish can tell a
    // bare page from a drawn one.
    page_setup = page.GetLength();
}

void PdfDraw::EndPage()
{
    // Closes the state opened by the margin's Offset in StartPage, under the same condition, and
    // must be in the buffer before it is written as a stream.
    if(margin)
        End();
    PutStream(page.Begin(), page.GetLength(), String());
    page.Clear();
    // With both lengths at 0, Finish does not take the page just ended for another unended one.
    page_setup = 0;
}

dword PdfDraw::GetInfoFlags() const { return DOTS | DRAW_TEXT_LINES | DRAW_MISSING_CHARS; }

Size PdfDraw::GetPageSize() const { return pageSize; }

int PdfDraw::BeginObj()
{
    // The offset is noted before the object's heading is appended, as the cross-reference table
    // must point at the number itself. Objects cannot nest: a body is completed before the next
    // BeginObj.
    offsets.Add(out.GetLength());
    int n = offsets.GetCount();
    PdfAppend(out, n, " 0 obj\n");
    return n;
}

int PdfDraw::PutStream(const String& data, const String& dict, bool compress)
{
    return PutStream(data.Begin(), data.GetLength(), dict, compress);
}

int PdfDraw::PutStream(const char* data, int length, const String& dict, bool compress)
{
    // Falls back to plain data when zlib fails or gains nothing: 1000 bytes deflated to 400 are
    // written compressed, 10 bytes deflated to 18 stay as they are.
    if(compress && deflater.Compress(data, length) && deflater.GetLength() < length)
        return PutDeflated(dict, deflater, length, String());
    int n = BeginObj();
    PdfAppend(out, "<< ", dict, " /Length ", length, " /Length1 ", length, " >>\n", "stream\r\n");
    out.Append(data, length);
    out.Append("\r\nendstream\nendobj\n\n");
    return n;
}

int PdfDraw::PutDeflated(const String& dict, const PdfDeflater& deflated, int length1, const String& parms)
{
    int n = BeginObj();
    PdfAppend(out, "<< ", dict, "/Length ", deflated.GetLength(), " /Length1 ", length1, " /Filter /FlateDecode ",
              parms, " >>\nstream\r\n");
    out.Append(deflated.Begin(), deflated.GetLength());
    out.Append("\r\nendstream\nendobj\n\n");
    return n;
}

String PdfDraw::GetFontFile(Font font)
{
    String path = font.GetMetrics().path;
    // Fonts sharing a file share one entry. A void result is kept too, so a file that could not be
    // read is not tried again before the next Init.
    if(const String* known = font_files.FindPtr(path))
        return *known;
    String data = font.GetFilePath();
    font_files.Add(path, data);
    return data;
}

String PdfDraw::Finish()
{
    // Only what was drawn makes a page: the margin's offset alone does not, as a page
    // without a margin has no bytes at all.
    if(page.GetLength() > page_setup)
        EndPage();
    // Must be taken before anything below begins an object, while the content streams are the only
    // ones.
    int page_count = offsets.GetCount();

    Vector<int> image_objects = PutImages();
    Vector<int> pattern_objects;
    int pattern_space = PutPatterns(pattern_objects);
    Vector<int> font_objects;
    PutFonts(font_objects);

    int font_dict = BeginObj();
    out.Append("<<\n");
    for(int i = 0; i < font_objects.GetCount(); i++)
        PdfAppend(out, "/F", i + 1, " ", font_objects[i], " 0 R \n");
    out.Append(">>\nendobj\n\n");

    // Object numbers start at 1, so 0 can stand for "not written" here and in the tests below.
    int color_profile = pdfa ? PutColorProfile() : 0;

    // One resource object serves all pages, since the font, image and pattern names are unique
    // across the document.
    int resources = BeginObj();
    PdfAppend(out, "<< /Font ", font_dict, " 0 R\n/ProcSet [ /PDF /Text /ImageB /ImageC ]\n");
    if(image_objects.GetCount()) {
        out.Append("/XObject << ");
        for(int i = 0; i < image_objects.GetCount(); i++)
            PdfAppend(out, "/Image", i + 1, " ", image_objects[i], " 0 R ");
        out.Append(">>\n");
    }
    // A dictionary may hold each key once, so the pattern space and the default RGB
    // space share one /ColorSpace entry when both exist.
    if(pattern_space || color_profile) {
        // With both spaces this gives "<< /Cspat 7 0 R /DefaultRGB 9 0 R >>", with the profile
        // alone "<</DefaultRGB 9 0 R>>".
        out.Append("/ColorSpace <<");
        if(pattern_space)
            PdfAppend(out, " /Cspat ", pattern_space, " 0 R");
        if(color_profile)
            PdfAppend(out, pattern_space ? " " : "", "/DefaultRGB ", color_profile, " 0 R");
        out.Append(pattern_space ? " >>\n" : ">>\n");
    }
    if(pattern_space) {
        out.Append("/Pattern << ");
        for(int i = 0; i < pattern_objects.GetCount(); i++)
            PdfAppend(out, "/Pat", i + 1, " ", pattern_objects[i], " 0 R ");
        out.Append(">>\n");
    }
    out.Append(">>\nendobj\n\n");

    // Content streams 1 to page_count were the first objects, so page k is object
    // page_tree + k and its contents object k.
    int page_tree = BeginObj();
    out.Append("<< /Type /Pages\n/Kids [");
    // These numbers are written before their objects exist: with page_tree 12 and three pages they
    // are 13, 14 and 15. No other object may begin before the loop below has written the pages.
    for(int k = 1; k <= page_count; k++)
        PdfAppend(out, page_tree + k, " 0 R ");
    PdfAppend(out, "]\n/Count ", page_count, "\n>>\nendobj\n\n");
    for(int k = 1; k <= page_count; k++) {
        BeginObj();
        // 0.12 is 72 points over 600 dots per inch, so 5100 dots become 612 points.
        PdfAppend(out, "<< /Type /Page\n/Parent ", page_tree, " 0 R\n/MediaBox [0 0 ", pageSize.cx * 0.12, " ",
                  pageSize.cy * 0.12, "]\n/Contents ", k, " 0 R\n/Resources ", resources, " 0 R \n>>\nendobj\n\n");
    }

    int outlines = BeginObj();
    out.Append("<< /Type /Outlines\n/Count 0\n>>\nendobj\n\n");

    int metadata = pdfa ? PutMetadata() : 0;

    int catalog = BeginObj();
    PdfAppend(out, "<< /Type /Catalog\n/Outlines ", outlines, " 0 R\n/Pages ", page_tree, " 0 R\n");
    if(metadata)
        PdfAppend(out, "/Metadata ", metadata, " 0 R\n");
    out.Append(">>\nendobj\n\n");

    // Taken just before the table is appended, as startxref must give the position of the word
    // "xref".
    int xref = out.GetLength();
    int object_count = offsets.GetCount();
    PdfAppend(out, "xref\n0 ", object_count + 1, "\n0000000000 65535 f\r\n");
    // Each entry must be exactly 20 bytes, line end included. The first object follows a 16-byte
    // header, giving "0000000016 00000 n".
    for(int offset : offsets)
        out.Append(PrintfToString("%010d 00000 n\r\n", offset));
    // /Size counts the free entry 0 as well. The identifiers are new each time, so equal drawings
    // still give differing bytes.
    PdfAppend(out, "\ntrailer\n<< /Size ", object_count + 1, "\n/Root ", catalog, " 0 R\n/ID [ <",
              UuidToText(NewUuid()), "> <", UuidToText(NewUuid()), "> ]\n>>\nstartxref\r\n", xref, "\r\n%%EOF\r\n");
    return TakeText(out);
}

String DrawingToPdf(const Vector<Drawing>& pages, Size page_size, int margin, bool pdfa)
{
    PdfDraw w;
    // The margin goes into the page size and the drawing's position, while Init gets 0. StartPage
    // then writes nothing, so the loop can start the first page again without leaving stray bytes.
    w.Init(page_size.cx + 2 * margin, page_size.cy + 2 * margin, 0, pdfa);
    for(const Drawing& drawing : pages) {
        w.StartPage();
        w.Draw::DrawDrawing(margin, margin, page_size.cx, page_size.cy, drawing);
        // Ending each page here keeps a page for an empty drawing, which Finish alone would drop.
        w.EndPage();
    }
    return w.Finish();
}

void RegisterDrawingToPdf() { SetDrawingToPdfHook(DrawingToPdf); }

} // namespace Qor
