// The edit field's key table, row by row, on editable and read-only fields; undo and redo.
#include "tests/widgets/edit/edit_field_fixture.h"

namespace {

using namespace Qor;
using namespace QorTest;

// Modifier bits are ORed onto a key code, so SHIFT | HOME is 0x5FF50.
constexpr dword SHIFT = 0x40000, CTRL = 0x20000, ALT = 0x80000;
// These codes already contain the bit 0x10000, so a modifier is simply added to them.
constexpr dword HOME = 0x1FF50, LEFT = 0x1FF51, RIGHT = 0x1FF53, END = 0x1FF57, INSERT = 0x1FF63, DEL = 0x1FFFF;
constexpr dword BACKSPACE = 8, ENTER = 13;
// A letter pressed with Ctrl needs 0x10000 besides the modifier: CtrlLetter('Z') is 0x3005A, while
// a typed 'Z' is the bare 0x5A. The letter is given in upper case.
constexpr dword CtrlLetter(char c) { return CTRL | 0x10000 | dword(c); }

// One row: the field's state before the key, the key itself, and the state expected after it.
// Positions count UTF-16 units, and an anchor of -1 means no selection.
struct KeyCase {
    const char* name;
    const char* text;
    int cursor;
    // The end of the selection that stays put. It may lie on either side of the cursor: cursor 3
    // with anchor 1 and cursor 1 with anchor 3 both select "bc" in "abcd".
    int anchor;
    dword key;
    // The repeat count handed to ProcessKey. With 3, 'x' is inserted three times but the action
    // still runs once.
    int count;
    bool editable;
    const char* clip_before; // put on the clipboard first; null: empty clipboard
    // The expected result of ProcessKey. A key can be taken without changing anything, as Left is
    // at the start, while Enter with no enter action is left to others.
    bool taken;
    const char* want_text;
    int want_cursor;
    int want_anchor;
    // Action calls since the field was made. Rows that change the text expect 1; those that move,
    // select or copy expect 0.
    int want_actions;
    const char* want_clip; // null: not checked
};

// The undo rows end with an empty text because setting the row's text is itself the one step to
// take back. In the pair rows the text is four units long, a pair between two letters, so stepping
// over the pair goes from 1 to 3.
const KeyCase key_cases[] = {
    { "Home", "abc", 2, -1, HOME, 1, true, nullptr, true, "abc", 0, -1, 0, nullptr },
    { "Shift+Home selects to the start", "abc", 3, -1, SHIFT | HOME, 1, true, nullptr, true, "abc", 0, 3, 0, nullptr },
    { "End", "abc", 1, -1, END, 1, true, nullptr, true, "abc", 3, -1, 0, nullptr },
    { "Shift+End", "abc", 1, -1, SHIFT | END, 1, true, nullptr, true, "abc", 3, 1, 0, nullptr },
    { "Left", "abc", 2, -1, LEFT, 1, true, nullptr, true, "abc", 1, -1, 0, nullptr },
    { "Left at the start stays", "abc", 0, -1, LEFT, 1, true, nullptr, true, "abc", 0, -1, 0, nullptr },
    { "Left drops the selection", "abc", 3, 1, LEFT, 1, true, nullptr, true, "abc", 2, -1, 0, nullptr },
    { "Shift+Left", "abc", 2, -1, SHIFT | LEFT, 1, true, nullptr, true, "abc", 1, 2, 0, nullptr },
    { "Right", "abc", 1, -1, RIGHT, 1, true, nullptr, true, "abc", 2, -1, 0, nullptr },
    { "Right at the end stays", "abc", 3, -1, RIGHT, 1, true, nullptr, true, "abc", 3, -1, 0, nullptr },
    { "Shift+Right", "abc", 1, -1, SHIFT | RIGHT, 1, true, nullptr, true, "abc", 2, 1, 0, nullptr },
    { "Ctrl+Left", "ab cd", 5, -1, CTRL | LEFT, 1, true, nullptr, true, "ab cd", 3, -1, 0, nullptr },
    { "Ctrl+Left over spaces", "ab  cd", 4, -1, CTRL | LEFT, 1, true, nullptr, true, "ab  cd", 2, -1, 0, nullptr },
    { "Ctrl+Right", "ab cd", 0, -1, CTRL | RIGHT, 1, true, nullptr, true, "ab cd", 2, -1, 0, nullptr },
    { "Shift+Ctrl+Right", "ab cd", 0, -1, SHIFT | CTRL | RIGHT, 1, true, nullptr, true, "ab cd", 2, 0, 0, nullptr },
    { "Backspace", "abc", 2, -1, BACKSPACE, 1, true, nullptr, true, "ac", 1, -1, 1, nullptr },
    { "Backspace at the start", "abc", 0, -1, BACKSPACE, 1, true, nullptr, true, "abc", 0, -1, 0, nullptr },
    { "Shift+Backspace", "abc", 2, -1, SHIFT | BACKSPACE, 1, true, nullptr, true, "ac", 1, -1, 1, nullptr },
    { "Backspace removes the selection", "abcd", 3, 1, BACKSPACE, 1, true, nullptr, true, "ad", 1, -1, 1, nullptr },
    { "Delete", "abc", 1, -1, DEL, 1, true, nullptr, true, "ac", 1, -1, 1, nullptr },
    { "Delete at the end", "abc", 3, -1, DEL, 1, true, nullptr, true, "abc", 3, -1, 0, nullptr },
    { "Delete removes the selection", "abcd", 1, 3, DEL, 1, true, nullptr, true, "ad", 1, -1, 1, nullptr },
    { "Ctrl+Backspace removes the word", "foo bar", 7, -1, CTRL | BACKSPACE, 1, true, nullptr, true, "foo ", 4, -1, 1,
      nullptr },
    { "Ctrl+Backspace removes two spaces", "foo  ", 5, -1, CTRL | BACKSPACE, 1, true, nullptr, true, "foo", 3, -1, 1,
      nullptr },
    { "Ctrl+Backspace at the start", "foo", 0, -1, CTRL | BACKSPACE, 1, true, nullptr, true, "foo", 0, -1, 0, nullptr },
    { "Ctrl+Delete removes to the run's end", "foo bar", 1, -1, CTRL | DEL, 1, true, nullptr, true, "f bar", 1, -1, 1,
      nullptr },
    { "Ctrl+Delete at the end", "foo", 3, -1, CTRL | DEL, 1, true, nullptr, true, "foo", 3, -1, 0, nullptr },
    { "Enter without an action", "abc", 1, -1, ENTER, 1, true, nullptr, false, "abc", 1, -1, 0, nullptr },
    { "a character", "ab", 1, -1, 'x', 1, true, nullptr, true, "axb", 2, -1, 1, nullptr },
    { "a repeated character", "ab", 1, -1, 'x', 3, true, nullptr, true, "axxxb", 4, -1, 1, nullptr },
    { "a non-ASCII character", "ab", 2, -1, 0x10D, 1, true, nullptr, true, "ab\xC4\x8D", 3, -1, 1, nullptr },
    { "Shift+Space is a space", "ab", 1, -1, SHIFT | ' ', 1, true, nullptr, true, "a b", 2, -1, 1, nullptr },
    { "typing replaces the selection", "abcd", 3, 1, 'x', 1, true, nullptr, true, "axd", 2, -1, 1, nullptr },
    { "Ctrl+Z", "abc", 1, -1, CtrlLetter('Z'), 1, true, nullptr, true, "", 0, -1, 1, nullptr },
    { "Alt+Backspace", "abc", 1, -1, ALT | BACKSPACE, 1, true, nullptr, true, "", 0, -1, 1, nullptr },
    { "Ctrl+X", "abcd", 3, 1, CtrlLetter('X'), 1, true, nullptr, true, "ad", 1, -1, 1, "bc" },
    { "Ctrl+X without a selection", "abcd", 2, -1, CtrlLetter('X'), 1, true, nullptr, false, "abcd", 2, -1, 0, "" },
    { "Shift+Delete", "abcd", 1, 3, SHIFT | DEL, 1, true, nullptr, true, "ad", 1, -1, 1, "bc" },
    { "Ctrl+C", "abcd", 3, 1, CtrlLetter('C'), 1, true, nullptr, true, "abcd", 3, 1, 0, "bc" },
    { "Ctrl+Insert", "abcd", 1, 3, CTRL | INSERT, 1, true, nullptr, true, "abcd", 1, 3, 0, "bc" },
    { "Ctrl+V", "ad", 1, -1, CtrlLetter('V'), 1, true, "bc", true, "abcd", 3, -1, 1, nullptr },
    { "Ctrl+V replaces the selection", "axd", 2, 1, CtrlLetter('V'), 1, true, "bc", true, "abcd", 3, -1, 1, nullptr },
    { "Ctrl+V with an empty clipboard", "ad", 1, -1, CtrlLetter('V'), 1, true, nullptr, false, "ad", 1, -1, 0,
      nullptr },
    { "Shift+Insert", "ad", 1, -1, SHIFT | INSERT, 1, true, "bc", true, "abcd", 3, -1, 1, nullptr },
    { "Ctrl+A", "abc", 1, -1, CtrlLetter('A'), 1, true, nullptr, true, "abc", 3, 0, 0, nullptr },
    { "Ctrl+A on an empty field", "", 0, -1, CtrlLetter('A'), 1, true, nullptr, false, "", 0, -1, 0, nullptr },
    { "an unbound key", "abc", 1, -1, 0x1FFBE, 1, true, nullptr, false, "abc", 1, -1, 0, nullptr },
    // A character beyond U+FFFF is a pair of units: the caret steps over it and removes it whole.
    { "Right over a pair", "a\xF0\x9F\x98\x80" "b", 1, -1, RIGHT, 1, true, nullptr, true, "a\xF0\x9F\x98\x80" "b", 3,
      -1, 0, nullptr },
    { "Left over a pair", "a\xF0\x9F\x98\x80" "b", 3, -1, LEFT, 1, true, nullptr, true, "a\xF0\x9F\x98\x80" "b", 1,
      -1, 0, nullptr },
    { "Right twice over two pairs", "\xF0\x9F\x98\x80\xF0\x90\x80\x80", 0, -1, RIGHT, 2, true, nullptr, true,
      "\xF0\x9F\x98\x80\xF0\x90\x80\x80", 4, -1, 0, nullptr },
    { "Shift+Right selects a pair whole", "a\xF0\x9F\x98\x80" "b", 1, -1, SHIFT | RIGHT, 1, true, nullptr, true,
      "a\xF0\x9F\x98\x80" "b", 3, 1, 0, nullptr },
    { "Backspace removes a pair whole", "a\xF0\x9F\x98\x80" "b", 3, -1, BACKSPACE, 1, true, nullptr, true, "ab", 1,
      -1, 1, nullptr },
    { "Delete removes a pair whole", "a\xF0\x9F\x98\x80" "b", 1, -1, DEL, 1, true, nullptr, true, "ab", 1, -1, 1,
      nullptr },
    // Read-only: moving, copying and selecting all still work.
    { "read-only Home", "abc", 2, -1, HOME, 1, false, nullptr, true, "abc", 0, -1, 0, nullptr },
    { "read-only Shift+Right", "abc", 1, -1, SHIFT | RIGHT, 1, false, nullptr, true, "abc", 2, 1, 0, nullptr },
    { "read-only typing", "abc", 1, -1, 'x', 1, false, nullptr, false, "abc", 1, -1, 0, nullptr },
    { "read-only Backspace", "abc", 1, -1, BACKSPACE, 1, false, nullptr, false, "abc", 1, -1, 0, nullptr },
    { "read-only Ctrl+C", "abcd", 3, 1, CtrlLetter('C'), 1, false, nullptr, true, "abcd", 3, 1, 0, "bc" },
    { "read-only Ctrl+A", "abc", 1, -1, CtrlLetter('A'), 1, false, nullptr, true, "abc", 3, 0, 0, nullptr },
    { "read-only Ctrl+V", "ad", 1, -1, CtrlLetter('V'), 1, false, "bc", false, "ad", 1, -1, 0, nullptr },
    { "read-only Ctrl+X", "abcd", 3, 1, CtrlLetter('X'), 1, false, nullptr, false, "abcd", 3, 1, 0, "" },
};

// Runs each row as fill, prepare the clipboard, press, compare. SCOPED_TRACE adds the row's name
// to a failure, since the checks share the same lines for the whole table.
TEST_F(EditFieldTest, EveryRowOfTheKeyTable)
{
    for(const KeyCase& c : key_cases) {
        SCOPED_TRACE(c.name);
        // A new field for each row gives it an action count of zero and an undo history holding
        // nothing but its own text. With a shared field, Ctrl+Z could bring back the previous
        // row's text.
        CountingField f;
        f.SetRect(0, 0, 200, 24);
        // The field is editable while it is filled, and takes the row's own state just before the
        // key, so read-only rows start from the same text and selection as the others.
        f.SetEditable(true);
        Put(f, c.text, c.cursor, c.anchor);
        f.SetEditable(c.editable);
        // An earlier row may have copied "bc". Left there, it would be pasted by the row that
        // expects an empty clipboard, and would fail the rows that want "" after a refused cut.
        ClearClipboard();
        if(c.clip_before)
            AppendClipboardText(WString(c.clip_before));
        EXPECT_EQ(f.ProcessKey(c.key, c.count), c.taken);
        EXPECT_EQ(Utf8(f.GetText()), c.want_text);
        EXPECT_EQ(f.GetCursor(), c.want_cursor);
        EXPECT_EQ(f.GetAnchor(), c.want_anchor);
        EXPECT_EQ(f.actions, c.want_actions);
        // An empty string is a real expectation here: the clipboard must still hold no text. Null
        // skips the check, which suits rows that paste or do not touch the clipboard.
        if(c.want_clip) {
            EXPECT_EQ(Utf8(ReadClipboardText()), c.want_clip);
        }
    }
}

// With an enter action set, Enter is taken, unlike in the table's row without one. It neither
// inserts a character nor runs the ordinary action.
TEST_F(EditFieldTest, EnterRunsTheEnterActionOnly)
{
    int entered = 0;
    field.SetEnterAction(Lambda([&] { entered++; }));
    Put("abc", 1);
    EXPECT_TRUE(field.ProcessKey(ENTER, 1));
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(field.actions, 0);
}

// Undo keeps the state it leaves, so a second Undo acts as the redo: "hello world" becomes "hello
// X", goes back, and then becomes "hello X" again.
TEST_F(EditFieldTest, UndoRestoresTheTextBeforeTypingOverTheSelectionAndRedoes)
{
    // Cursor 11 and anchor 6 select "world", which the typed 'X' replaces in a single step.
    Put("hello world", 11, 6);
    ASSERT_TRUE(field.ProcessKey('X', 1));
    EXPECT_EQ(Text(), "hello X");
    field.Undo();
    EXPECT_EQ(Text(), "hello world");
    // The cursor where it stood before the edit, and no selection.
    EXPECT_EQ(field.GetCursor(), 11);
    // The selection that was typed over does not come back with its text.
    EXPECT_EQ(field.GetAnchor(), -1);
    // Typing ran the action once and the undo ran it again, as both change the text.
    EXPECT_EQ(field.actions, 2);
    field.Undo();
    EXPECT_EQ(Text(), "hello X");
    // The redo also restores the cursor of the state it returns to, just after the 'X'.
    EXPECT_EQ(field.GetCursor(), 7);
    // On an editable field a third Undo would switch back to "hello world"; read-only, the text
    // has to stay.
    field.SetReadOnly();
    field.Undo();
    EXPECT_EQ(Text(), "hello X");
}

// The undo goes through the key here rather than a direct call. Backspace had moved the cursor to
// 2, and the undo puts it back at 3, behind the restored character.
TEST_F(EditFieldTest, UndoAfterBackspaceBringsTheCharacterBack)
{
    Put("abc", 3);
    ASSERT_TRUE(field.ProcessKey(BACKSPACE, 1));
    ASSERT_TRUE(field.ProcessKey(CtrlLetter('Z'), 1));
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(field.GetCursor(), 3);
}

} // namespace
