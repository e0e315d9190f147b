// The fontconfig and FreeType back end: family list, matches, opened faces and measures.

#include "draw/font/font_backend.h"

#include "draw/font/open_font_cache.h"
#include "draw/image/pixel_buffer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Qor {

void (*FontMetricsHook)(FontMetrics& m, Font font) = nullptr;
GlyphMetrics (*GlyphMetricsHook)(Font font, int ch) = nullptr;

namespace {

FT_Library library = nullptr;
bool library_tried = false;

struct OpenFace {
    FT_Face face = nullptr;
    String path;
};

// Never destroyed: the library's release at exit closes the faces, whenever that runs.
OpenFontCache<OpenFace>& Faces()
{
    static OpenFontCache<OpenFace>& faces = *new OpenFontCache<OpenFace>([](OpenFace& f) {
        if(f.face)
            FT_Done_Face(f.face);
    });
    return faces;
}

void ReleaseFontBackend()
{
    Faces().Forget();
    if(library)
        FT_Done_FreeType(library);
    library = nullptr;
}

bool InitLibrary()
{
    if(!library_tried) {
        library_tried = true;
        if(FT_Init_FreeType(&library) != 0)
            library = nullptr;
        std::atexit(ReleaseFontBackend);
    }
    return library != nullptr;
}

// 26.6 fixed point to whole pixels, rounding toward minus infinity.
int FloorPixels(FT_Pos v) { return (int)(v >> 6); }

// A face of bitmap strikes only (colour emoji) has no outline to scale: it opens at its
// strike nearest the size asked for, and keeps that size in 26.6 pixels in its client data,
// so that its measures are scaled from the strike to it, as Xft scales the strike it draws.
void SelectStrike(FT_Face face, double pixels)
{
    if(FT_IS_SCALABLE(face) || face->num_fixed_sizes <= 0)
        return;
    int best = 0;
    auto size = [&](int i) { return face->available_sizes[i].y_ppem; };
    FT_Pos wanted = FT_Pos(pixels * 64);
    // The smallest strike at least as large, else the largest: scaling down keeps the detail.
    for(int i = 1; i < face->num_fixed_sizes; i++)
        if(size(best) < wanted ? size(i) > size(best) : size(i) >= wanted && size(i) < size(best))
            best = i;
    if(FT_Select_Size(face, best) == 0 && face->size->metrics.y_ppem > 0)
        face->generic.data = reinterpret_cast<void*>(std::max<FT_Pos>(wanted, 1));
}

// A measure of the face's strike at the size asked for.
FT_Pos Scaled(FT_Face face, FT_Pos v)
{
    if(!face->generic.data)
        return v;
    FT_Pos wanted = reinterpret_cast<FT_Pos>(face->generic.data);
    return FT_Pos(std::floor(double(v) * wanted / (face->size->metrics.y_ppem * 64) + 0.5));
}

// A strike's glyph is loaded as a bitmap, in colour where it has colour, an outline's unhinted
// where asked, else hinted. For its measures alone a strike's bitmap is not decoded: a colour
// face's glyphs are compressed images, and fitting a replacement face measures every glyph of
// a block (a first page of emoji decoded thousands).
FT_Error LoadGlyph(FT_Face face, FT_UInt index, FT_Int32 outline_flags, bool measures_only = false)
{
    if(face->generic.data)
        return FT_Load_Glyph(face, index, FT_LOAD_COLOR | (measures_only ? FT_LOAD_BITMAP_METRICS_ONLY : 0));
    if(FT_Load_Glyph(face, index, outline_flags | FT_LOAD_NO_BITMAP) == 0)
        return 0;
    return FT_Load_Glyph(face, index, FT_LOAD_DEFAULT);
}

} // namespace

Vector<FontFaceInfo> BuildFontFaceList()
{
    Vector<FontFaceInfo> list;
    auto fixed = [&](const char* name, dword flags) {
        FontFaceInfo& f = list.Add();
        f.name = name;
        f.flags = flags;
    };
    fixed("STDFONT", FontFaceInfo::SCALABLE);
    fixed("serif", FontFaceInfo::SCALABLE);
    fixed("sansserif", FontFaceInfo::SCALABLE);
    fixed("monospace", FontFaceInfo::FIXED_PITCH | FontFaceInfo::SCALABLE);

    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_SCALABLE, nullptr);
    FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    if(set) {
        for(int i = 0; i < set->nfont; i++) {
            FcChar8* family = nullptr;
            if(FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family)
                continue;
            FontFaceInfo& f = list.Add();
            f.name = (const char*)family;
            int spacing = 0;
            if(FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch && spacing == FC_MONO)
                f.flags |= FontFaceInfo::FIXED_PITCH;
            FcBool scalable = FcFalse;
            if(FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable)
                f.flags |= FontFaceInfo::SCALABLE;
        }
        FcFontSetDestroy(set);
    }
    if(objects)
        FcObjectSetDestroy(objects);
    if(pattern)
        FcPatternDestroy(pattern);
    return list;
}

namespace {

void AddFontStyle(FcPattern* p, Font font)
{
    FcPatternAddInteger(p, FC_SLANT, font.IsItalic() ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    FcPatternAddInteger(p, FC_WEIGHT, font.IsBold() ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
}

} // namespace

FcPattern* CreateFontPattern(Font font)
{
    FcPattern* p = FcPatternCreate();
    if(!p)
        return nullptr;
    String face = font.GetFaceName();
    FcPatternAddString(p, FC_FAMILY, (const FcChar8*)face.Begin());
    AddFontStyle(p, font);
    int h = std::abs(font.GetHeight());
    FcPatternAddInteger(p, FC_PIXEL_SIZE, h ? h : 10);
    FcPatternAddBool(p, FC_MINSPACE, FcTrue);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, p, &result);
    FcPatternDestroy(p);
    return match;
}

String FindFamilyForChar(Font font, int ch)
{
    FcPattern* p = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    String family = String::GetVoid();
    if(p && wanted && FcCharSetAddChar(wanted, (FcChar32)ch)) {
        FcPatternAddCharSet(p, FC_CHARSET, wanted);
        AddFontStyle(p, font);
        FcConfigSubstitute(nullptr, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult result;
        // The character set weighs more than the family in a match: the best match has the
        // character whenever any font has it, and only then.
        FcPattern* match = FcFontMatch(nullptr, p, &result);
        FcCharSet* has = nullptr;
        FcChar8* name = nullptr;
        if(match && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
           FcCharSetHasChar(has, (FcChar32)ch) && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
           name)
            family = (const char*)name;
        if(match)
            FcPatternDestroy(match);
    }
    if(wanted)
        FcCharSetDestroy(wanted);
    if(p)
        FcPatternDestroy(p);
    return family;
}

FT_Face OpenFreeTypeFace(FcPattern* match, String* path)
{
    if(!InitLibrary() || !match)
        return nullptr;
    FcChar8* file = nullptr;
    if(FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file)
        return nullptr;
    if(path)
        *path = (const char*)file;
    double pixel_size = 16;
    FcPatternGetDouble(match, FC_PIXEL_SIZE, 0, &pixel_size);
    double aspect = 1;
    FcPatternGetDouble(match, FC_ASPECT, 0, &aspect);
    // A collection holds several faces: open the one the match names.
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FT_Face face = nullptr;
    if(FT_New_Face(library, (const char*)file, index & 0xFFFF, &face) != 0)
        return nullptr;
    // fontconfig answers a strike's size for a face of strikes, with the factor that scales it
    // to the size asked for.
    double fixup = 1;
    FcPatternGetDouble(match, "pixelsizefixupfactor", 0, &fixup);
    FT_Set_Char_Size(face, (FT_F26Dot6)(aspect * pixel_size * 64), (FT_F26Dot6)(pixel_size * 64), 0, 0);
    SelectStrike(face, pixel_size * fixup);
    return face;
}

FT_Face GetFreeTypeFace(Font font, String* path)
{
    OpenFace* f = Faces().Find(font);
    if(!f) {
        OpenFace opened;
        FcPattern* match = CreateFontPattern(font);
        opened.face = OpenFreeTypeFace(match, &opened.path);
        if(match)
            FcPatternDestroy(match);
        f = &Faces().Add(font, 0, opened);
    }
    if(path)
        *path = f->path;
    return f->face;
}

int GetFontFaceIndex(Font font)
{
    FT_Face face = GetFreeTypeFace(font);
    return face ? int(face->face_index & 0xFFFF) : 0;
}

void FlushFontFaceCache() { Faces().Forget(); }

void GetFontMetricsSys(FontMetrics& m, Font font)
{
    InitLibrary();
    if(FontMetricsHook) {
        FontMetricsHook(m, font);
        return;
    }
    String path;
    FT_Face face = GetFreeTypeFace(font, &path);
    m = FontMetrics();
    m.default_char = '?';
    m.fixed_pitch = font.IsFaceFixedPitch() & 1;
    if(!face) {
        // Nothing to measure: one pixel of height keeps tab grids and line steps from
        // dividing by zero or standing still.
        m.ascent = m.height = m.line_height = 1;
        return;
    }
    const FT_Size_Metrics& sm = face->size->metrics;
    int declared = FloorPixels(Scaled(face, sm.ascender));
    m.ascent = std::max(declared, GetAccentedCapitalsTop(font));
    m.accent_room = m.ascent - declared;
    m.descent = -FloorPixels(Scaled(face, sm.descender));
    m.height = m.ascent + m.descent;
    m.line_height = FloorPixels(Scaled(face, sm.height));
    m.average_width = m.max_width = FloorPixels(Scaled(face, sm.max_advance));
    const char* format = FT_Get_Font_Format(face);
    m.truetype = format && std::strcmp(format, "TrueType") == 0;
    if(path.GetLength() < 250)
        std::memcpy(m.path, path.Begin(), path.GetLength() + 1);
}

GlyphMetrics GetGlyphMetricsSys(Font font, int ch)
{
    GlyphMetrics g;
    FT_Face face = GetFreeTypeFace(font);
    FT_UInt index = face ? FT_Get_Char_Index(face, (FT_ULong)ch) : 0;
    if(index == 0)
        return g;
    if(GlyphMetricsHook)
        return GlyphMetricsHook(font, ch);
    if(LoadGlyph(face, index, 0, true) != 0)
        return g;
    const FT_Glyph_Metrics& gm = face->glyph->metrics;
    FT_Pos bx = Scaled(face, gm.horiBearingX);
    FT_Pos w = Scaled(face, gm.width);
    FT_Pos ax = Scaled(face, face->glyph->advance.x);
    int advance = FloorPixels(ax + 32);
    g.advance = (int16)advance;
    g.left_bearing = (int16)FloorPixels(bx);
    // The right edge rounded up: -floor(-v / 64).
    g.right_bearing = (int16)(advance + FloorPixels(-(bx + w)));
    g.glyph = (uint16)index;
    return g;
}

bool IsGlyphPresentSys(Font font, int ch)
{
    FT_Face face = GetFreeTypeFace(font);
    FT_UInt index = face ? FT_Get_Char_Index(face, (FT_ULong)ch) : 0;
    return index && (GlyphMetricsHook || LoadGlyph(face, index, 0, true) == 0);
}

bool GetGlyphInkSys(Font font, int ch, int& top, int& bottom)
{
    FT_Face face = GetFreeTypeFace(font);
    FT_UInt index = face ? FT_Get_Char_Index(face, (FT_ULong)ch) : 0;
    if(index == 0 || LoadGlyph(face, index, FT_LOAD_NO_HINTING, true) != 0)
        return false;
    const FT_Glyph_Metrics& gm = face->glyph->metrics;
    top = (int)Scaled(face, gm.horiBearingY);
    bottom = (int)Scaled(face, gm.horiBearingY - gm.height);
    return true;
}

int GetAccentedCapitalsTop(Font font)
{
    static const int capitals[] = { 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE,
                                    0xCF, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD };
    FT_Face face = GetFreeTypeFace(font);
    int top = 0;
    if(!face)
        return top;
    for(int ch : capitals) {
        FT_UInt index = FT_Get_Char_Index(face, (FT_ULong)ch);
        // The outline rounded up, and as the usual hintings draw it: the X server's renderer
        // hints as the desktop asks, and both back ends must give the one ascent.
        for(FT_Int32 flags :
            { FT_Int32(FT_LOAD_NO_HINTING), FT_Int32(FT_LOAD_DEFAULT), FT_Int32(FT_LOAD_TARGET_LIGHT) })
            if(index && LoadGlyph(face, index, flags, true) == 0)
                top = std::max(top, -FloorPixels(-Scaled(face, face->glyph->metrics.horiBearingY)));
    }
    return top;
}

bool IsStrikeFont(Font font)
{
    FT_Face face = GetFreeTypeFace(font);
    return face && face->generic.data;
}

bool RenderGlyphSys(Font font, int ch, Color ink, Image& image, Rectf& box)
{
    FT_Face face = GetFreeTypeFace(font);
    FT_UInt index = face ? FT_Get_Char_Index(face, (FT_ULong)ch) : 0;
    if(index == 0 || LoadGlyph(face, index, 0) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if(slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bm = slot->bitmap;
    int cx = int(bm.width), cy = int(bm.rows);
    image.Clear();
    double scale = face->generic.data ? double(Scaled(face, 1 << 16)) / (1 << 16) : 1;
    box = Rectf(slot->bitmap_left * scale, -slot->bitmap_top * scale, (slot->bitmap_left + cx) * scale,
                (cy - slot->bitmap_top) * scale);
    if(cx == 0 || cy == 0)
        return true; // a space: nothing to draw, rightly
    auto inked = [&](int a) { return MakeRGBA(ink.GetR() * a / 255, ink.GetG() * a / 255, ink.GetB() * a / 255, a); };
    PixelBuffer b(cx, cy);
    bool partial = false, opaque = true;
    for(int y = 0; y < cy; y++) {
        const unsigned char* row = bm.buffer + y * bm.pitch;
        for(int x = 0; x < cx; x++)
            switch(bm.pixel_mode) {
            case FT_PIXEL_MODE_BGRA:
                b[y][x] = MakeRGBA(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
                break;
            case FT_PIXEL_MODE_MONO:
                b[y][x] = inked(row[x >> 3] & (0x80 >> (x & 7)) ? 255 : 0);
                break;
            case FT_PIXEL_MODE_GRAY:
                b[y][x] = inked(bm.num_grays > 1 ? row[x] * 255 / (bm.num_grays - 1) : 0);
                break;
            default:
                return false;
            }
        for(int x = 0; x < cx; x++) {
            int a = b[y][x].a;
            partial |= a > 0 && a < 255;
            opaque &= a == 255;
        }
    }
    b.SetKind(opaque ? IMAGE_OPAQUE : partial ? IMAGE_ALPHA : IMAGE_MASK);
    image = std::move(b);
    return true;
}

} // namespace Qor

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// fontconfig loses a few blocks while parsing some system configurations, and cairo (under
// the GTK theme's painting) a few of its caches, once per process; Xlib keeps the record of an
// input method whose server went away, which the program must not close. And Xlib's XCloseIM
// of a server that does not answer the disconnection (stopped, or killed as the program closes
// its method) returns before it shuts the method's transport down: the transport's record,
// made by _XimXConf at the opening, is lost with the closed method. GDK 2's display opening
// (under gtk_init_check, in its gathering of the screen's monitors) loses an array of its own,
// made by g_array_sized_new and grown with g_realloc, on a screen resized past its output (as
// xrandr --fb leaves it); the program holds no pointer to it. The libraries
// have no frame pointers, so the stack of such a block ends in the function that allocated it,
// which is the one named. The leak checker is told so, in every program of the sanitizer build
// and the tests' children alike, and only about those libraries' own allocations.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\nleak:_XimOpenIM\nleak:_XimXConf\nleak:g_realloc\n";
}
#endif
#endif
