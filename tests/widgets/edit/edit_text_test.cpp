// The edit field's text rules without a window: insertion filters and limits, SetText with
// and without the focus, converters, word selection, dropped text and hover scrolling, and
// the style and edge frame.
#include "tests/widgets/edit/edit_field_fixture.h"

#include "ctrl/focus/focus_routing.h"
#include "draw/font/font_metrics.h"
#include "foundation/values/convert.h"

#include <algorithm>
#include <utility>

namespace {

using namespace Qor;
using namespace QorTest;

// A filter returns the character to insert, or 0 to drop it.
int DigitsOnly(int ch) { return ch >= '0' && ch <= '9' ? ch : 0; }

// One insertion: the text before it, the text inserted, the limits in force, and what must come
// out.
struct InsertCase {
    const char* name;
    const char* text;
    const char* insert;
    int max_length;
    const char* charset; // null: any character
    EditField::CharFilter filter;
    // The number of characters that really went in, which is what InsertText returns. It can
    // exceed the length given: one tab counts as 4.
    int want_count;
    const char* want_text;
};

// An insertion that would pass the maximum is refused whole, not cut to fit: 4 + 2 is over 5, so
// "xy" adds nothing, while 4 + 1 just fits. A filter or charset instead drops single characters
// and keeps the rest.
const InsertCase insert_cases[] = {
    { "plain", "ad", "bc", 2147483647, nullptr, nullptr, 2, "abcd" },
    { "only the first line", "ad", "b\nzz", 2147483647, nullptr, nullptr, 1, "abd" },
    { "a tab is four spaces", "ad", "\t", 2147483647, nullptr, nullptr, 4, "a    d" },
    { "past the maximum: nothing", "abcd", "xy", 5, nullptr, nullptr, 0, "abcd" },
    { "up to the maximum", "abcd", "x", 5, nullptr, nullptr, 1, "axbcd" },
    { "the filter drops characters", "1", "2a3", 2147483647, nullptr, DigitsOnly, 2, "123" },
    // The spaces of a tab pass the same filter as typed characters.
    { "a tab in a digits-only field", "1", "2\t3", 2147483647, nullptr, DigitsOnly, 2, "123" },
    { "the charset drops what it lacks", "",
      "a\xC4\x8D"
      "b",
      2147483647, "ISO-8859-1", nullptr, 2, "ab" },
};

TEST_F(EditFieldTest, InsertTextFiltersAndLimits)
{
    for(const InsertCase& c : insert_cases) {
        SCOPED_TRACE(c.name);
        EditField f;
        f.SetEditable();
        f.SetText(WString(c.text));
        // The limits are set after the starting text, so that the insertion is what they are
        // tested on.
        f.SetMaxChars(c.max_length);
        if(c.charset) {
            int cs = FindCharset(c.charset);
            // Stops the test if the name is unknown, rather than going on with an index that means
            // no such charset.
            ASSERT_GT(cs, 0);
            f.SetCharset(cs);
        }
        f.SetFilter(c.filter);
        // Inserts at position 1, or at the end of a text too short to have anything after it: at 0
        // in "" and at 1 in "1".
        EXPECT_EQ(f.InsertText(1 < f.GetLength() ? 1 : f.GetLength(), WString(c.insert)), c.want_count);
        EXPECT_EQ(Utf8(f.GetText()), c.want_text);
    }
}

// The limit holds for insertion by program too, and the returned 0 tells the caller so.
TEST_F(EditFieldTest, ReadOnlyFieldInsertsNothing)
{
    field.SetText(WString("ab"));
    field.SetReadOnly();
    EXPECT_EQ(field.InsertText(1, WString("x")), 0);
    EXPECT_EQ(Text(), "ab");
}

// What happens to a late text when the field has changed since its place was taken.
struct PlaceCase {
    const char* name;
    // The place is taken in "abcd" with the cursor at 2; then the field holds text, with the
    // cursor and anchor given, when "XY" comes for the place.
    const char* text;
    int cursor, anchor;
    const char* want;
    int want_cursor, want_anchor;
};

// Text an input method commits late, for the place where it was composed.
TEST_F(EditFieldTest, TextTypedAtAPlaceLandsWhereTheCursorWas)
{
    // The place is position 2 after "ab". While the text still begins with "ab", "XY" goes in
    // there, and a cursor or anchor at 2 or later moves on by 2, so 4 becomes 6. With "xbcd" or
    // "a" that beginning is gone, so "XY" is appended and the cursor stays.
    const PlaceCase cases[] = {
        { "the cursor moved back: it stays", "abcd", 0, -1, "abXYcd", 0, -1 },
        { "the cursor moved on: it follows", "abcd", 4, -1, "abXYcd", 6, -1 },
        { "the cursor at the place goes after the text", "abcd", 2, -1, "abXYcd", 4, -1 },
        { "a selection from the place keeps its characters", "abcd", 4, 2, "abXYcd", 6, 4 },
        { "the text after the place changed", "abzzz", 5, -1, "abXYzzz", 7, -1 },
        { "the text before it changed: at the end", "xbcd", 1, -1, "xbcdXY", 1, -1 },
        { "the place is past the text: at the end", "a", 0, -1, "aXY", 0, -1 },
    };
    for(const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Put("abcd", 2);
        // The place has to be taken before the second Put, which replaces the text and cursor it
        // was taken from.
        TypingPlace place = field.GetTypingPlace();
        Put(c.text, c.cursor, c.anchor);
        // The field is shared by the cases, so the action is counted from here: one call for each
        // late text.
        int actions = field.actions;
        field.TypeAt(place, WString("XY"));
        EXPECT_EQ(Text(), c.want);
        EXPECT_EQ(field.GetCursor(), c.want_cursor);
        EXPECT_EQ(field.GetAnchor(), c.want_anchor);
        EXPECT_EQ(field.actions, actions + 1);
    }
    Put("ab", 1);
    field.SetReadOnly();
    field.TypeAt(field.GetTypingPlace(), WString("XY"));
    EXPECT_EQ(Text(), "ab") << "a read-only field takes nothing";
}

// 0xE9 is a small e with an acute accent and becomes its capital, C3 89 in UTF-8. The 'a' after it
// stays small because the field is no longer empty.
TEST_F(EditFieldTest, CapitaliseFirstOnlyAtTheStartOfAnEmptyField)
{
    field.SetOption(EditField::OPT_CAPITALISE_FIRST, true);
    field.ProcessKey(0xE9, 1);
    field.ProcessKey('a', 1);
    EXPECT_EQ(Text(), "\xC3\x89"
                      "a");
}

// Without the focus the cursor goes to the start with nothing selected. With it the whole text is
// selected, anchor at 0 and cursor at the end, so typing replaces it.
TEST_F(EditFieldTest, SetTextSelectsAllOnlyWithTheFocus)
{
    field.SetText(WString("abc"));
    EXPECT_EQ(field.GetCursor(), 0);
    EXPECT_EQ(field.GetAnchor(), -1);
    Focus(field);
    field.SetText(WString("hello"));
    EXPECT_EQ(field.GetCursor(), 5);
    EXPECT_EQ(field.GetAnchor(), 0);
}

// Erase by program is silent, unlike a deletion by key, which runs the action.
TEST_F(EditFieldTest, EraseEmptiesWithoutTheActionAndCutNeedsASelection)
{
    Put("abc", 1);
    field.Erase();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(field.actions, 0);
    Put("abc", 1);
    // The same key value as CtrlLetter('X') in the key table's test. Without a selection it is not
    // taken, and the text is not cut whole.
    EXPECT_FALSE(field.ProcessKey(0x20000 | 0x10000 | 'X', 1));
    EXPECT_EQ(Text(), "abc");
}

// A selection in a password field reaches neither the clipboard nor the primary selection, and
// asking the field for its data directly yields an empty text.
TEST_F(EditFieldTest, PasswordFieldsGiveNothingAway)
{
    field.SetPassword();
    Put("secret", 6, 0);
    field.Copy();
    EXPECT_FALSE(IsClipboardTextAvailable());
    EXPECT_EQ(field.RenderSelectionData("UTF8_STRING"), "");
    EXPECT_EQ(GetPrimaryOwner(), nullptr);
    field.SetPassword(false);
    // The anchor is still at 0 from the Put above, so this shortens the selection to "sec".
    // Selecting in a plain field also makes it the primary owner.
    field.MoveCursor(3, true);
    EXPECT_EQ(GetPrimaryOwner(), &field);
    EXPECT_EQ(field.RenderSelectionData("UTF8_STRING"), "sec");
}

TEST_F(EditFieldTest, ConverterScansAndReformatsOnFocusChanges)
{
    ConvertInt ints(0, 100);
    field.SetConvert(ints);
    field.SetText(WString("42"));
    EXPECT_EQ(field.GetValue(), Value(42));
    field.SetText(WString("200"));
    // The range is checked when the text is scanned, not when it is set: "200" stays in the field
    // but its value is an error.
    EXPECT_TRUE(IsError(field.GetValue()));
    // Typing a letter is refused by the converter's filter.
    Put("4", 1);
    // The key counts as taken although its character is dropped.
    EXPECT_TRUE(field.ProcessKey('x', 1));
    EXPECT_EQ(Text(), "4");
    // A text that scans is re-formatted when the focus leaves; one that does not is kept.
    FormatConvert idle("<%d>");
    // The idle converter formats the text shown without the focus: "007" scans as 7 and is shown
    // as "<7>".
    field.SetIdleConvert(&idle);
    field.SetText(WString("007"));
    field.FocusLost();
    EXPECT_EQ(Text(), "<7>");
    field.SetText(WString("x7"));
    field.FocusLost();
    EXPECT_EQ(Text(), "x7");
}

// A window losing the keyboard and getting it back leaves the text, the caret, the selection
// and the scroll as the user left them, with no reformat; a move out of the field or into it
// drops the selection or selects the whole text.
TEST_F(EditFieldTest, AWindowsLeavingAndReturnKeepWhatAMoveInOrOutResets)
{
    FormatConvert idle("<%d>");
    ConvertInt ints(0, 100);
    field.SetConvert(ints);
    field.SetIdleConvert(&idle);
    struct Case {
        const char* what;
        bool window, gained;
        const char* before; // cursor 2, anchor 1
        const char* after;
        int from, to; // the selection; -1: none
        int cursor;
    };
    // The value shows which converter ran. Moving out scans "0071" as 71 and shows "<71>" with the
    // cursor at 0; moving in formats "071" as plain "71" and selects both characters. With a
    // window change the leading zeros survive.
    const Case cases[] = {
        { "the window leaves", true, false, "0071", "0071", 1, 2, 2 },
        { "the focus moves out", false, false, "0071", "<71>", -1, -1, 0 },
        { "the window returns", true, true, "071", "071", 1, 2, 2 },
        { "the focus moves in", false, true, "071", "71", 0, 2, 2 },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.before, 2, 1);
        {
            // The change is in force while this object lives, so the block closes right after the
            // focus call and before the checks.
            WindowFocusChange change(c.window);
            if(c.gained)
                field.FocusGained();
            else
                field.FocusLost();
        }
        int l = -1, h = -1;
        bool selected = field.GetSelection(l, h);
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(selected, c.from >= 0);
        if(selected) {
            EXPECT_EQ(std::make_pair(l, h), std::make_pair(c.from, c.to));
        }
        EXPECT_EQ(field.GetCursor(), c.cursor);
    }
}

// A plain field shows a number it is given as its text.
TEST_F(EditFieldTest, SetValueFormatsWithTheIdleConverterWithoutTheFocus)
{
    field.SetValue(Value(12));
    EXPECT_EQ(Text(), "12");
    FormatConvert idle("#%d");
    field.SetIdleConvert(&idle);
    field.SetValue(Value(5));
    EXPECT_EQ(Text(), "#5");
    // With the focus the field shows the text to be edited, so 6 appears without the idle
    // converter's "#".
    Focus(field);
    field.SetValue(Value(6));
    EXPECT_EQ(Text(), "6");
}

TEST_F(EditFieldTest, EditStringCarriesItsOwnConverter)
{
    EditString s;
    s.SetEditable();
    s.SetText(WString("text"));
    // EditString is its own converter: the address expected is that of the Convert base inside the
    // same object, reached through its ConvertString base.
    EXPECT_EQ(&s.GetConvert(), static_cast<const Convert*>(static_cast<ConvertString*>(&s)));
    EXPECT_EQ(s.GetValue(), Value(WString("text")));
}

// The double click selects around the cursor set by Put, not around the point given. At 1 in "one
// two" it takes "one " with its space; at 1 in "a, b" it meets the comma and selects nothing.
TEST_F(EditFieldTest, WordSelectionTakesTheSpaceAfterTheWord)
{
    Put("one two", 1);
    field.LeftDoubleClick(Point(0, 0), 0);
    EXPECT_EQ(field.GetAnchor(), 0);
    EXPECT_EQ(field.GetCursor(), 4);
    Put("a, b", 1);
    field.LeftDoubleClick(Point(0, 0), 0);
    EXPECT_FALSE(field.IsSelection());
    EXPECT_EQ(field.GetCursor(), 1);
}

TEST_F(EditFieldTest, WordMotionStopsAtClassChanges)
{
    // The underscore and the digit belong to the word, so it ends at 5. Spaces and signs together
    // form one run from 5 to 10, where "bar" begins.
    Put("foo_1 +-  bar", 0);
    EXPECT_EQ(field.GetNextWordEnd(0), 5);
    EXPECT_EQ(field.GetNextWordEnd(5), 10);
    EXPECT_EQ(field.GetPrevWordStart(13), 10);
    EXPECT_EQ(field.GetPrevWordStart(0), 0);
    EXPECT_TRUE(IsWordChar(0x10D));
    // A CJK ideograph does not count as a word character, though the accented Latin letter above
    // does.
    EXPECT_FALSE(IsWordChar(0x4E2D));
}

// An offer that does not fetch is a hover: it is accepted and marks the place, but leaves the text
// alone. The fetching offer inserts at the end, since x 200 lies past the short text, and selects
// what came in.
TEST_F(EditFieldTest, DroppedTextIsInsertedAndSelected)
{
    Put("ad", 0);
    TransferOffer hover = DragOffer("bc", false, DROP_COPY);
    field.DropAtPoint(Point(200, 5), hover);
    EXPECT_TRUE(hover.IsAccepted());
    EXPECT_NE(field.GetDropMarker().Width(), 0);
    EXPECT_EQ(Text(), "ad");
    field.DragLeft();
    EXPECT_EQ(field.GetDropMarker(), Rect(0, 0, 0, 0));
    TransferOffer drop = DragOffer("bc", true, DROP_MOVE);
    field.DropAtPoint(Point(200, 5), drop);
    EXPECT_EQ(Text(), "adbc");
    EXPECT_EQ(field.GetAnchor(), 2);
    EXPECT_EQ(field.GetCursor(), 4);
    EXPECT_EQ(field.actions, 1);
    // The drop stays a move, which leaves the source to remove its own copy.
    EXPECT_TRUE(drop.IsMove());
}

// A drop of the selected "one " at drop_at, with the text and selection it must leave.
struct OwnDropCase {
    const char* name;
    int drop_at; // a character position
    const char* want;
    int want_anchor;
    int want_cursor;
};

// The drag runs out of this field with "one " selected and proposes a move.
TEST_F(EditFieldTest, DropsOfTheFieldsOwnSelection)
{
    // Position 8 is just before "three". Taking out the 4 characters of "one " moves that place to
    // 4, so the word ends up selected from 4 to 8. A drop within the selection or at its edge
    // changes nothing.
    const OwnDropCase cases[] = {
        // Measured in the text without the word, it lands where it was dropped.
        { "later in the text", 8, "two one three", 4, 8 },
        { "onto the selection itself", 2, "one two three", 0, 4 },
        { "at its start", 0, "one two three", 0, 4 },
    };
    for(const OwnDropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Put("one two three", 4, 0);
        // Marks the drag as the field's own, so that the drop moves the text instead of inserting
        // it a second time.
        SetDragSource(&field);
        // One pixel right of the caret's place at drop_at, so that the point falls to that
        // position.
        int x = field.GetCaretRect(c.drop_at).left + 1;
        TransferOffer drop = DragOffer("one ", true, DROP_MOVE);
        field.DropAtPoint(Point(x, 5), drop);
        // TearDown does not clear the drag source, so it is reset here before the field goes away.
        SetDragSource(nullptr);
        EXPECT_EQ(Text(), c.want);
        EXPECT_EQ(field.GetAnchor(), c.want_anchor);
        EXPECT_EQ(field.GetCursor(), c.want_cursor);
        // The source must not remove the text again.
        EXPECT_TRUE(drop.IsCopy());
    }
}

// The field is full at 3 characters, so "xy" is refused. The move is turned into a copy; otherwise
// the source would delete text that arrived nowhere.
TEST_F(EditFieldTest, RefusedDropKeepsTheSourceText)
{
    field.SetMaxChars(3);
    Put("abc", 0);
    TransferOffer drop = DragOffer("xy", true, DROP_MOVE);
    field.DropAtPoint(Point(200, 5), drop);
    EXPECT_EQ(Text(), "abc");
    EXPECT_TRUE(drop.IsCopy());
}

TEST_F(EditFieldTest, ReadOnlyFieldTakesNoDrop)
{
    field.SetReadOnly();
    TransferOffer hover = DragOffer("bc", false, DROP_COPY);
    field.DropAtPoint(Point(5, 5), hover);
    EXPECT_FALSE(hover.IsAccepted());
}

TEST_F(EditFieldTest, HoverTicksScrollTowardTheEndAndStop)
{
    field.SetRect(0, 0, 60, 24);
    WString longer;
    for(int i = 0; i < 60; i++)
        longer += wchar16('m');
    field.SetText(longer);
    // The furthest scroll offset: the text's width less the view's, plus 2 pixels.
    int limit = EditField::GetTextWidth(longer.Begin(), longer.GetLength(), false, field.GetFont()) -
                field.GetViewSize().cx + 2;
    // The first tick must have room for a full step of 3, or the next check would meet the limit
    // instead.
    ASSERT_GT(limit, 3);
    int cx = field.GetViewSize().cx;
    field.DragHoverTick(Point(cx - 2, 5));
    EXPECT_EQ(field.GetScrollOffset(), 3);
    for(int i = 0; i < 1000; i++)
        field.DragHoverTick(Point(cx - 2, 5));
    // The last step is cut short, so the offset stops exactly at the limit even when that is no
    // multiple of 3.
    EXPECT_EQ(field.GetScrollOffset(), limit);
    field.DragHoverTick(Point(1, 5));
    EXPECT_EQ(field.GetScrollOffset(), limit - 3);
    // The middle of the field is outside both scroll zones, so the offset stays.
    field.DragHoverTick(Point(cx / 2, 5));
    EXPECT_EQ(field.GetScrollOffset(), limit - 3);
}

// Typing 40 wide letters into a narrow field has to scroll it, keeping the caret inside the view.
// Home then brings the offset back to 0.
TEST_F(EditFieldTest, CursorStaysInView)
{
    field.SetRect(0, 0, 100, 24);
    for(int i = 0; i < 40; i++)
        field.ProcessKey('w', 1);
    Rect caret = field.GetCaretRect(field.GetCursor());
    EXPECT_GT(field.GetScrollOffset(), 0);
    EXPECT_GE(caret.left, 0);
    EXPECT_LT(caret.left, field.GetViewSize().cx);
    field.ProcessKey(0x1FF50, 1);
    EXPECT_EQ(field.GetScrollOffset(), 0);
}

TEST_F(EditFieldTest, AutoWidthFollowsTheTextUpToItsLimit)
{
    Ctrl parent;
    parent.SetRect(0, 0, 300, 100);
    EditField f;
    f.SetEditable();
    parent.AppendChild(f);
    f.SetRect(10, 10, 40, 24);
    f.SetAutoWidth(150);
    f.SetText(WString("ab"));
    int two = f.GetRectInParent().Width();
    // Never narrower than an average character (nor than it was, when narrower still).
    int grown = f.GrowByFrames(Size(f.GetTextWidth(2) + 4, f.GetViewSize().cy)).cx;
    // The width is that of the text plus 4 pixels and the frames, unless the lower bound is
    // larger.
    EXPECT_EQ(two, std::max(grown, std::min(40, GetStandardFontSize().cx)));
    f.SetText(WString("a considerably longer text than fits"));
    EXPECT_EQ(f.GetRectInParent().Width(), 150);
    EXPECT_EQ(f.GetRectInParent().left, 10);
    // The field starts at 10 in a parent 300 wide, so the parent leaves 290 and overrides the
    // larger limit of 1000.
    f.SetAutoWidth(1000);
    f.SetText(WString("mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"));
    EXPECT_EQ(f.GetRectInParent().Width(), 290) << "never past the parent's view";
}

TEST_F(EditFieldTest, StyleDefaultsAndTheEdgeLookByState)
{
    const EditFieldStyle& s = EditField::GetDefaultStyle();
    EXPECT_EQ(s.status, 1);
    EXPECT_FALSE(s.active_edge);
    EXPECT_EQ(s.invalid_paper, MixColors(s.paper, Color(255, 0, 0), 32));
    EXPECT_EQ(GetEditFieldEdgeLook(), s.edge[0]);
    // The standard skin's edge never changes.
    Focus(field);
    EXPECT_EQ(field.GetEdgeFrame().GetLookIndex(), 0);
    // With active_edge set, the edge follows the state: 0 idle, 1 under the pointer, 2 focused, 3
    // disabled. The focus is taken away before the pointer enters, so that 1 can show, and
    // disabling wins while the pointer is still there.
    EditFieldStyle active = s;
    active.active_edge = true;
    field.SetStyle(active);
    EXPECT_EQ(field.GetEdgeFrame().GetLookIndex(), 2);
    Qor::GetCtrlGlobalRefs().focus_ctrl = nullptr;
    EXPECT_EQ(field.GetEdgeFrame().GetLookIndex(), 0);
    field.PointerEntered(Point(1, 1), 0);
    EXPECT_EQ(field.GetEdgeFrame().GetLookIndex(), 1);
    field.Disable();
    EXPECT_EQ(field.GetEdgeFrame().GetLookIndex(), 3);
    // The field outlives this test body while the changed style is local to it, so the default
    // goes back in.
    field.SetStyle(EditField::GetDefaultStyle());
}

} // namespace
