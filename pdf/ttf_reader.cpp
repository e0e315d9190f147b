// TTFReader: parsing the directory, header tables, metrics, locations, character map and name of a TrueType font.
#include "pdf/ttf_reader.h"

#include <algorithm>
#include <cstring>

namespace Qor {

TTFReader::TTFReader()
{
    for(const uint16*& page : glyphMap)
        page = zero_page;
}

TTFReader::~TTFReader() { ReleasePages(); }

void TTFReader::ReleasePages()
{
    groups.Clear();
    for(int i = 0; i < 256; i++) {
        own_pages[i].reset();
        glyphMap[i] = zero_page;
    }
}

void TTFReader::SetGlyph(int ch, int glyph)
{
    // A number the font has no glyph for would send the widths and the subset past glyphInfo.
    if(glyph >= glyphInfo.GetCount())
        glyph = 0;
    std::unique_ptr<uint16[]>& page = own_pages[ch >> 8];
    if(!page) {
        if(glyph == 0)
            return;
        page.reset(new uint16[256]());
        glyphMap[ch >> 8] = page.get();
    }
    page[ch & 255] = uint16(glyph);
}

void TTFReader::Seek(const char* tag, TTFStreamIn& in) const
{
    const Table* t = tables.FindPtr(String(tag));
    if(!t)
        throw Fail();
    in.beg = in.s = (const byte*)font.Begin() + t->offset;
    in.lim = in.beg + t->length;
}

String TTFReader::GetTable(const char* tag) const
{
    const Table* t = tables.FindPtr(String(tag));
    return t ? font.Mid(t->offset, t->length) : String::GetVoid();
}

static uint32 Get32(TTFReader::TTFStreamIn& in)
{
    uint32 v = 0;
    in.Transfer32(v);
    return v;
}

// The face's offset table starts at start; its tables' offsets count from the file's start, in a collection too.
void TTFReader::ReadDirectory(int start)
{
    TTFStreamIn in;
    in.beg = in.s = (const byte*)font.Begin();
    in.lim = in.beg + font.GetLength();
    in.Seek(start);
    uint32 version = Get32(in);
    if(version != 0x00010000 && version != 0x74727565) // 'true'
        throw Fail();
    int count = in.Get16();
    for(int i = 0; i < count; i++) {
        int entry = start + 12 + 16 * i;
        in.Seek(entry);
        String tag = in.Get(4);
        in.Seek(entry + 8);
        uint32 offset = Get32(in);
        uint32 length = Get32(in);
        // A table reaching outside the font is taken as absent, so nothing beyond the font is ever read.
        uint32 size = uint32(font.GetLength());
        if(offset > size || length > size - offset)
            continue;
        tables.Add(tag, Table{ int(offset), int(length) });
    }
}

void TTFReader::ReadMetrics()
{
    TTFStreamIn in;
    Seek("hmtx", in);
    uint16 advance = 0;
    for(int i = 0; i < glyphInfo.GetCount(); i++) {
        GlyphInfo& g = glyphInfo[i];
        if(i < hhea.numberOfHMetrics)
            in.Transfer16(advance);
        g.advanceWidth = advance;
        in.Transfer16(g.leftSideBearing);
    }
}

void TTFReader::ReadLocations()
{
    TTFStreamIn in;
    Seek("loca", in);
    const Table* glyf = tables.FindPtr(String("glyf"));
    int64 glyf_length = glyf ? glyf->length : 0;
    auto next = [&]() -> int64 { return head.indexToLocFormat ? int64(Get32(in)) : 2 * int64(in.Get16()); };
    int64 offset = next();
    for(GlyphInfo& g : glyphInfo) {
        int64 end = next();
        // Glyph data outside the glyf table, or running backwards, would be copied from elsewhere in the font.
        if(end < offset || end > glyf_length)
            throw Fail();
        g.offset = int(offset);
        g.size = int(end - offset);
        offset = end;
    }
}

void TTFReader::ReadFormat4(TTFStreamIn& in, int subtable)
{
    in.Seek(subtable + 6);
    int seg_count = in.Get16() / 2;
    int end_at = subtable + 14;
    int start_at = end_at + 2 * seg_count + 2;
    int delta_at = start_at + 2 * seg_count;
    int range_at = delta_at + 2 * seg_count;
    int next = 0;
    for(int i = 0; i < seg_count; i++) {
        in.Seek(end_at + 2 * i);
        int end = in.Get16();
        in.Seek(start_at + 2 * i);
        int start = in.Get16();
        in.Seek(delta_at + 2 * i);
        int delta = in.Get16();
        in.Seek(range_at + 2 * i);
        int range = in.Get16();
        // Segments ascend: one running backwards or over an earlier one is passed over, which also keeps a
        // hostile table from mapping every character once per segment.
        if(start < next || start > end)
            continue;
        next = end + 1;
        for(int c = start; c <= end; c++) {
            if(delta != 0 || range == 0) {
                SetGlyph(c, (c + delta) & 0xFFFF);
                continue;
            }
            // A range pointing past the table leaves its characters on glyph 0 rather than losing the font.
            int64 at = int64(range_at) + 2 * i + range + 2 * (c - start);
            int glyph = 0;
            if(at + 2 <= in.lim - in.beg) {
                in.Seek(int(at));
                glyph = in.Get16();
            }
            SetGlyph(c, glyph);
        }
    }
}

void TTFReader::ReadFormat12(TTFStreamIn& in, int subtable)
{
    in.Seek(subtable + 12);
    uint32 count = Get32(in);
    // Each group takes 12 bytes: a count beyond the table is a lie, read no further than the table.
    count = std::min<uint32>(count, uint32((in.lim - in.s) / 12));
    int next = 0x10000;
    for(uint32 i = 0; i < count; i++) {
        uint32 start = Get32(in), end = Get32(in);
        uint64 glyph = Get32(in); // moved up below without wrapping past the glyph count
        if(end < 0x10000)
            continue; // the 16-bit map already holds these
        if(start < 0x10000) {
            glyph += 0x10000 - start;
            start = 0x10000;
        }
        // Groups ascend: one running backwards or over an earlier one, or past the last character, is passed over.
        if(start < uint32(next) || start > end || end > 0x10FFFF || glyph >= uint64(glyphInfo.GetCount()))
            continue;
        next = int(end) + 1;
        Group& g = groups.Add();
        g.start = int(start);
        g.end = int(end);
        g.glyph = int(glyph);
    }
}

int TTFReader::GetGlyph(int ch) const
{
    if(ch >= 0 && ch <= 0xFFFF)
        return glyphMap[ch >> 8][ch & 255];
    int lo = 0, hi = groups.GetCount();
    while(lo < hi) {
        int mid = (lo + hi) / 2;
        if(groups[mid].end < ch)
            lo = mid + 1;
        else
            hi = mid;
    }
    if(lo == groups.GetCount() || groups[lo].start > ch)
        return 0;
    int glyph = groups[lo].glyph + (ch - groups[lo].start);
    return glyph < glyphInfo.GetCount() ? glyph : 0;
}

// The characters beyond U+FFFF, from a full-range Unicode map of format 12 when the font has one.
void TTFReader::ReadLongCharMap(TTFStreamIn& in, int count)
{
    for(int i = 0; i < count; i++) {
        in.Seek(4 + 8 * i);
        int platform = in.Get16();
        int encoding = in.Get16();
        uint32 offset = Get32(in);
        if(!(platform == 3 && encoding == 10) && !(platform == 0 && (encoding == 4 || encoding == 6)))
            continue;
        // In 64 bits: an offset near 2^32 must not wrap past the test and fail the whole font.
        if(uint64(offset) + 16 > uint64(in.lim - in.beg))
            continue;
        in.Seek(int(offset));
        if(in.Get16() != 12)
            continue;
        ReadFormat12(in, int(offset));
        return;
    }
}

void TTFReader::ReadCharMap(bool symbol)
{
    TTFStreamIn in;
    Seek("cmap", in);
    in.Seek(2);
    int count = in.Get16();
    for(int i = 0; i < count; i++) {
        in.Seek(4 + 8 * i);
        int platform = in.Get16();
        int encoding = in.Get16();
        uint32 offset = Get32(in);
        if(symbol ? platform != 1 || encoding != 0 : platform != 3 || encoding != 1)
            continue;
        if(offset > uint32(in.lim - in.beg))
            throw Fail();
        int subtable = int(offset);
        in.Seek(subtable);
        int format = in.Get16();
        // Another format read by these rules would give characters glyphs picked from unrelated bytes.
        if(format != (symbol ? 0 : 4))
            continue;
        if(!symbol)
            ReadLongCharMap(in, count);
        if(symbol) {
            in.Seek(subtable + 6);
            for(int ch = 0; ch < 256; ch++) {
                byte glyph;
                in.Raw(&glyph, 1);
                SetGlyph(ch, glyph);
            }
        }
        else
            ReadFormat4(in, subtable);
        return;
    }
}

void TTFReader::ReadName()
{
    TTFStreamIn in;
    Seek("name", in);
    in.Seek(2);
    int count = in.Get16();
    int strings = in.Get16();
    for(int i = 0; i < count; i++) {
        in.Seek(6 + 12 * i);
        int platform = in.Get16();
        in.Get16(); // encoding
        in.Get16(); // language
        int id = in.Get16();
        int length = in.Get16();
        int offset = in.Get16();
        if(id != 6)
            continue;
        in.Seek(strings + offset);
        if(platform == 1) {
            psName = in.Get(length);
            return;
        }
        String units = in.Get(length & ~1);
        String name;
        for(int j = 1; j < units.GetLength(); j += 2)
            name.Append(units.Begin() + j, 1);
        psName = name;
        return;
    }
}

bool TTFReader::Open(const String& font_data, bool symbol, bool justCheck, int face)
{
    ReleasePages();
    tables.Clear();
    glyphInfo.Clear();
    font = font_data;
    try {
        int start = 0;
        if(font.GetLength() >= 4 && std::memcmp(font.Begin(), "ttcf", 4) == 0) {
            // A collection: its header lists where each face's offset table starts.
            TTFStreamIn in;
            in.beg = in.s = (const byte*)font.Begin();
            in.lim = in.beg + font.GetLength();
            in.Seek(8);
            if(face < 0 || uint32(face) >= Get32(in))
                throw Fail();
            in.Seek(12 + 4 * face);
            uint32 at = Get32(in);
            if(at > uint32(font.GetLength()))
                throw Fail();
            start = int(at);
        }
        ReadDirectory(start);
        TTFStreamIn in;
        Seek("head", in);
        head.Serialize(in);
        // Every size in the font is in units of the em: without one no width or metric means anything.
        if(head.magicNumber != 0x5F0F3CF5 || head.unitsPerEm == 0)
            throw Fail();
        Seek("maxp", in);
        maxp.Serialize(in);
        Seek("post", in);
        post.Serialize(in);
        if(justCheck)
            return true;
        Seek("hhea", in);
        hhea.Serialize(in);
        // Without a single metric there is no advance for the glyphs to repeat.
        if(hhea.numberOfHMetrics > maxp.numGlyphs || (hhea.numberOfHMetrics == 0 && maxp.numGlyphs > 0))
            throw Fail();
        glyphInfo.SetCount(maxp.numGlyphs);
        ReadMetrics();
        ReadLocations();
        ReadCharMap(symbol);
        ReadName();
        return true;
    }
    catch(const Fail&) {
    }
    catch(const TTFStream::Fail&) {
    }
    return false;
}

} // namespace Qor
