// Lorvane's window on the X server: how it first shows, its layout when resized, its columns,
// the row numbers after sorting and the row numbers as the list shows them.
#include "tests/app/gui/lorvane_driving.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/xtest_input.h"

#include "app/lorvane.h"
#include "app/word_match.h"
#include "ctrl/settings/gui_settings.h"
#include "ctrl/settings/layout_zoom.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/x11/image/image_draw.h"
#include "draw/font/font.h"
#include "draw/look/sys_colors.h"
#include "draw/text/text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

using LorvaneWindowTest = PrivateDisplayTest;

// The list's pixels are drawn up at 96 dpi and grow with the dpi the desktop's font is sized
// for (the private server's own, about 100); the dpi tests check them at 96, 144 and 192.
int AtDpi(int px) { return px * std::max(GetGuiFontDpi(), 96) / 96; }

TEST_F(LorvaneWindowTest, FirstShowAtItsMinimumSizeWithContainsChosen)
{
    lorvane w;
    Size min = w.GrowByFrames(ZoomSize(668, 472));
    EXPECT_EQ(w.GetRectInParent(), Rect(Point(0, 0), min));
    OpenInput open(w, w.GetRectInParent());
    ASSERT_TRUE(open.IsOpen());
    EXPECT_EQ(w.GetTitle(), WString("Lorvane"));
    EXPECT_TRUE(w.IsSizeable());
    EXPECT_EQ(w.MinimumSize(), min);
    EXPECT_EQ(w.match.GetValue(), Value(MATCH_CONTAINS));
    EXPECT_EQ(w.match.Format(w.match.GetValue()), Value(String("Contains")));
    EXPECT_EQ(w.criteria.GetValue().ToString(), String());
    EXPECT_EQ(w.array.GetCount(), 0);
    EXPECT_TRUE(w.array.GetScrollBar().IsVisible());
    EXPECT_EQ(w.searchbutton.GetTipText(), String("Open Spreadsheet"));

    // The child order, which Tab follows, each label just before the control its key
    // focuses, and the names the layout gives.
    std::string order;
    for(Ctrl* c = w.GetFirstChild(); c; c = c->GetNext())
        order += std::string(c->GetInfoPart(4).Begin()) + " ";
    EXPECT_EQ(order, "array criterialabel criteria searchbutton provincelabel match ");
    EXPECT_EQ(w.GetInfoPart(4), String("lorvaneLayout"));
}

TEST_F(LorvaneWindowTest, ListKeepsItsPixelMarginsWhenResized)
{
    lorvane w;
    OpenInput open(w, w.GetRectInParent());
    ASSERT_TRUE(open.IsOpen());
    Rect criteria = w.criteria.GetRectInParent();
    Size at = ZoomSize(136, 28), size = ZoomSize(164, 19);
    EXPECT_EQ(criteria, Rect(at.cx, at.cy, at.cx + size.cx, at.cy + size.cy));
    for(Size sz : { w.GetRectInParent().GetSize(), Size(900, 700) }) {
        SCOPED_TRACE(testing::Message() << sz.cx << "x" << sz.cy);
        w.SetRect(Rect(Point(0, 0), sz));
        PumpFor(100);
        Size view = w.GetViewSize();
        EXPECT_EQ(w.array.GetRectInParent(), Rect(AtDpi(5), AtDpi(85), view.cx - AtDpi(5), view.cy - AtDpi(30)));
        EXPECT_EQ(w.criteria.GetRectInParent(), criteria);
    }
}

TEST_F(LorvaneWindowTest, ColumnsAndRowNumbersThatFollowSorting)
{
    lorvane w;
    ASSERT_EQ(w.array.GetColumnCount(), 3);
    HeaderCtrl& h = w.array.GetHeader();
    EXPECT_TRUE(h.IsAbsoluteWidths());
    const char* const titles[] = { "", "Word", "Meaning" };
    // The row numbers' width follows the font: the pixel tests check it.
    const int widths[] = { 0, AtDpi(300), AtDpi(600) };
    for(int i = 0; i < 3; i++) {
        EXPECT_EQ(h.Tab(i).GetText(), String(titles[i])) << i;
        if(widths[i]) {
            EXPECT_EQ(h.GetTabWidth(i), widths[i]) << i;
        }
    }
    const char* const words[][2] = { { "Cherry", "c" }, { "Apple", "a" }, { "Banana", "b" } };
    for(int r = 0; r < 3; r++) {
        w.array.Set(r, 0, String(words[r][0]));
        w.array.Set(r, 1, String(words[r][1]));
    }
    auto shown = [&] {
        std::string s;
        for(int r = 0; r < w.array.GetCount(); r++)
            s += std::string(w.array.GetConvertedValue(r, 0).ToString().Begin()) +
                 w.array.Get(r, 0).ToString().Begin() + " ";
        return s;
    };
    EXPECT_EQ(shown(), "1Cherry 2Apple 3Banana ");
    w.array.OnHeaderClick(1);
    EXPECT_EQ(shown(), "1Apple 2Banana 3Cherry ");
    w.array.OnHeaderClick(1);
    EXPECT_EQ(shown(), "1Cherry 2Banana 3Apple ");
    w.array.OnHeaderClick(2);
    EXPECT_EQ(shown(), "1Apple 2Banana 3Cherry ");
}

// After a search for "*" the row-number column shows every number from 1 to 2000 whole: the
// ink of each cell is the number's own, drawn in the list's font, not a cut-short mark.
TEST_F(LorvaneWindowTest, RowNumbersShowInFull)
{
    lorvane w;
    OpenInput open(w, w.GetRectInParent());
    ASSERT_TRUE(open.IsOpen());
    ASSERT_TRUE(HasXTest());
    auto in_window = [&](const Rect& on_screen) {
        Point origin = w.GetRectOnScreen().TopLeft();
        return on_screen - Size(origin.x, origin.y);
    };
    Click(open.GetWindow(), in_window(w.criteria.GetRectOnScreen()).CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return w.criteria.HasFocus(); }));
    TypeText("*");
    ASSERT_TRUE(PumpUntil([&] { return w.criteria.GetText() == WString("*"); }));
    Click(open.GetWindow(), in_window(w.searchbutton.GetRectOnScreen()).CenterPoint());
    // Away from the button, whose tool tip would cover the list.
    MovePointer(open.GetWindow(), Point(2, 2));
    ASSERT_TRUE(PumpUntil([&] { return w.array.GetCount() == 2000 && w.IsEnabled(); }, 60000));

    auto check_visible_rows = [&](const char* where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(PumpUntil([&] {
            WindowMapEntry* e = GetWindowMapEntry(w);
            return e && e->exposed && e->invalid.IsEmpty();
        }));
        Pixels shot = GrabPixels(open.GetWindow(), Rect(w.GetSize()));
        EXPECT_GT(CompareRowNumbers(w, shot, w.GetRectOnScreen().TopLeft()).size(), 10u);
    };
    check_visible_rows("first rows");
    // The hundreds, the thousands and the end of the list.
    for(int row : { 105, 1005, 1999 }) {
        w.array.ScrollInto(row);
        check_visible_rows(std::to_string(row + 1).c_str());
    }
}

TEST(LorvaneLineNumber, RowIndexPlusOneAsInt64)
{
    lorvane::LineNumber n;
    const struct {
        Value in;
        int64 out;
    } cases[] = { { 0, 1 }, { 41, 42 }, { int64(1) << 40, (int64(1) << 40) + 1 } };
    for(const auto& c : cases) {
        Value v = n.Format(c.in);
        EXPECT_EQ(v.GetTypeNumber(), INT64_V);
        EXPECT_EQ(v.ToInt64(), c.out);
    }
}

} // namespace
