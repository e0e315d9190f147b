// Whether a label shows its whole text in its window, at whatever font the desktop gives.
#pragma once

#include "tests/support/x11/covered_ink.h"

#include "ctrl/x11/image/image_draw.h"
#include "draw/text/text.h"
#include "foundation/charset.h"
#include "tests/support/x11/image_pixels.h"
#include "widgets/static/static_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace QorTest {

// The rows of ink of the label's text drawn on its own, nothing cutting it.
inline int FreeInkRows(const Qor::StaticText& l)
{
    using namespace Qor;
    WString text = DecodeUtf8(l.GetText());
    Size sz = GetMultilineTextSize(text.Begin(), l.GetFont());
    ImageDraw w(sz.cx + 20, sz.cy + 40);
    w.DrawRect(0, 0, sz.cx + 20, sz.cy + 40, White());
    DrawMultilineText(w, 10, 20, 0, text.Begin(), l.GetFont(), Black(), 0);
    Image img = w.GetImage();
    int rows = 0;
    for(int y = 0; y < img.GetHeight(); y++)
        rows += !Qor::test::InkBox(img, Rect(0, y, img.GetWidth(), y + 1), 0).IsEmpty();
    return rows;
}

// Every row of the text's ink, as it draws on its own, lies inside the label, and no other
// control of the window w covers any of it but the tips of descenders: the layouts lay a
// label's box a little into the field it names, right below it, whose edge may cover the
// last row of the tails of a y and a p (a row with no more than a quarter of the ink of the
// text's widest row), never more of them and never the letters' own bottoms.
inline void ExpectLabelTextShown(Qor::Ctrl& w, Qor::StaticText& l)
{
    std::string what = std::string("\"") + l.GetText().Begin() + "\"";
    InkRows ink = CoveredInk(w, l);
    int free = FreeInkRows(l);
    EXPECT_EQ(ink.Rows(), free) << what << ": the label cuts its text\n" << ink.Show();
    int widest = 0;
    for(int n : ink.ink)
        widest = std::max(widest, n);
    int n = ink.Rows();
    for(int y = 0; y < n; y++) {
        bool tip = y == n - 1 && ink.ink[y] * 4 <= widest;
        if(!tip) {
            EXPECT_EQ(ink.covered[y], 0) << what << ": another control covers row " << y << " of its ink\n"
                                         << ink.Show();
        }
    }
    std::printf("%s: %d of %d rows of ink shown whole, %d drawn on its own\n", what.c_str(), ink.Shown(), n, free);
}

} // namespace QorTest
