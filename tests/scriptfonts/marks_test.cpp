// Combining marks with a desktop font that has none (Nimbus Sans): drawn from the replacement
// face at their letter's size and standing over (or under) it as far as the precomposed
// letter's accent does, on screen and on paper.

#include "tests/scriptfonts/script_fonts_support.h"

#include "foundation/charset.h"
#include "pdf/pdf_draw.h"
#include "tests/pdf/pdf_reading.h"
#include "tests/support/printers.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace QorTest {
namespace {

using namespace Qor;

struct Mark {
    const char* precomposed;
    const char* decomposed;
    const char* base;
    bool below; // the reach below the letter compares, not above
};

const Mark marks[] = {
    { "\xC3\xA9", "e\xCC\x81", "e", false },             // é
    { "\xC3\x89", "E\xCC\x81", "E", false },             // É
    { "\xC3\x85", "A\xCC\x8A", "A", false },             // Å
    { "\xE1\xBA\xAD", "a\xCC\xA3\xCC\x82", "a", false }, // ậ: the circumflex over a
    { "\xE1\xBA\xAD", "a\xCC\xA3\xCC\x82", "a", true },  // ậ: the dot under it
};

// How far ink reaches beyond the base letter's own: above its top, or below its bottom.
int Reach(Rect ink, Rect base, bool below) { return below ? ink.bottom - base.bottom : base.top - ink.top; }

// Each mark reaches beyond its letter about as far as the precomposed letter's accent does (Nimbus Sans has
// é, É and Å itself; ậ comes from DejaVu Sans).
void ExpectMarksStandLikePrecomposed(const std::function<Rect(const char* text, int pixels)>& ink,
                                     std::initializer_list<int> sizes = { 13, 20, 32 })
{
    for(int pixels : sizes)
        for(const Mark& m : marks) {
            SCOPED_TRACE(std::string(m.decomposed) + (m.below ? " below" : " above") + " at " + std::to_string(pixels));
            Rect base = ink(m.base, pixels), whole = ink(m.precomposed, pixels), parts = ink(m.decomposed, pixels);
            ASSERT_FALSE(base.IsEmpty());
            int want = Reach(whole, base, m.below), got = Reach(parts, base, m.below);
            std::printf("%s%s at %d: the mark reaches %d px beyond its letter, the precomposed accent %d\n",
                        m.decomposed, m.below ? " below" : "", pixels, got, want);
            // A precomposed accent may sit low on its letter (ậ's circumflex on paper): the mark stands clear
            // of the letter all the same, and no further off than an eighth of the size beyond that.
            EXPECT_GE(got, std::max(1, want * 7 / 10))
                << "the mark falls into its letter: " << ::testing::PrintToString(parts) << ", letter "
                << ::testing::PrintToString(base);
            EXPECT_LE(got, 2 * std::max(want, pixels / 8) + 2)
                << ::testing::PrintToString(parts) << ", letter " << ::testing::PrintToString(base);
        }
}

// The ink of the text in family at pixels on screen.
Rect InkOnScreen(const char* family, const char* text, int pixels)
{
    return InkOf(DrawnText(DecodeUtf8(text), Qor::Font(FindFontFace(family), pixels)));
}

// The same on paper: ten times the size in dots, read back at 60 dots an inch, the same pixels.
Rect InkOnPaper(const char* family, const char* text, int pixels)
{
    PdfDraw w;
    w.Init(6000, 2000, 0, false);
    w.DrawText(600, 600, DecodeUtf8(text), Qor::Font(FindFontFace(family), pixels * 10), Black());
    w.EndPage();
    RenderedPage page = RenderFirstPage(w.Finish(), 60);
    Rect box(0, 0, 0, 0);
    for(int y = 0; y < page.height; y++)
        for(int x = 0; x < page.width; x++)
            if(page.Pixel(x, y) != 0xFFFFFF)
                box = box.IsEmpty() ? Rect(x, y, x + 1, y + 1)
                                    : Rect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                           std::max(box.bottom, y + 1));
    return box;
}

using CombiningMarks = ScriptFontsTest;

TEST_F(CombiningMarks, StandOverTheirLettersOnScreen)
{
    ExpectMarksStandLikePrecomposed(
        [](const char* text, int pixels) { return InkOnScreen("Nimbus Sans", text, pixels); });
}

TEST_F(CombiningMarks, StandOverTheirLettersOnPaper)
{
    ExpectMarksStandLikePrecomposed(
        [](const char* text, int pixels) { return InkOnPaper("Nimbus Sans", text, pixels); });
}

// A desktop font with marks of its own (DejaVu Sans) draws them over its small letters: over
// a capital they stand clear of it as well, on screen down to the smallest size, and on paper
// (at 8 pixels the page read back is too coarse to tell a dot below from its letter).
TEST_F(CombiningMarks, OfTheFontItselfStandOverCapitals)
{
    ExpectMarksStandLikePrecomposed(
        [](const char* text, int pixels) { return InkOnScreen("DejaVu Sans", text, pixels); }, { 8, 13, 20, 32 });
    ExpectMarksStandLikePrecomposed(
        [](const char* text, int pixels) { return InkOnPaper("DejaVu Sans", text, pixels); });
}

} // namespace
} // namespace QorTest
