// A program that prints without ever starting the window system, linking only the PDF writer or
// the window core too (built twice, tests/CMakeLists.txt): colour emoji, Chinese from a font
// collection and a face of PostScript outlines keep their text and their ink on paper.

#include "tests/printfonts/printed_page.h"
#include "tests/scriptfonts/private_fonts.h"

#include "draw/target/image_any_draw.h"

#include <gtest/gtest.h>

#include <string>

#ifdef QOR_TEST_WINDOW_CORE_LINKED
// Its start-up registrations install its hooks, as in a program that uses it.
#include "ctrl/x11/registrations.h"
#define PRINTED_SUITE PrintedByTheWindowCoreWithoutDisplay
#else
#define PRINTED_SUITE PrintedWithoutWindow
#endif

namespace QorTest {
namespace {

class PRINTED_SUITE : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MissingScriptFonts(), "");
        // Nothing here draws through a window system: the writer is on its own.
        ASSERT_TRUE(Qor::ImageAnyDraw(Qor::Size(4, 4)).GetImage().IsEmpty());
    }
};

TEST_P(PRINTED_SUITE, EveryCharacterKeepsItsTextAndItsInk) { ExpectEveryCharacterPrinted(GetParam()); }

// A TrueType desktop font and one of PostScript outlines, which is printed from glyph images.
INSTANTIATE_TEST_SUITE_P(Fonts, PRINTED_SUITE, ::testing::Values("DejaVu Sans", "Nimbus Sans"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find(' '));
                         });

} // namespace
} // namespace QorTest
