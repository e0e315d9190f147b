// A program that prints without ever starting the window system (it links only the PDF writer):
// colour emoji and Chinese from a font collection keep their text and their ink on paper.

#include "tests/printfonts/printed_page.h"
#include "tests/scriptfonts/private_fonts.h"

#include "draw/target/draw_hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace QorTest {
namespace {

class PrintedWithoutWindow : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MissingScriptFonts(), "");
        // Nothing here can draw through a window system: the writer is on its own.
        ASSERT_FALSE(Qor::IsImageDrawFactorySet());
    }
};

TEST_P(PrintedWithoutWindow, EveryCharacterKeepsItsTextAndItsInk) { ExpectEveryCharacterPrinted(GetParam()); }

// A TrueType desktop font and one of PostScript outlines, which is printed from glyph images.
INSTANTIATE_TEST_SUITE_P(Fonts, PrintedWithoutWindow, ::testing::Values("DejaVu Sans", "Nimbus Sans"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find(' '));
                         });

} // namespace
} // namespace QorTest
