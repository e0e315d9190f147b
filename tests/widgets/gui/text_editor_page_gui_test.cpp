// The text control of several lines that docs/widgets.md shows a program writing for itself,
// run on a real X server as the page says it behaves: it takes the first focus of its window,
// takes typed keys, shows its caret after the text, scrolls to keep the caret in sight and
// turns with the wheel, and a click puts the caret under the pointer.
#include "tests/support/page_example.h"

#include "draw/look/sys_colors.h"
#include "draw/text/text.h"
#include "widgets/widgets.h"

#include <algorithm>

// The example compiles as a program that includes these sees it: before the X test harness,
// whose Xlib names (its global Font) would make the example's names ambiguous, and in a
// namespace of its own, so that its using directive does not reach Xlib's declarations.
namespace EditorPage {

using namespace Qor;

// clang-format off
QOR_PAGE_EXAMPLE(editor_example,
struct TextEditor : Ctrl {
    Vector<WString> lines;    // the text, one entry a line
    int line = 0, column = 0; // where the caret stands
    ScrollBar scroll;         // counts lines
    Font font = GetStandardFont();

    TextEditor()
    {
        lines.Add();
        SetWantsFocus();
        SetUnicodeKeys();
        AddFrame(scroll); // on the right edge, beside the view
        scroll.ScrollAction() = MakeCallback(this, &TextEditor::Scrolled);
    }

    int LineHeight() const { return GetTextSize("X", font).cy; }
    void PlaceCaret()
    {
        int x = GetTextSize(lines[line].Begin(), font, column).cx;
        SetCaret(x, (line - scroll.GetPosition()) * LineHeight(), 1, LineHeight());
    }
    void Scrolled()
    {
        PlaceCaret();
        Refresh();
    }
    // After every change and caret move: the bar's range, the caret line in sight.
    void Changed()
    {
        scroll.Set(scroll.GetPosition(), GetViewSize().cy / LineHeight(), lines.GetCount());
        scroll.ScrollInto(line, 1);
        PlaceCaret();
        Refresh();
    }
    void Layout() override { Changed(); }

    void Paint(Draw& w) override
    {
        Size view = GetViewSize();
        w.DrawRect(Rect(view), SysColorPaper());
        for(int i = scroll.GetPosition(), y = 0; i < lines.GetCount() && y < view.cy; i++, y += LineHeight())
            w.DrawText(0, y, lines[i], font, SysColorText());
    }

    bool ProcessKey(dword key, int) override
    {
        WString& text = lines[line];
        if(IsCharKey(key)) {
            wchar16 c = wchar16(key);
            text.Insert(column++, 1, &c);
        }
        else if(key == K_ENTER) {
            WString rest = text.Mid(column);
            text.Truncate(column);
            lines.Insert(++line, std::move(rest));
            column = 0;
        }
        else if(key == K_BACKSPACE && column > 0)
            text.Remove(--column);
        else if(key == K_BACKSPACE && line > 0) {
            column = lines[line - 1].GetLength();
            lines[line - 1] += text;
            lines.Remove(line--);
        }
        else if(key == K_LEFT)
            column = std::max(column - 1, 0);
        else if(key == K_RIGHT)
            column = std::min(column + 1, text.GetLength());
        else if(key == K_UP || key == K_DOWN) {
            line = std::clamp(line + (key == K_UP ? -1 : 1), 0, lines.GetCount() - 1);
            column = std::min(column, lines[line].GetLength());
        }
        else if(key != K_BACKSPACE)
            return false; // Tab and the rest go on to the window
        Changed();
        return true;
    }

    void MoveCaretTo(Point p)
    {
        line = std::clamp(scroll.GetPosition() + p.y / LineHeight(), 0, lines.GetCount() - 1);
        const WString& text = lines[line];
        int x = 0;
        for(column = 0; column < text.GetLength(); column++) {
            int cx = font.GetCharWidth(text[column]);
            if(p.x < x + cx / 2)
                break;
            x += cx;
        }
        Changed();
    }
    void LeftButtonDown(Point p, dword) override
    {
        SetFocus();
        MoveCaretTo(p);
    }
    void PointerMoved(Point p, dword keyflags) override
    {
        if(keyflags & K_MOUSELEFT) // dragged: the caret follows
            MoveCaretTo(p);
    }
    void WheelRotated(Point, int zdelta, dword) override { scroll.Wheel(zdelta); }
};
)
// clang-format on

} // namespace EditorPage

#include "tests/support/x11/gui_test.h"
#include "tests/widgets/gui/prompt_script.h"

#include "foundation/charset.h"

#include <X11/keysym.h>

#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;
using EditorPage::editor_example;
using EditorPage::TextEditor;

// The window the test puts the control in: four lines and a half high.
struct EditorWindow : TopWindow {
    TextEditor editor;

    EditorWindow()
    {
        editor.StretchHorizontal(0, 0).StretchVertical(0, 0);
        AppendChild(editor);
        SetRect(0, 0, 240, 4 * editor.LineHeight() + editor.LineHeight() / 2);
    }
};

bool IsInk(Color c) { return c.GetR() + c.GetG() + c.GetB() < 3 * 128; }

// The rightmost column of r (window coordinates) holding ink; -1 when none does.
int InkRight(Window w, const Rect& r)
{
    Pixels p = GrabPixels(w, r);
    for(int x = p.cx - 1; x >= 0; x--)
        for(int y = 0; y < p.cy; y++)
            if(IsInk(p.At(x, y)))
                return x;
    return -1;
}

std::vector<std::string> Lines(const TextEditor& e)
{
    std::vector<std::string> out;
    for(const WString& l : e.lines)
        out.push_back(EncodeUtf8(l).Begin());
    return out;
}

using TextEditorPageGuiTest = PrivateDisplayTest;

TEST_F(TextEditorPageGuiTest, TakesKeysShowsItsCaretAndScrolls)
{
    ASSERT_TRUE(HasXTest());
    EXPECT_TRUE(PageShowsCode("widgets.md", editor_example));

    EditorWindow w;
    TextEditor& e = w.editor;
    const int h = e.LineHeight();
    const int m = e.font.GetCharWidth('m');
    auto Width = [&](int count) { return GetTextSize(std::string(size_t(count), 'm').c_str(), e.font).cx; };
    // Whether the view's row of lines from its top shows the line of count m's, by where its
    // ink ends (the caret after it, when drawn, stands at its width).
    auto ShowsLineOf = [&](int row, int count) {
        int right = InkRight(GetHostWindow(w), Rect(0, row * h, e.GetViewSize().cx, (row + 1) * h));
        return right <= Width(count) && right > Width(count - 1);
    };
    // The caret's column at the rectangle it was given, drawn as the caret blinks on.
    auto CaretShown = [&] {
        Rect c = e.GetCaretRect();
        Pixels p = GrabPixels(GetHostWindow(w), Rect(c.left, c.top + 2, c.left + 3, c.bottom - 2));
        for(int y = 0; y < p.cy; y++)
            if(!IsInk(p.At(0, y)) || IsInk(p.At(2, y)))
                return false;
        return true;
    };

    bool first_focus = false, caret_after_text = false, caret_shown = false, last_line_at_bottom = false;
    bool top_line_after_keys = false, top_line_after_wheel_up = false, top_line_after_wheel_down = false;
    int position_after_keys = -1, position_after_wheel_up = -1, position_after_wheel_down = -1;
    std::vector<std::string> typed, after_click_typing, after_split;
    int click_line = -1, click_column = -1;
    LoopTimeLimit limit(30000);
    DialogScript<EditorWindow> user([&](EditorWindow& open) {
        MovePointer(GetHostWindow(open), Point(120, h)); // the focus follows the pointer
        first_focus = PumpUntil([&] { return e.HasFocus(); });
        ASSERT_TRUE(first_focus);

        // Eight lines, the n-th of n m's: the view holds four, so the last four are in sight.
        for(int n = 1; n <= 8; n++) {
            if(n > 1)
                TypeKey(XK_Return);
            TypeText(std::string(size_t(n), 'm').c_str());
        }
        ASSERT_TRUE(PumpUntil([&] { return e.line == 7 && e.column == 8; }));
        typed = Lines(e);
        position_after_keys = e.scroll.GetPosition();
        caret_after_text = e.GetCaretRect() == Rect(Width(8), 3 * h, Width(8) + 1, 4 * h);
        caret_shown = PumpUntil(CaretShown);
        last_line_at_bottom = PumpUntil([&] { return ShowsLineOf(3, 8); });
        top_line_after_keys = ShowsLineOf(0, 5);

        // A wheel's notch up scrolls three lines back, one down three on.
        Click(GetHostWindow(open), Point(120, h), 4);
        PumpUntil([&] { return e.scroll.GetPosition() != position_after_keys; });
        position_after_wheel_up = e.scroll.GetPosition();
        top_line_after_wheel_up = PumpUntil([&] { return ShowsLineOf(0, 2); });
        Click(GetHostWindow(open), Point(120, h), 5);
        PumpUntil([&] { return e.scroll.GetPosition() != position_after_wheel_up; });
        position_after_wheel_down = e.scroll.GetPosition();
        top_line_after_wheel_down = PumpUntil([&] { return ShowsLineOf(0, 5); });

        // A click in the second row puts the caret there, between the second m and the third;
        // what is typed then goes there, and Backspace at a line's start joins it to the one
        // before.
        Click(GetHostWindow(open), Point(2 * m + 1, h + h / 2));
        PumpUntil([&] { return e.line != 7; });
        click_line = e.line;
        click_column = e.column;
        TypeText("ab");
        TypeKey(XK_Left);
        TypeKey(XK_Left);
        TypeKey(XK_Left);
        TypeKey(XK_Left);
        TypeKey(XK_Left);
        TypeKey(XK_BackSpace);
        PumpUntil([&] { return e.lines.GetCount() == 7; });
        after_click_typing = Lines(e);
        // Enter in the middle of a line splits it at the caret.
        TypeKey(XK_Return);
        PumpUntil([&] { return e.lines.GetCount() == 8; });
        after_split = Lines(e);
        open.Break(IDOK);
    });
    int code = w.RunLoop();
    w.Close();
    EXPECT_TRUE(user.Ran()) << "the window never opened";
    EXPECT_FALSE(limit.Fired()) << "the window's run did not end";
    EXPECT_EQ(code, IDOK);

    EXPECT_TRUE(first_focus) << "the control did not take its window's first focus";
    EXPECT_EQ(typed, (std::vector<std::string>{ "m", "mm", "mmm", "mmmm", "mmmmm", "mmmmmm", "mmmmmmm", "mmmmmmmm" }));
    EXPECT_EQ(position_after_keys, 4) << "the caret's line is not the last one in sight";
    EXPECT_TRUE(caret_after_text) << "caret at " << e.GetCaretRect().left << "," << e.GetCaretRect().top;
    EXPECT_TRUE(caret_shown) << "no caret on the screen after the text";
    EXPECT_TRUE(last_line_at_bottom);
    EXPECT_TRUE(top_line_after_keys) << "the view does not start at the scroll position";
    EXPECT_EQ(position_after_wheel_up, 1);
    EXPECT_TRUE(top_line_after_wheel_up);
    EXPECT_EQ(position_after_wheel_down, 4);
    EXPECT_TRUE(top_line_after_wheel_down);
    EXPECT_EQ(click_line, 5);
    EXPECT_EQ(click_column, 2);
    EXPECT_EQ(after_click_typing,
              (std::vector<std::string>{ "m", "mm", "mmm", "mmmm", "mmmmmmmabmmmm", "mmmmmmm", "mmmmmmmm" }));
    EXPECT_EQ(after_split,
              (std::vector<std::string>{ "m", "mm", "mmm", "mmmm", "mmmmm", "mmabmmmm", "mmmmmmm", "mmmmmmmm" }));
}

} // namespace
