// RichTextView on a private X server, driven through XTest: the text zoomed to the width,
// scrolling that matches a full repaint, selecting with the mouse, copying (read back by
// xclip), links and the context menu, a program's timers on the view; RichTextCtrl without
// bar and edge.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/input_window.h"
#include "tests/widgets/gui/menu_script.h"
#include "tests/x11/clip/peer_process.h"

#include "ctrl/clip/clipboard.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/x11/host/window_host.h"
#include "draw/look/sys_colors.h"
#include "foundation/charset.h"
#include "widgets/menu/menu_bar.h"
#include "widgets/menu/menu_item.h"
#include "richtext/model/object_type.h"
#include "widgets/frame/view_edge.h"
#include "widgets/richview/rich_text_view.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// Leaves no clipboard data of this program to the next test.
class RichTextViewGuiTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        // Done before the base class tears down, while the display is still set up for the test.
        ClearClipboard();
        PrivateDisplayTest::TearDown();
    }
};

// The doubled width of 800 in the resizing tests is relative to the 400 here.
const Rect WINDOW(Point(40, 40), Size(400, 200));

// The view point in the middle of the line of a text position, a pixel right of its caret
// (the text position whose character holds a point is the one found there).
Point ViewPoint(RichTextView& v, int pos)
{
    // The layout height is the largest int, so no page break falls into the text and the y values
    // keep growing down to its end. The caret is in text units, not pixels.
    CaretInfo c = v.GetText().GetCaret(pos, Rect(0, 0, v.GetPageCx(), 2147483647));
    ZoomRatio z = v.GetZoomInUse();
    // The scroll position is in text units as well and is scaled like the caret. At a zoom of 1/3
    // a position of 300 moves the text up by 100 pixels.
    int offset = ScaleInt(v.GetScrollPosition(), z.m, z.d);
    // The margin is in pixels and is added unscaled. At a zoom of 1/3 a caret at 150 lies 50
    // pixels from the margin, and the point returned at 51.
    return Point(v.GetMargin().left + ScaleInt(c.left, z.m, z.d) + 1,
                 v.GetMargin().top + ScaleInt((c.top + c.bottom) / 2, z.m, z.d) - offset);
}

// The same in the window.
Point PositionPoint(RichTextView& v, int pos)
{
    Point p = ViewPoint(v, pos);
    // The frames take room at the window's border, so the view starts inside it. Mouse input needs
    // window coordinates, while the view's own queries take view coordinates.
    Point view = v.GetViewRect().TopLeft();
    return Point(p.x + view.x, p.y + view.y);
}

// The clipboard as another program reads it.
std::string XclipOutput()
{
    PeerProcess xclip;
    // The texts in angle brackets cannot equal an expected clipboard text, so a failed run shows
    // up in the comparison together with its cause.
    if(!xclip.Start({ "/usr/bin/xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING" }))
        return "<xclip did not start>";
    // Events have to be handled while xclip runs: this process owns the clipboard and must answer
    // xclip's request, or both would wait for each other.
    if(!xclip.PumpUntilExit())
        return "<xclip did not end>";
    return xclip.Output();
}

// Types a copy key and waits until this process offers the clipboard.
bool CopyByKey(KeySym key, KeySym modifier)
{
    // Without this, ownership left from an earlier copy would satisfy the wait below at once, even
    // if the key did nothing.
    ClearClipboard();
    TypeKey(key, { modifier });
    return PumpUntil([] { return HoldsOwnSelection(TRANSFER_CLIPBOARD); });
}

// Columns of the view holding pixels darker than mid grey: the width of the ink.
int InkWidth(Window w, const Rect& r)
{
    Pixels p = GrabPixels(w, r);
    // The start values lie outside the picture on opposite sides, so an area without ink ends with
    // right < left and gives 0. Ink from column 12 to column 51 gives 51 - 12 + 1 = 40.
    int left = p.cx, right = -1;
    for(int y = 0; y < p.cy; y++)
        for(int x = 0; x < p.cx; x++)
            if(GrayLevel(p.At(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

std::string Lines(int n)
{
    std::string qtf;
    for(int i = 0; i < n; i++)
        qtf += (i ? "&Line " : "Line ") + std::to_string(i);
    return qtf;
}

TEST_F(RichTextViewGuiTest, TextIsZoomedToTheWidthAndPaintedQuicklyWhileResizing)
{
    RichTextView v;
    v.SetPageWidth(1500).SetQtf("Zoomed text");
    OpenInput window(v, WINDOW);
    ASSERT_TRUE(window.IsOpen());
    // While the size is changing the view paints a quick, rougher picture; its ink must not be the
    // one measured.
    ASSERT_TRUE(PumpUntil([&] { return !v.IsSizing(); }, 2000));
    PumpFor(50);
    int narrow = InkWidth(window.GetWindow(), v.GetViewRect());
    ZoomRatio before = v.GetZoomInUse();
    // The page is 1500 text units wide, so the zoom is the view's pixels over 1500: a view 380
    // pixels wide shows the text at 380/1500.
    EXPECT_EQ(before, ZoomRatio(v.GetViewSize().cx, 1500));
    // Makes sure real ink was found: narrow is a divisor below, and a few stray columns would make
    // the ratio meaningless.
    ASSERT_GT(narrow, 40);

    v.SetRect(Rect(WINDOW.TopLeft(), Size(800, 200)));
    // The new size comes back from the X server, so it has to be waited for; the next check must
    // follow at once, before the quick painting ends by itself.
    ASSERT_TRUE(PumpUntil([&] { return v.GetSize().cx == 800; }));
    EXPECT_TRUE(v.IsSizing()) << "a size change paints the quick way first";
    ASSERT_TRUE(PumpUntil([&] { return !v.IsSizing(); }, 2000));
    PumpFor(50);
    EXPECT_EQ(v.GetZoomInUse(), ZoomRatio(v.GetViewSize().cx, 1500));
    // Both zooms have the divisor 1500, so the expected growth is the quotient of their m values:
    // views of 380 and 780 pixels give about 2.05.
    int wide = InkWidth(window.GetWindow(), v.GetViewRect());
    // Twice the view width, twice the text; glyph hinting keeps it from being exact.
    EXPECT_NEAR(double(wide) / narrow, double(v.GetZoomInUse().m) / before.m, 0.15);

    // A fixed zoom replaces the one taken from the page width. At 1/10 each pixel stands for ten
    // text units, so a view of 780 pixels has a page of 7800.
    v.SetZoom(ZoomRatio(1, 10));
    PumpFor(50);
    EXPECT_EQ(v.GetPageCx(), v.GetViewSize().cx * 10) << "a fixed zoom lays the text out at the view's width";
}

// A program's timers on a view, whatever their numbers, run though the view is resized before
// they are due: the view's own timer, the one that ends its quick painting, takes none of them.
TEST_F(RichTextViewGuiTest, AProgramsTimersOnTheViewOutliveItsResizing)
{
    RichTextView v;
    v.SetQtf("Text");
    OpenInput window(v, WINDOW);
    ASSERT_TRUE(window.IsOpen());
    ASSERT_TRUE(PumpUntil([&] { return !v.IsSizing(); }, 2000));
    std::vector<int> fired;
    // The callback holds n by value, because it runs long after this loop has ended. The delay of
    // 1000 ms leaves time for the resize and its own timer to come and go while these are still
    // pending.
    for(int n : { 0, 1, 2 })
        v.ScheduleTimer(1000, Lambda([&fired, n] { fired.push_back(n); }), n);
    v.SetRect(Rect(WINDOW.TopLeft(), Size(800, 200)));
    ASSERT_TRUE(PumpUntil([&] { return v.GetSize().cx == 800; }));
    EXPECT_TRUE(PumpUntil([&] { return fired.size() == 3; }, 20000));
    // The order shows that the timers kept their numbers apart and ran as they were scheduled.
    EXPECT_EQ(fired, (std::vector<int>{ 0, 1, 2 }));
}

TEST_F(RichTextViewGuiTest, WheelAndKeysScrollAndTheMovedPixelsMatchAFullRepaint)
{
    RichTextView v;
    v.SetPageWidth(1200).SetQtf(Lines(40).c_str());
    OpenInput window(v, WINDOW);
    ASSERT_TRUE(window.IsOpen());
    // Gives the view time to finish its first layout and painting before it is measured and
    // clicked.
    PumpFor(350);
    ScrollBar& sb = v.GetScrollBar();
    ASSERT_TRUE(sb.IsVisible());
    // Precondition for the rest: a text that fits its page has nowhere to scroll to.
    ASSERT_GT(sb.GetTotal(), sb.GetPage());
    EXPECT_EQ(sb.GetLine(), 100);

    Point middle = v.GetViewRect().CenterPoint();
    // X reports the wheel as buttons: 5 is one notch down, 4 one notch up. A notch moves three
    // lines of 100 text units, hence the 300 awaited next.
    Click(window.GetWindow(), middle, 5);
    ASSERT_TRUE(PumpUntil([&] { return v.GetScrollPosition() == 300; })) << v.GetScrollPosition();
    PumpFor(100);
    Rect view = v.GetViewRect();
    // Narrows the grabbed area to the width of the text, so that the scroll bar takes no part in
    // the comparison.
    view.right = view.left + v.GetViewSize().cx;
    Pixels scrolled = GrabPixels(window.GetWindow(), view);
    // Forces a full repaint at the same position. The grab before it holds what scrolling left on
    // the screen, so a wrongly moved or missing strip shows as a difference.
    v.Refresh();
    PumpFor(100);
    Pixels repainted = GrabPixels(window.GetWindow(), view);
    EXPECT_EQ(scrolled.colors, repainted.colors) << "scrolling moved the pixels a repaint gives";

    Click(window.GetWindow(), middle, 4);
    ASSERT_TRUE(PumpUntil([&] { return v.GetScrollPosition() == 0; }));

    // The cases run in order, each from where the one before it stopped. With a total of 4000 and
    // a page of 600 the positions are 500, 600, 3400, 3300 and 0.
    struct Case {
        KeySym key;
        // A function, so that the bar's total and page are read when the key is checked, not when
        // the table is built.
        std::function<int()> expected;
    } cases[] = {
        { XK_Next, [&] { return sb.GetPage() - 100; } }, // a page keeps one line in view
        { XK_Down, [&] { return sb.GetPage(); } },
        { XK_End, [&] { return sb.GetTotal() - sb.GetPage(); } },
        { XK_Up, [&] { return sb.GetTotal() - sb.GetPage() - 100; } },
        { XK_Home, [] { return 0; } },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(XKeysymToString(c.key));
        TypeKey(c.key);
        EXPECT_TRUE(PumpUntil([&] { return v.GetScrollPosition() == c.expected(); })) << v.GetScrollPosition();
    }
}

TEST_F(RichTextViewGuiTest, DragSelectsShiftClickExtendsAndCtrlCCopiesTheSelection)
{
    RichTextView v;
    v.SetPageWidth(1200).SetQtf("alpha beta gamma");
    OpenInput window(v, WINDOW);
    ASSERT_TRUE(window.IsOpen());
    PumpFor(350);
    Window w = window.GetWindow();
    // A band a few pixels high through the middle of the line, as wide as the view. The
    // selection's dark background fills much of it, while unselected glyphs leave it mostly light.
    Rect line(v.GetViewRect().left, PositionPoint(v, 0).y - 3, v.GetViewRect().right, PositionPoint(v, 0).y + 3);
    int dark_before = GrabPixels(w, line).Count(Color(0, 0, 0));

    // Position 10 is the caret after "beta", so the range 0 to 10 covers the ten characters of
    // "alpha beta".
    Drag(w, PositionPoint(v, 0), PositionPoint(v, 10));
    ASSERT_TRUE(PumpUntil([&] { return v.GetSelectionHigh() == 10; })) << v.GetSelectionHigh();
    PumpFor(100);
    EXPECT_EQ(v.GetSelectionLow(), 0);
    // The drag has to bring the focus, or the copy key below would not reach the view.
    EXPECT_TRUE(v.HasFocus());
    EXPECT_GT(GrabPixels(w, line).Count(Color(0, 0, 0)), dark_before + 100) << "the selection is painted inverted";

    ASSERT_TRUE(CopyByKey(XK_c, XK_Control_L));
    EXPECT_EQ(XclipOutput(), "alpha beta");

    // Position 16 is the end of the text, which has 16 characters. Low and high both at 16 mean an
    // empty selection there.
    Click(w, PositionPoint(v, 16));
    ASSERT_TRUE(PumpUntil([&] { return v.GetSelectionHigh() == 16; }));
    EXPECT_EQ(v.GetSelectionLow(), 16) << "a plain click starts a new selection";
    // This plain click sets the anchor at the start of "beta", from which the Shift+click extends.
    Click(w, PositionPoint(v, 6));
    ASSERT_TRUE(PumpUntil([&] { return v.GetCursor() == 6; }));
    MovePointer(w, PositionPoint(v, 0));
    // Shift is held by raw XTest events around the click. It has to be released before the copy
    // key is typed, or it would change that key's meaning.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Shift_L), true, 0);
    Click(w, PositionPoint(v, 16));
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Shift_L), false, 0);
    // Pushes the queued events to the server and waits until it has taken them in.
    XSync(display, false);
    ASSERT_TRUE(PumpUntil([&] { return v.GetSelectionHigh() == 16; }));
    EXPECT_EQ(v.GetSelectionLow(), 6) << "Shift+click extends from the anchor";
    // Shift+Insert is expected to copy here, just as Ctrl+C does.
    ASSERT_TRUE(CopyByKey(XK_Insert, XK_Shift_L));
    EXPECT_EQ(XclipOutput(), "beta gamma");
}

TEST_F(RichTextViewGuiTest, CopiedParagraphsEndWithCrLf)
{
    RichTextView v;
    v.SetPageWidth(1200).SetQtf("one&two&three");
    OpenInput window(v, WINDOW);
    ASSERT_TRUE(window.IsOpen());
    ASSERT_TRUE(CopyByKey(XK_c, XK_Control_L));
    EXPECT_EQ(XclipOutput(), "one\r\ntwo\r\nthree") << "without a selection the whole text";

    // A paragraph's end takes one position in the text but two characters in the copy. In "one",
    // break, "two" the break is position 3, so 1 to 6 covers "ne", the break and "tw".
    v.SetSelection(1, 6);
    ASSERT_TRUE(CopyByKey(XK_c, XK_Control_L));
    EXPECT_EQ(XclipOutput(), "ne\r\ntw");
}

TEST_F(RichTextViewGuiTest, DoubleClickSelectsTheWordAndTheSpacesAfterIt)
{
    // In the text used, "alpha" holds positions 0 to 4, the two spaces 5 and 6, and "beta" 7 to
    // 10.
    struct Case {
        int at;
        int low, high;
    } cases[] = {
        { 2, 0, 7 },  // the first word and both spaces
        { 9, 7, 11 }, // the last word whole, up to the text's end
        { 6, 0, 0 },  // a space: nothing
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // A new view for each case, so that no selection or earlier click carries over.
        RichTextView v;
        v.SetPageWidth(1200).SetQtf("alpha  beta");
        OpenInput window(v, WINDOW);
        ASSERT_TRUE(window.IsOpen());
        // Moves two pixels further into the character, away from the boundary where the position
        // before it could be found instead.
        Point p = PositionPoint(v, c.at) + Size(2, 0);
        // The two clicks follow each other without handling events in between, so that they fall
        // within the double-click time.
        Click(window.GetWindow(), p);
        Click(window.GetWindow(), p);
        // A fixed wait, because the click on a space changes nothing that could be waited for.
        PumpFor(300);
        EXPECT_EQ(v.GetSelectionLow(), c.low);
        EXPECT_EQ(v.GetSelectionHigh(), c.high);
    }
}

TEST_F(RichTextViewGuiTest, ClickOnALinkRunsTheCallbackAndKeepsTheSelection)
{
    RichTextView v;
    v.SetPageWidth(1200).SetQtf("plain [^http://example.com/x^ linked] end");
    std::vector<std::string> links;
    v.WhenLink = Lambda<const String&>([&](const String& s) { links.push_back(s.Begin()); });
    OpenInput window(v, WINDOW);
    ASSERT_TRUE(window.IsOpen());
    PumpFor(350);
    // An existing selection makes the link click's effect visible: a plain click elsewhere would
    // replace it with an empty one.
    v.SetSelection(0, 3);
    // The view's queries take view points. Position 8 lies inside "linked", which starts at 6
    // after "plain" and a space; position 2 lies in "plain".
    Point on_link = ViewPoint(v, 8);
    Point on_plain = ViewPoint(v, 2);
    EXPECT_EQ(v.GetLink(v.GetPositionAt(on_link), on_link), "http://example.com/x");
    // An empty string is the answer for text without a link.
    EXPECT_EQ(v.GetLink(v.GetPositionAt(on_plain), on_plain), "");

    // The same spot as on_link, but in window coordinates, which the simulated mouse needs.
    Click(window.GetWindow(), PositionPoint(v, 8));
    ASSERT_TRUE(PumpUntil([&] { return !links.empty(); }));
    EXPECT_EQ(links, std::vector<std::string>{ "http://example.com/x" });
    EXPECT_EQ(v.GetSelectionLow(), 0);
    EXPECT_EQ(v.GetSelectionHigh(), 3);

    EXPECT_EQ(v.CursorFor(on_link, 0).GetSerialId(), GetHandCursor().GetSerialId());
    EXPECT_EQ(v.CursorFor(on_plain, 0).GetSerialId(), GetArrowCursor().GetSerialId());
    // The cursor depends on the callback as well as on the link, so clearing it must bring the
    // arrow back over the same point.
    v.WhenLink.Clear();
    EXPECT_EQ(v.CursorFor(on_link, 0).GetSerialId(), GetArrowCursor().GetSerialId()) << "no hand without a callback";
}

// The pop-up menu open now, if any.
MenuBar* OpenMenu()
{
    // The menu is a top-level window of its own and not a child of the view, so it is searched for
    // among those.
    for(Ctrl* c : GetTopCtrls())
        if(MenuBar* m = dynamic_cast<MenuBar*>(c); m && m->IsOpen())
            return m;
    return nullptr;
}

TEST_F(RichTextViewGuiTest, ContextMenuOffersCopy)
{
    RichTextView v;
    v.SetPageWidth(1200).SetQtf("alpha beta gamma");
    OpenInput window(v, WINDOW);
    ASSERT_TRUE(window.IsOpen());
    PumpFor(350);
    // Selects "beta". The right click below lands on position 2, outside the selection, which has
    // to survive it for the copy to give this word.
    v.SetSelection(6, 10);
    // Ownership of the clipboard seen later can then come only from the menu's Copy.
    ClearClipboard();
    MenuBar* menu = nullptr;
    std::string item_text;
    int item_count = 0;
    MenuScript script;
    // When a step is not reached in time, a menu still open is closed, so that it does not stay
    // behind and hold up the test.
    script.on_timeout = [&] {
        if(MenuBar* m = OpenMenu())
            m->CloseMenu();
    };
    script
        .Then([&] {
            // Waits until the menu is open and keeps it for the steps that follow.
            menu = OpenMenu();
            return menu != nullptr;
        })
        .Do([&] {
            // Count and text are copied while the menu is open; the checks run after it has
            // closed.
            item_count = menu->GetItemCount();
            item_text = menu->GetItem(0).GetText().Begin();
        })
        .Wait(100)
        .Do([&] { Click(DefaultRootWindow(display), menu->GetItem(0).GetRectOnScreen().CenterPoint()); })
        // The menu is gone once closed: it is looked for again, never read.
        .Then([&] { return OpenMenu() == nullptr; });
    // Started before the click, so the steps are already waiting when the menu opens.
    script.Start(10000);
    Click(window.GetWindow(), PositionPoint(v, 2), 3);
    // Waits longer than the script's own limit of 10000 ms, so that a stuck script reports its
    // timeout and the step it reached.
    ASSERT_TRUE(PumpUntil([&] { return script.Finished() || script.TimedOut(); }, 12000));
    ASSERT_FALSE(script.TimedOut()) << "stopped at step " << script.StepReached();
    EXPECT_EQ(item_count, 1);
    EXPECT_EQ(item_text, "Copy");
    ASSERT_TRUE(PumpUntil([] { return HoldsOwnSelection(TRANSFER_CLIPBOARD); }));
    EXPECT_EQ(XclipOutput(), "beta");
}

TEST_F(RichTextViewGuiTest, RichTextCtrlWithShortTextShowsNoBarAndNoEdge)
{
    RichTextCtrl c;
    c.SetValue("Short text");
    OpenInput window(c, Rect(Point(40, 40), Size(300, 100)));
    ASSERT_TRUE(window.IsOpen());
    PumpFor(100);
    EXPECT_FALSE(c.GetScrollBar().IsVisible());
    // The view fills the whole control, so neither a frame nor a hidden bar takes room from it.
    EXPECT_EQ(c.GetViewRect(), Rect(c.GetSize()));
    EXPECT_TRUE(c.IsTransparent());
    // The text is shown at its own size and is not fitted to the width.
    EXPECT_EQ(c.GetZoomInUse(), ZoomRatio(1, 1));
}

TEST_F(RichTextViewGuiTest, ValueIsTheQtfTextAndANewTextStartsAtTheTop)
{
    RichTextView v;
    EXPECT_TRUE(v.GetValue().IsNull()) << "an empty text has no value";
    v.SetValue(Value(String("[* bold] words")));
    String qtf = v.GetValue().GetString();
    // The value is checked by loading it into a second view and looking at the result, as the same
    // text can be written in Qtf in more than one way.
    RichTextView copy;
    copy.SetValue(Value(qtf));
    EXPECT_EQ(EncodeUtf8(copy.GetText().GetPlainText()), "bold words");
    // Position 1 lies in "bold" and position 6 in "words", so the pair shows that the format also
    // ends where it should.
    EXPECT_TRUE(copy.GetText().DescribePosition(1).char_format.font.IsBold());
    EXPECT_FALSE(copy.GetText().DescribePosition(6).char_format.font.IsBold());

    v.SetQtf("words", ZoomRatio(3, 2));
    // The line of 100 text units is scaled by the zoom: 100 * 3 / 2 = 150.
    EXPECT_EQ(v.GetScrollBar().GetLine(), 150) << "the scroll line follows the zoom";
    v.SetSelection(1, 3);
    v.SetScrollPosition(10);
    // Hands over a copy, so the text in copy stays intact. Selection and scroll position were set
    // just before, so that their reset to 0 can be seen.
    v.Pick(RichText(copy.GetText()));
    EXPECT_EQ(v.GetSelectionLow(), 0);
    EXPECT_EQ(v.GetSelectionHigh(), 0);
    EXPECT_EQ(v.GetScrollPosition(), 0);
    EXPECT_TRUE(v.IsModifiedFlag());
}

TEST_F(RichTextViewGuiTest, ViewHasTheEdgeWithTheBarInside)
{
    RichTextView v;
    v.SetQtf(Lines(60).c_str());
    // Fatal, since the two frames are read by index next. Frame 0 is the outer one, which puts the
    // edge around the bar.
    ASSERT_EQ(v.GetFrameCount(), 2);
    EXPECT_EQ(&v.GetFrame(0), &GetViewEdgeFrame());
    // The frame list holds the bar through its CtrlFrame base, whose address can differ from the
    // bar's own, so the bar is converted to that type before the comparison.
    EXPECT_EQ(&v.GetFrame(1), static_cast<CtrlFrame*>(&v.GetScrollBar()));
    EXPECT_FALSE(v.WantsFocus()) << "a click focuses it explicitly";
}

TEST_F(RichTextViewGuiTest, SelectionBelowATopMarginRepaintsWhereTheTextIs)
{
    RichTextView v;
    // The top margin of 60 pixels moves the lines down. A repaint band worked out without it would
    // lie 60 pixels too high.
    v.SetPageWidth(1200).SetMargin(Rect(10, 60, 10, 0)).SetQtf("alpha beta&gamma delta");
    OpenInput window(v, WINDOW);
    ASSERT_TRUE(window.IsOpen());
    PumpFor(350);
    Rect view = v.GetViewRect();
    view.right = view.left + v.GetViewSize().cx;
    Pixels plain = GrabPixels(window.GetWindow(), view);
    // The range crosses the paragraph break at position 10, so parts of both lines have to be
    // repainted.
    v.SetSelection(2, 14);
    PumpFor(100);
    Pixels selected = GrabPixels(window.GetWindow(), view);
    // Without this the comparison below would also succeed if the selection had not been painted
    // at all.
    EXPECT_NE(selected.colors, plain.colors);
    // The full repaint gives the picture that the partial one, made for the selection, has to
    // match.
    v.Refresh();
    PumpFor(100);
    EXPECT_EQ(GrabPixels(window.GetWindow(), view).colors, selected.colors)
        << "the selection was repainted in the band where its lines are";
}

TEST_F(RichTextViewGuiTest, ZoomWithNothingToScaleShowsNothingAndAnswersWithoutFailing)
{
    struct Case {
        const char* what;
        ZoomRatio zoom;
        // Margins of 300 on both sides need 600 pixels of a window 400 wide, which leaves no width
        // for the text.
        Rect margin;
    } cases[] = {
        { "fixed zoom of 0", ZoomRatio(0, 1), Rect() },
        { "margins wider than the view", ZoomRatio(0, 0), Rect(300, 0, 300, 0) },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RichTextView v;
        v.SetZoom(c.zoom).SetMargin(c.margin).SetQtf("alpha beta");
        OpenInput window(v, WINDOW);
        ASSERT_TRUE(window.IsOpen());
        // A double click and a page key make the view turn pixels into text positions. That
        // divides by the zoom's m, which is 0 here, so the view has to answer without doing the
        // division.
        Click(window.GetWindow(), Point(100, 50));
        Click(window.GetWindow(), Point(100, 50));
        TypeKey(XK_Next);
        PumpFor(300);
        EXPECT_EQ(v.GetZoomInUse().m, 0);
        // Where there is nothing to scale, a point gives position 0.
        EXPECT_EQ(v.GetPositionAt(Point(100, 50)), 0);
        EXPECT_EQ(v.GetScrollPosition(), 0);
    }
}

// An image map: the link of a point is the point itself, in the object's units.
class PointMapType : public RichObjectType {
public:
    // The same name is used to register the type and in the Qtf text; the three have to agree for
    // the object to find its type.
    String GetTypeName(const Value&) const override { return "RichViewPointMap"; }
    String TextAtPoint(const Value&, Point p, Size sz, void*) const override
    {
        // Puts the point and the width it was given into the link, so the test can read back the
        // units used: a click at 150, 120 in an object 600 wide gives "150,120 of 600".
        return String((std::to_string(p.x) + "," + std::to_string(p.y) + " of " + std::to_string(sz.cx)).c_str());
    }
};

TEST_F(RichTextViewGuiTest, AnObjectIsAskedForItsLinkInTextUnits)
{
    // Registration keeps the address beyond this call, so the type has to outlive the test. The
    // flag keeps a repeated run in the same process from registering it twice.
    static PointMapType type;
    static bool registered = false;
    if(!registered)
        RegisterObjectType("RichViewPointMap", &type);
    registered = true;
    RichTextView v;
    v.SetPageWidth(1200).SetQtf("@@RichViewPointMap:600*300`map`");
    std::vector<std::string> links;
    v.WhenLink = Lambda<const String&>([&](const String& s) { links.push_back(s.Begin()); });
    OpenInput window(v, WINDOW);
    ASSERT_TRUE(window.IsOpen());
    PumpFor(350);
    // The object takes one text position, so the caret at 0 gives its box on the page in text
    // units.
    CaretInfo c = v.GetText().GetCaret(0, Rect(0, 0, v.GetPageCx(), 2147483647));
    ZoomRatio z = v.GetZoomInUse();
    // A point 150 right and 120 down inside the object, turned into pixels. The text is not
    // scrolled and has no margin set, so nothing else is added but the view's place in the window.
    Point at(ScaleInt(c.left + 150, z.m, z.d), ScaleInt(c.top + 120, z.m, z.d));
    Click(window.GetWindow(), Point(at.x + v.GetViewRect().left, at.y + v.GetViewRect().top));
    ASSERT_TRUE(PumpUntil([&] { return !links.empty(); }));
    int x = 0, y = 0, cx = 0;
    // Fatal unless all three numbers are read; the link itself is printed on failure.
    ASSERT_EQ(sscanf(links[0].c_str(), "%d,%d of %d", &x, &y, &cx), 3) << links[0];
    // One pixel is about three text units here.
    EXPECT_NEAR(x, 150, 6);
    // Six units are about two pixels, which leaves room for rounding to pixels and back.
    EXPECT_NEAR(y, 120, 6);
    // The width has to arrive unscaled, equal to the object's box in the layout.
    EXPECT_EQ(cx, c.right - c.left);
}

} // namespace
