// A long text in the edit field, scrolled into its middle or to its end with a selection, is
// painted as a short text that holds the same visible part: read back from a private X server.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/input_window.h"

#include "ctrl/x11/host/window_host.h"
#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"
#include "widgets/edit/edit_field.h"

#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

constexpr int LONG_LENGTH = 200000;

// Words of every length up to 10, so that runs and positions vary along the text.
WString Words(int from, int to)
{
    WString s;
    for(int i = from; i < to; i++)
        s += wchar16(i % 11 == 10 ? ' ' : 'a' + i % 26);
    return s;
}

class Fields : public Ctrl {
public:
    EditField long_field, short_field;

    Fields()
    {
        for(EditField* f : { &long_field, &short_field }) {
            AppendChild(*f);
            f->SetEditable();
        }
        long_field.SetRect(10, 10, 200, 24);
        short_field.SetRect(10, 50, 200, 24);
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), SysColorFace()); }
};

using EditPaintGuiTest = PrivateDisplayTest;

// The positions of the characters a paint of f coloured.
std::vector<int> ColouredWhenPainted(EditField& f, Ctrl& window)
{
    std::vector<int> tags;
    f.SetColorAdjuster(Lambda<Vector<CharColors>&>([&](Vector<CharColors>& colors) {
        for(const CharColors& c : colors)
            tags.push_back(c.tag);
    }));
    f.Refresh();
    EXPECT_TRUE(PumpUntil([&] {
        WindowMapEntry* e = GetWindowMapEntry(window);
        return !tags.empty() && e && e->exposed && e->invalid.IsEmpty();
    }));
    f.SetColorAdjuster(Callback1<Vector<CharColors>&>());
    return tags;
}

// The long field gets a long text with the anchor and then the cursor moved there from its
// start, which scrolls the cursor to the right edge. The short field gets only the characters
// that can be seen, so that it paints its whole text, with the same anchor and cursor: it
// shows the same pixels.
TEST_F(EditPaintGuiTest, ALongTextShowsWhatItsVisiblePartAloneShows)
{
    struct Case {
        const char* name;
        int anchor, cursor;
        bool password;
    } cases[] = {
        { "end, selection from far left", 1000, LONG_LENGTH, false },
        { "end, selection starts in view", LONG_LENGTH - 12, LONG_LENGTH, false },
        { "middle, selection from far left", 1000, 100007, false },
        { "middle, password", 100001, 100007, true },
    };
    Fields w;
    OpenInput window(w, Rect(Point(40, 40), Size(220, 90)));
    ASSERT_TRUE(window.IsOpen());
    WString text = Words(0, LONG_LENGTH);
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto put = [&](EditField& f, const WString& s, int offset) {
            f.SetPassword(c.password);
            // From an empty text, so that the scroll offset starts at 0.
            f.SetText(WString());
            f.SetText(s);
            f.MoveCursor(c.anchor - offset, false);
            f.MoveCursor(c.cursor - offset, true);
        };
        put(w.long_field, text, 0);
        std::vector<int> seen = ColouredWhenPainted(w.long_field, w);
        ASSERT_FALSE(seen.empty());
        // Not the character coloured left of the view: the short field starts where the view
        // does, so that it scrolls past nothing.
        int from = seen.front() + 1, to = seen.back() + 1;
        ASSERT_LT(to - from, 200);
        put(w.short_field, Words(from, to), from);
        ASSERT_EQ(ColouredWhenPainted(w.short_field, w).size(), size_t(to - from)) << "all of it";
        EXPECT_EQ(w.long_field.GetCaretRect(c.cursor), w.short_field.GetCaretRect(c.cursor - from));
        Pixels got = GrabPixels(GetHostWindow(w), w.long_field.GetRectInParent());
        Pixels want = GrabPixels(GetHostWindow(w), w.short_field.GetRectInParent());
        ASSERT_GT(want.Count(SysColorHighlight()), 0) << "the selection is in view";
        EXPECT_EQ(got.colors, want.colors);
    }
}

} // namespace
