// ImageAnyDraw: forwarding to the factory's Draw; the hook variables and the glyph renderer.

#include "draw/target/image_any_draw.h"

#include "draw/font/font_backend.h"
#include "draw/image/pixel_buffer.h"
#include "draw/target/nil_draw.h"
#include "draw/text/text_chars.h"
#include "foundation/wstring.h"

namespace Qor {

// Keeps the process-wide drawing hooks and builds two services on them: a Draw that paints into an
// image, and the rendering of one glyph. ImageAnyDraw asks the installed factory for an inner Draw
// and passes its operations on to it, keeping no drawing state of its own. RenderGlyphImage uses
// the glyph hook or else an ImageAnyDraw, and turns to FreeType when the result is empty. The
// factory therefore has to be installed before an ImageAnyDraw is constructed, since the inner
// Draw is chosen only then.
ImageDrawFactoryHooks ImageDrawFactoryHook;
Image (*GlyphToImageHook)(int cx, int x, Font font, int ch, int y, int cy) = nullptr;
String (*DrawingToPdfHook)(const Vector<Drawing>& pages, Size page_size, int margin, bool pdfa) = nullptr;

void SetImageDrawFactory(Draw* (*factory)(Size size), Image (*getter)(Draw* w))
{
    // Leaving before either assignment keeps factory and getter a matching pair, as the getter
    // reads only Draws its own factory made.
    if(ImageDrawFactoryHook.factory)
        return;
    ImageDrawFactoryHook.factory = factory;
    ImageDrawFactoryHook.getter = getter;
}

bool IsImageDrawFactorySet()
{
    return ImageDrawFactoryHook.factory != nullptr;
}

void SetGlyphToImageHook(Image (*renderer)(int cx, int x, Font font, int ch, int y, int cy))
{
    // Replaces whatever was set; null sends RenderGlyphImage back to the image Draw or FreeType.
    GlyphToImageHook = renderer;
}

void SetDrawingToPdfHook(String (*converter)(const Vector<Drawing>& pages, Size page_size, int margin, bool pdfa))
{
    DrawingToPdfHook = converter;
}

namespace {

// The glyph in black over the buffer, the top of the font's line at top.
void PutGlyph(PixelBuffer& b, Font font, int ch, int left, int top)
{
    Image glyph;
    Rectf box;
    if(RenderGlyphSys(font, ch, Black(), glyph, box) && !glyph.IsEmpty())
        b.BlendImage(Point(left + int(box.left), top + font.GetAscent() + int(box.top)), glyph, Rect(glyph.GetSize()));
}

// Without a window system FreeType draws the glyph, or what the drawing layer shows in its place.
Image RenderGlyphFreeType(int cx, int x, Font font, int ch, int y, int cy)
{
    PixelBuffer b(cx, cy);
    // The glyph is blended over what the buffer holds, so the white has to be there first.
    FillPixels(b.Begin(), MakeRGBA(255, 255, 255, 255), int(b.GetLength()));
    Font f = font.Resolved();
    GlyphMetrics m = GetGlyphMetrics(f, ch);
    ComposedGlyph c;
    // The font's own glyph comes first, then a replacement font, then a letter composed with its
    // accent; the white square is last and also covers a ComposeGlyph that fails.
    if(m.IsPresent())
        PutGlyph(b, f, ch, x, -y);
    else if(m.IsReplaced()) {
        // For a replaced glyph the metrics carry no bearings: the two fields hold the face and
        // height of the replacement font.
        Font r = Font(f).Face(m.left_bearing).Height(m.right_bearing);
        // The difference of ascents puts both fonts on one baseline: with ascents 12 and 10 and y
        // 0, the top moves to 2 and the baseline stays at 12.
        PutGlyph(b, r, ch, x, f.GetAscent() - r.GetAscent() - y);
    }
    else if(m.IsComposed() && ComposeGlyph(f, ch, c)) {
        PutGlyph(b, f, c.base, x, -y);
        PutGlyph(b, c.accent_font, c.accent, x + c.accent_dx, c.accent_dy - y);
    }
    else
        PutGlyph(b, Font(Font::SANSSERIF, f.GetHeight()), TEXT_WHITE_SQUARE, x, -y);
    b.SetKind(IMAGE_OPAQUE);
    return Image(std::move(b));
}

} // namespace

Image RenderGlyphImage(int cx, int x, Font font, int ch, int y, int cy)
{
    Image img;
    // An installed hook rules out the image Draw even when it returns an empty image; that case
    // goes straight to FreeType.
    if(GlyphToImageHook)
        img = GlyphToImageHook(cx, x, font, ch, y, cy);
    else if(IsImageDrawFactorySet()) {
        ImageAnyDraw w(cx, cy);
        w.DrawRect(0, 0, cx, cy, White());
        // A character beyond U+FFFF is drawn from its pair, one character.
        wchar16 units[2];
        // TextCharUnits fills units while the arguments are evaluated, before DrawText reads them;
        // U+1F600 gives D83D DE00 and a count of 2.
        w.DrawText(x, -y, units, font, Black(), TextCharUnits(ch, units));
        img = w.GetImage();
    }
    // A window system linked but not started draws nothing.
    if(img.IsEmpty() && cx > 0 && cy > 0)
        img = RenderGlyphFreeType(cx, x, font, ch, y, cy);
    return img;
}

ImageAnyDraw::ImageAnyDraw(Size size)
{
    if(IsImageDrawFactorySet())
        inner = OwnedPtr<Draw>(ImageDrawFactoryHook.factory(size));
    // Also covers a factory that returned null, so inner is set from here on and the forwarding
    // methods use it unchecked.
    if(!inner)
        inner.Create<NilDraw>();
}

ImageAnyDraw::~ImageAnyDraw() = default;

Image ImageAnyDraw::GetImage() const
{
    return ImageDrawFactoryHook.getter ? ImageDrawFactoryHook.getter(inner.Get()) : Image();
}

// The inner Draw's flags decide how DrawText of the base class works here, such as whether it
// draws underlines as separate lines.
dword ImageAnyDraw::GetInfoFlags() const { return inner->GetInfoFlags(); }
Size ImageAnyDraw::GetPageSize() const { return inner->GetPageSize(); }
void ImageAnyDraw::Begin() { inner->Begin(); }
void ImageAnyDraw::End() { inner->End(); }
// Offsets and clips live in the inner Draw alone, so coordinates are passed on unchanged
// everywhere below.
void ImageAnyDraw::Offset(Point p) { inner->Offset(p); }
bool ImageAnyDraw::Clip(const Rect& r) { return inner->Clip(r); }
bool ImageAnyDraw::ClipOffset(const Rect& r) { return inner->ClipOffset(r); }
bool ImageAnyDraw::ExcludeClip(const Rect& r) { return inner->ExcludeClip(r); }
bool ImageAnyDraw::IntersectClip(const Rect& r) { return inner->IntersectClip(r); }
bool ImageAnyDraw::IsPainting(const Rect& r) const { return inner->IsPainting(r); }
Rect ImageAnyDraw::GetPaintRect() const { return inner->GetPaintRect(); }

void ImageAnyDraw::DrawRect(int x, int y, int cx, int cy, Color color) { inner->DrawRect(x, y, cx, cy, color); }

void ImageAnyDraw::DrawImageScaled(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color)
{
    inner->DrawImageScaled(x, y, cx, cy, img, src, color);
}

void ImageAnyDraw::DrawData(int x, int y, int cx, int cy, const String& data, const char* type)
{
    // Going to the inner Draw, not to Draw::DrawData on this object, lets a target's own override
    // take effect.
    inner->DrawData(x, y, cx, cy, data, type);
}

void ImageAnyDraw::DrawLine(int x1, int y1, int x2, int y2, int width, Color color)
{
    inner->DrawLine(x1, y1, x2, y2, width, color);
}

void ImageAnyDraw::DrawPolyPolyline(const Point* vertices, int vertex_count, const int* counts, int count_count,
                                    int width, Color color, Color doxor)
{
    inner->DrawPolyPolyline(vertices, vertex_count, counts, count_count, width, color, doxor);
}

void ImageAnyDraw::DrawPolyPolyPolygon(const Point* vertices, int vertex_count, const int* subpolygon_counts,
                                       int subpolygon_count_count, const int* disjunct_polygon_counts,
                                       int disjunct_polygon_count_count, Color fill, int outline_width,
                                       Color outline, uint64 pattern, Color doxor)
{
    inner->DrawPolyPolyPolygon(vertices, vertex_count, subpolygon_counts, subpolygon_count_count,
                               disjunct_polygon_counts, disjunct_polygon_count_count, fill, outline_width, outline,
                               pattern, doxor);
}

void ImageAnyDraw::DrawArc(const Rect& rc, Point start, Point end, int width, Color color)
{
    inner->DrawArc(rc, start, end, width, color);
}

void ImageAnyDraw::DrawEllipse(const Rect& r, Color fill, int pen_width, Color pen)
{
    inner->DrawEllipse(r, fill, pen_width, pen);
}

void ImageAnyDraw::DrawTextRun(int x, int y, int angle, const wchar16* text, Font font, Color ink, int n,
                               const int* dx)
{
    // DrawText calls on this object end here, already split into runs with their fonts chosen.
    inner->DrawTextRun(x, y, angle, text, font, ink, n, dx);
}

void ImageAnyDraw::DrawDrawing(const Rect& target, const Drawing& drawing) { inner->DrawDrawing(target, drawing); }

void ImageAnyDraw::DrawPainting(const Rect& target, const Painting& painting)
{
    inner->DrawPainting(target, painting);
}

} // namespace Qor
