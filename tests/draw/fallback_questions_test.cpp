// How often fontconfig is asked which font has a character: once per character for the whole
// program, however a text mixes scripts whose blocks of 256 lie 64 apart.

#include "draw/font/font_metrics.h"
#include "draw/target/nil_draw.h"
#include "draw/text/text.h"
#include "tests/draw/support/font_faces.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <map>

namespace {

// Times each character was asked about, counted as fontconfig sees the questions.
std::map<int, int> questions;

// The character a match asks for: the first of the character set the pattern holds.
int AskedCharacter(FcPattern* p)
{
    FcCharSet* set = nullptr;
    if(FcPatternGetCharSet(p, FC_CHARSET, 0, &set) != FcResultMatch || !set)
        return -1;
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next;
    FcChar32 base = FcCharSetFirstPage(set, map, &next);
    for(int i = 0; i < FC_CHARSET_MAP_SIZE; i++)
        if(map[i])
            return int(base + 32 * i + __builtin_ctz(map[i]));
    return -1;
}

} // namespace

// Every match of the test program passes here on its way to fontconfig.
extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result)
{
    using Match = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);
    static Match match = (Match)dlsym(RTLD_NEXT, "FcFontMatch");
    int ch = AskedCharacter(p);
    if(ch >= 0)
        questions[ch]++;
    return match(config, p, result);
}

namespace Qor {
namespace {

// Han from Qor Han and Thai from Qor Tall, each beside a character no font has in the same
// block, measured and drawn in ten sizes, each size new to every glyph cache.
TEST(GlyphFallback, EachCharacterIsAskedAboutOnce)
{
    ASSERT_GT(QorTest::TestFace("Qor Han"), 0);
    ASSERT_GT(QorTest::TestFace("Qor Tall"), 0);
    struct Asked {
        int ch;
        int times;
    } asked[] = {
        { 0x4E2D, 1 }, { 0x4E01, 1 }, { 0x0E01, 1 },
        { 0x0E41, 1 }, { 0x4E02, 1 }, { 0x0E02, 0 }, // Qor Tall, offered for U+0E01, has it
    };
    WString text;
    for(const Asked& a : asked) {
        text.AppendChar(a.ch);
        text.AppendChar('a');
    }
    questions.clear();
    for(int round = 0; round < 2; round++)
        for(int size = 11; size <= 20; size++) {
            Font f = Font(Font::SERIF, size).Italic(round);
            EXPECT_GT(GetTextSize(text, f).cx, 0);
            NilDraw().DrawText(0, 0, text, f, Black());
        }
    for(const Asked& a : asked)
        EXPECT_EQ(questions[a.ch], a.times) << std::hex << a.ch;
    EXPECT_EQ(questions.size(), std::size(asked)) << "nothing else was asked about";
    // What was found is still drawn: the face, or the white square for none.
    Font f = Font(Font::SERIF, 15);
    EXPECT_EQ(GetGlyphMetrics(f.Resolved(), 0x4E2D).left_bearing, QorTest::TestFace("Qor Han"));
    EXPECT_EQ(GetGlyphMetrics(f.Resolved(), 0x0E02).left_bearing, QorTest::TestFace("Qor Tall"));
    EXPECT_EQ(GetGlyphMetrics(f.Resolved(), 0x0E41).left_bearing, GlyphMetrics::NO_FALLBACK);
}

} // namespace
} // namespace Qor
