// Text drawn by the drawing layer and by a GTK 2 label on the private font configuration,
// measured by its ink.
#pragma once

// First: GoogleTest before the X headers, whose macros clash with its names.
#include "tests/support/x11/input_window.h"

#include "draw/image/image.h"
#include "foundation/values/rect.h"
#include "foundation/wstring.h"

#include <string>

namespace QorTest {

// Where the tests draw: the text's top lies at TEXT_TOP, its left at TEXT_LEFT.
constexpr int TEXT_LEFT = 10;
constexpr int TEXT_TOP = 50;

// The text drawn in black on white, its cell's top-left at (TEXT_LEFT, TEXT_TOP).
Qor::Image DrawnText(const Qor::WString& text, Qor::Font font, Qor::Size page = Qor::Size(800, 200));

// The box of the pixels that are not (nearly) white; colour emoji count whatever their hue.
Qor::Rect InkOf(const Qor::Image& img, Qor::Rect r = Qor::Rect());
// Pixels of a strong hue: what colour emoji draw and grey text does not.
int CountColored(const Qor::Image& img, Qor::Rect r = Qor::Rect());

// The ink of a GTK 2 label of the UTF-8 text in family at pixels, on the current display;
// baseline receives the baseline's y in the same window. An empty box, with a failure
// recorded, when the peer shows nothing.
Qor::Rect GtkLabelInk(const std::string& text, int pixels, const char* family, int* baseline = nullptr);

// The private fonts the test needs are all there: fails the test, naming the packages, when not.
bool RequireScriptFonts();

class ScriptFontsTest : public PrivateDisplayTest {
protected:
    void SetUp() override
    {
        PrivateDisplayTest::SetUp();
        ASSERT_TRUE(RequireScriptFonts());
    }
};

} // namespace QorTest
