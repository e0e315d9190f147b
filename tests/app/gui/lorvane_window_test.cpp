// Lorvane's window on the X server: how it first shows, its layout when resized, its columns,
// the row numbers after sorting and the row numbers as the list shows them.
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/xtest_input.h"

#include "app/lorvane.h"
#include "app/word_match.h"
#include "ctrl/settings/layout_zoom.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/x11/image/image_draw.h"
#include "draw/font/font.h"
#include "draw/look/sys_colors.h"
#include "draw/text/text.h"

#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

using LorvaneWindowTest = PrivateDisplayTest;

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

    // The child order, which Tab follows, and the names the layout gives.
    std::string order;
    for(Ctrl* c = w.GetFirstChild(); c; c = c->GetNext())
        order += std::string(c->GetInfoPart(4).Begin()) + " ";
    EXPECT_EQ(order, "array criteria criterialabel provincelabel searchbutton match ");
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
        EXPECT_EQ(w.array.GetRectInParent(), Rect(5, 85, view.cx - 5, view.cy - 30));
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
    const int widths[] = { 45, 300, 600 };
    for(int i = 0; i < 3; i++) {
        EXPECT_EQ(h.Tab(i).GetText(), String(titles[i])) << i;
        EXPECT_EQ(h.GetTabWidth(i), widths[i]) << i;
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

// The box of the pixels of p within r that are not paper; empty when none.
Rect InkBox(const Pixels& p, const Rect& r, Color paper)
{
    Rect box(0, 0, 0, 0);
    for(int y = r.top; y < r.bottom; y++)
        for(int x = r.left; x < r.right; x++)
            if(p.At(x, y) != paper)
                box = box.IsEmpty() ? Rect(x, y, x + 1, y + 1) : box | Rect(x, y, x + 1, y + 1);
    return box;
}

// The pixels of r within p, row by row.
std::vector<Color> Cut(const Pixels& p, const Rect& r)
{
    std::vector<Color> out;
    for(int y = r.top; y < r.bottom; y++)
        for(int x = r.left; x < r.right; x++)
            out.push_back(p.At(x, y));
    return out;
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

    Qor::Font font = GetStandardFontReference();
    auto check_visible_rows = [&](const char* where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(PumpUntil([&] {
            WindowMapEntry* e = GetWindowMapEntry(w);
            return e && e->exposed && e->invalid.IsEmpty();
        }));
        Pixels shot = GrabPixels(open.GetWindow(), Rect(w.GetSize()));
        Rect view = in_window(w.array.GetViewRectOnScreen());
        int checked = 0;
        for(int row = 0; row < w.array.GetCount(); row++) {
            Rect cell = w.array.GetCellContentRect(row, 0) + Size(view.left, view.top);
            if(cell.top < view.top || cell.bottom > view.bottom || row == w.array.GetCursor())
                continue;
            String number(std::to_string(row + 1).c_str());
            Color paper = shot.At(cell.left - 1, cell.top);
            Rect ink = InkBox(shot, cell, paper);
            // The number drawn alone in the same font and colours.
            Size tsz = GetTextSize(number, font);
            ImageDraw alone(tsz.cx + 8, tsz.cy);
            alone.DrawRect(0, 0, tsz.cx + 8, tsz.cy, paper);
            alone.DrawText(4, 0, number, font, SysColorText());
            Image img = alone.GetImage();
            Pixels want;
            want.cx = img.GetWidth();
            want.cy = img.GetHeight();
            for(int y = 0; y < want.cy; y++)
                for(int x = 0; x < want.cx; x++)
                    want.colors.push_back(Color(img[y][x].r, img[y][x].g, img[y][x].b));
            Rect want_ink = InkBox(want, Rect(0, 0, want.cx, want.cy), paper);
            ASSERT_EQ(ink.Width(), want_ink.Width()) << "row " << number.Begin();
            ASSERT_EQ(ink.Height(), want_ink.Height()) << "row " << number.Begin();
            EXPECT_TRUE(Cut(shot, ink) == Cut(want, want_ink)) << "row " << number.Begin();
            checked++;
        }
        EXPECT_GT(checked, 10);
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
