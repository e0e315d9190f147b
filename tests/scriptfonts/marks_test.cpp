// Combining marks with a desktop font that has none (Nimbus Sans): drawn from the replacement
// face at their letter's size and standing over (or under) it as far as the precomposed
// letter's accent does, on screen and on paper; a second mark above stands over the first.

#include "tests/scriptfonts/script_fonts_support.h"

#include "ctrl/x11/image/image_draw.h"
#include "draw/text/text.h"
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
RenderedPage PaperPage(const char* family, const char* text, int pixels)
{
    PdfDraw w;
    w.Init(6000, 2000, 0, false);
    w.DrawText(600, 600, DecodeUtf8(text), Qor::Font(FindFontFace(family), pixels * 10), Black());
    w.EndPage();
    return RenderFirstPage(w.Finish(), 60);
}

// The box of the pixels of r (the whole page when empty) that are not white.
Rect InkOnPage(const RenderedPage& page, Rect r = Rect())
{
    if(r.IsEmpty())
        r = Rect(0, 0, page.width, page.height);
    Rect box(0, 0, 0, 0);
    for(int y = r.top; y < r.bottom; y++)
        for(int x = r.left; x < r.right; x++)
            if(page.Pixel(x, y) != 0xFFFFFF)
                box = box.IsEmpty() ? Rect(x, y, x + 1, y + 1)
                                    : Rect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                           std::max(box.bottom, y + 1));
    return box;
}

Rect InkOnPaper(const char* family, const char* text, int pixels) { return InkOnPage(PaperPage(family, text, pixels)); }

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

// The number of runs of inked rows between top and the letter's own top: one per mark
// standing apart above it.
int BandsAbove(int top, int letter_top, const std::function<bool(int y)>& inked)
{
    int bands = 0;
    bool in_band = false;
    for(int y = top; y < letter_top; y++) {
        bool row = inked(y);
        bands += row && !in_band;
        in_band = row;
    }
    return bands;
}

struct TwoMarks {
    const char* decomposed;
    const char* base;
};

// Letters with two marks above, decomposed, each mark from the desktop font itself (DejaVu
// Sans) or from a replacement face (Nimbus Sans has none).
const TwoMarks two_marks[] = {
    { "e\xCC\x82\xCC\x81", "e" }, // ế
    { "e\xCC\x82\xCC\x80", "e" }, // ề
    { "e\xCC\x82\xCC\x89", "e" }, // ể
    { "o\xCC\x82\xCC\x83", "o" }, // ỗ
    { "u\xCC\x88\xCC\x81", "u" }, // ǘ
    { "u\xCC\x88\xCC\x80", "u" }, // ǜ
};

// The second mark stands above the first, apart from it, and the ink is as tall as GTK 2's
// label: GTK 2 draws DejaVu Sans's precomposed letter, whose marks the face made flatter or
// set side by side (and beside Nimbus Sans's letter the marks side by side), so the marks
// stacked here stand up to 0.3 of the size taller, never shorter.
TEST_F(CombiningMarks, TwoAboveOneLetterStackOnScreen)
{
    for(const char* family : { "DejaVu Sans", "Nimbus Sans" })
        for(int pixels : { 20, 32 })
            for(const TwoMarks& l : two_marks) {
                SCOPED_TRACE(std::string(l.decomposed) + " in " + family + " at " + std::to_string(pixels));
                Qor::Font font(FindFontFace(family), pixels);
                Image drawn = DrawnText(DecodeUtf8(l.decomposed), font);
                Rect ours = InkOf(drawn), letter = InkOf(DrawnText(DecodeUtf8(l.base), font));
                Rect theirs = GtkLabelInk(l.decomposed, pixels, family);
                ASSERT_FALSE(ours.IsEmpty());
                ASSERT_FALSE(theirs.IsEmpty());
                int bands = BandsAbove(ours.top, letter.top, [&](int y) {
                    return !InkOf(drawn, Rect(ours.left, y, ours.right, y + 1)).IsEmpty();
                });
                std::printf("%s in %s at %d: %d bands of ink above the letter, ink height %d against GTK 2's %d\n",
                            l.decomposed, family, pixels, bands, ours.Height(), theirs.Height());
                std::string boxes = ::testing::PrintToString(ours) + ", letter " + ::testing::PrintToString(letter) +
                                    ", GTK 2's " + ::testing::PrintToString(theirs);
                EXPECT_EQ(bands, 2) << "both marks, apart: " << boxes;
                EXPECT_GE(ours.Height(), theirs.Height()) << boxes;
                EXPECT_LE(ours.Height(), theirs.Height() + pixels * 3 / 10) << boxes;
            }
}

// On paper the marks stack the same way.
TEST_F(CombiningMarks, TwoAboveOneLetterStackOnPaper)
{
    for(const char* family : { "DejaVu Sans", "Nimbus Sans" })
        for(int pixels : { 20, 32 })
            for(const TwoMarks& l : two_marks) {
                SCOPED_TRACE(std::string(l.decomposed) + " in " + family + " at " + std::to_string(pixels));
                RenderedPage page = PaperPage(family, l.decomposed, pixels);
                Rect ours = InkOnPage(page), letter = InkOnPaper(family, l.base, pixels);
                ASSERT_FALSE(ours.IsEmpty());
                int bands = BandsAbove(ours.top, letter.top, [&](int y) {
                    return !InkOnPage(page, Rect(ours.left, y, ours.right, y + 1)).IsEmpty();
                });
                std::printf("%s in %s at %d on paper: %d bands of ink above the letter, ink height %d\n", l.decomposed,
                            family, pixels, bands, ours.Height());
                EXPECT_EQ(bands, 2) << "both marks, apart: " << ::testing::PrintToString(ours) << ", letter "
                                    << ::testing::PrintToString(letter);
            }
}

// A line of capitals each with two marks above (decomposed Ấ Ầ Ẩ Ễ Ǘ Ǜ Ế Ổ) under a line
// with descenders, through the multi-line painter, as labels and prompts draw it: the lower
// line's ink touches none of the upper line's, it is drawn as it draws alone (so both marks
// of every letter show), and it lies within the size the text measures.
TEST_F(CombiningMarks, StackedLineClearOfTheLineAbove)
{
    const WString upper = DecodeUtf8("gypsy jug quip");
    const WString lower = DecodeUtf8("A\xCC\x82\xCC\x81 A\xCC\x82\xCC\x80 A\xCC\x82\xCC\x89 E\xCC\x82\xCC\x83 "
                                     "U\xCC\x88\xCC\x81 U\xCC\x88\xCC\x80 E\xCC\x82\xCC\x81 O\xCC\x82\xCC\x89");
    auto drawn = [](const WString& text, Qor::Font font) {
        ImageDraw w(800, 240);
        w.DrawRect(0, 0, 800, 240, White());
        DrawMultilineText(w, TEXT_LEFT, TEXT_TOP, 0, text.Begin(), font, Black());
        return w.GetImage();
    };
    auto inked = [](const Image& img, int x, int y) { return !InkOf(img, Rect(x, y, x + 1, y + 1)).IsEmpty(); };
    for(const char* family : { "DejaVu Sans", "Nimbus Sans" })
        for(int pixels : { 10, 13, 16, 20, 26, 32 }) {
            SCOPED_TRACE(std::string(family) + " at " + std::to_string(pixels));
            Qor::Font font(FindFontFace(family), pixels);
            const WString text = upper + "\n" + lower;
            Image both = drawn(text, font);
            Image above = drawn(upper, font);
            Image below = drawn(WString("\n") + lower, font);
            Image alone = DrawnText(lower, font, Size(800, 240));
            Rect b = InkOf(below), a = InkOf(alone);
            ASSERT_FALSE(b.IsEmpty());
            int dy = b.top - a.top, overlap = 0, differ = 0;
            for(int y = 0; y < both.GetHeight(); y++)
                for(int x = 0; x < both.GetWidth(); x++) {
                    overlap += inked(above, x, y) && inked(below, x, y);
                    int ya = y - dy;
                    bool in_alone = ya >= 0 && ya < alone.GetHeight() && inked(alone, x, ya);
                    differ += in_alone != inked(below, x, y);
                }
            Size measured = GetMultilineTextSize(text.Begin(), font);
            std::printf("%s at %d: the lower line overlaps the upper by %d pixels, %d differ from it alone\n", family,
                        pixels, overlap, differ);
            EXPECT_EQ(overlap, 0);
            EXPECT_EQ(differ, 0);
            EXPECT_EQ(b.Width(), a.Width());
            EXPECT_LE(InkOf(both).bottom, TEXT_TOP + measured.cy);
            EXPECT_EQ(GetMultilineTextHeight(text.Begin(), font), measured.cy);
        }
}

} // namespace
} // namespace QorTest
