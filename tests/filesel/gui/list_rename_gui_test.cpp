// The file list's rename editor on a private X server through XTest: opened by a second
// click on the cursor entry after 750 ms, not by a click with Shift or Ctrl, on another
// entry or by a double click, nor when anything happens before the 750 ms are over (a
// wheel turn too, where nothing scrolls); accepted by Enter for the entry it was opened
// on, cancelled by Escape; opened only on an entry in view, and lasting only while its entry
// stays in place.
#include "filesel/list/file_list.h"

#include "tests/support/lambda_callback.h"
#include "tests/support/x11/input_window.h"

#include "ctrl/x11/events/x_events.h"
#include "draw/font/font.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

class FileListRenameGui : public PrivateDisplayTest {
protected:
    FileList list;
    std::optional<OpenInput> window;
    std::vector<std::pair<std::string, std::string>> renames;
    int doubles = 0;

    void SetUp() override
    {
        PrivateDisplayTest::SetUp();
        ASSERT_TRUE(HasXTest());
        // A program makes its list after the window system starts; this one was made before
        // its display opened, when the standard font still had its measure without it.
        list.SetItemHeight(std::max(GetStandardFontSize().cy, 16));
        for(const char* n : { "report.pdf", "notes.txt", "archive.tar.gz", "folder" })
            list.Add(n, Image(), GetStandardFont(), Color(0, 0, 0), strcmp(n, "folder") == 0, 10, Qor::Time(), Color(),
                     "", GetStandardFont(), Value(), Color(), false, false);
        list.renameonclick = true;
        list.WhenRename = Lambda<const String&, const String&>(
            [this](const String& a, const String& b) { renames.emplace_back(a.Begin(), b.Begin()); });
        list.WhenLeftDouble = Lambda([this] { doubles++; });
        window.emplace(list, Rect(40, 40, 340, 240));
        ASSERT_TRUE(window->IsOpen());
        MovePointer(window->GetWindow(), Point(250, 180));
        PumpFor(50);
        // The focus given on opening put the cursor on the first entry.
        list.KillCursor();
    }
    void TearDown() override
    {
        window.reset();
        PrivateDisplayTest::TearDown();
    }
    Point ItemPoint(int i)
    {
        Rect r = list.GetItemRect(i);
        return Point(r.left + 40, r.CenterPoint().y) + list.GetViewRect().TopLeft();
    }
    void ClickItem(int i, std::initializer_list<KeySym> modifiers = {})
    {
        for(KeySym k : modifiers)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, k), true, 0);
        Click(window->GetWindow(), ItemPoint(i));
        for(KeySym k : modifiers)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, k), false, 0);
        XSync(display, false);
        PumpFor(30);
    }
    // A click on the cursor entry that is no double click with the one before.
    void ClickAgain(int i, std::initializer_list<KeySym> modifiers = {})
    {
        PumpFor(int(DOUBLE_CLICK_MS) + 100);
        ClickItem(i, modifiers);
    }
    // The rename editor opens 750 ms after the second click; on a busy machine later.
    bool EditorOpens()
    {
        return PumpUntil([&] { return list.IsRenaming(); }, 5000);
    }
    bool EditorStaysClosed()
    {
        PumpFor(1200);
        return !list.IsRenaming();
    }
    std::string EditorText() { return String(list.editor.GetText()).Begin(); }
    std::pair<int, int> EditorSelection()
    {
        int from = 0, to = 0;
        list.editor.GetSelection(from, to);
        return { from, to };
    }
};

TEST_F(FileListRenameGui, ASecondClickOnTheCursorEntryOpensTheEditorOnItsName)
{
    ClickItem(0);
    ASSERT_EQ(list.GetCursor(), 0);
    EXPECT_TRUE(EditorStaysClosed()) << "the first click only moves the cursor";
    ClickItem(0);
    EXPECT_FALSE(list.IsRenaming()) << "not before 750 ms";
    ASSERT_TRUE(EditorOpens());
    EXPECT_EQ(EditorText(), "report.pdf");
    EXPECT_EQ(EditorSelection(), std::make_pair(0, 6)) << "the name up to its extension is selected";
    EXPECT_TRUE(list.editor.HasFocus());
    Rect r = list.editor.GetRectInParent();
    Rect item = list.GetItemRect(0);
    EXPECT_EQ(r.left, item.left + list.iconwidth + 2);
    EXPECT_GE(r.top, item.top - 2);

    TypeText("summary");
    TypeKey(XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return !renames.empty(); }));
    EXPECT_EQ(renames, (std::vector<std::pair<std::string, std::string>>{ { "report.pdf", "summary.pdf" } }));
    EXPECT_FALSE(list.IsRenaming());
    EXPECT_TRUE(list.HasFocus()) << "the focus returns to the list";
}

TEST_F(FileListRenameGui, EscapeCancelsAndOnlyTheLastDotMarksTheExtension)
{
    ClickItem(2);
    ClickAgain(2);
    ASSERT_TRUE(EditorOpens());
    EXPECT_EQ(EditorSelection(), std::make_pair(0, 11)) << "archive.tar of archive.tar.gz";
    TypeText("x");
    TypeKey(XK_Escape);
    ASSERT_TRUE(PumpUntil([&] { return !list.IsRenaming(); }));
    PumpFor(50);
    EXPECT_TRUE(renames.empty());
    EXPECT_TRUE(list.HasFocus());
}

TEST_F(FileListRenameGui, ClicksWithModifiersOrOnAnotherEntryOpenNoEditor)
{
    struct Case {
        const char* what;
        int second;
        std::initializer_list<KeySym> held;
    } cases[] = {
        { "Shift", 1, { XK_Shift_L } },
        { "Ctrl", 1, { XK_Control_L } },
        { "another entry", 0, {} },
    };
    for(const Case& c : cases) {
        ClickItem(1); // the cursor moves here: no rename yet
        ClickAgain(c.second, c.held);
        EXPECT_TRUE(EditorStaysClosed()) << c.what;
        ClickItem(2); // away again
    }
    ClickItem(0);
    ClickAgain(0);
    list.EndRename();
    EXPECT_TRUE(EditorStaysClosed()) << "EndRename cancels the pending start";
}

TEST_F(FileListRenameGui, ADoubleClickOnTheCursorEntryStartsNoRename)
{
    ClickItem(3);
    PumpFor(1000); // apart from the next clicks: no double click with them
    // Two clicks close together: the double click, whose first click lands on the cursor entry.
    Point p = ItemPoint(3);
    Click(window->GetWindow(), p);
    Click(window->GetWindow(), p);
    ASSERT_TRUE(PumpUntil([&] { return doubles == 1; }));
    EXPECT_TRUE(EditorStaysClosed());
}

// The editor opens only on the entry clicked twice, and only when nothing happened in the
// 750 ms after the second click.
TEST_F(FileListRenameGui, AnythingDoneBeforeTheEditorOpensDropsTheRename)
{
    // Enough entries for the wheel to scroll.
    for(int i = 0; i < 40; i++)
        list.Add(("more" + std::to_string(i) + ".txt").c_str(), Image(), GetStandardFont(), Color(0, 0, 0), false, 10,
                 Qor::Time(), Color(), "", GetStandardFont(), Value(), Color(), false, false);
    InputRecorder other;
    std::optional<OpenInput> other_window;
    struct Case {
        const char* what;
        std::function<void()> act;
        int cursor; // where the cursor is afterwards
    } cases[] = {
        { "a key", [] { TypeKey(XK_Down); }, 2 },
        { "a key that moves nothing", [] { TypeKey(XK_Shift_L); }, 1 },
        { "a cursor move by the program", [this] { list.SetCursor(3); }, 3 },
        { "the wheel", [this] { Click(window->GetWindow(), ItemPoint(1), 5); }, 1 },
        { "another window takes the focus", [&] { other_window.emplace(other, Rect(400, 40, 500, 140)); }, 1 },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.GetScrollBar().SetPosition(0);
        PumpFor(30); // a click acts on the rows shown: they are painted first
        ClickItem(1);
        ASSERT_EQ(list.GetCursor(), 1);
        ClickAgain(1);
        c.act();
        EXPECT_TRUE(EditorStaysClosed());
        EXPECT_EQ(list.GetCursor(), c.cursor);
        ClickItem(0); // away again
    }
    EXPECT_TRUE(renames.empty());
}

// The wheel is the user doing something else even where nothing scrolls.
TEST_F(FileListRenameGui, AWheelTurnOverAListThatCannotScrollDropsTheRename)
{
    ASSERT_LE(list.GetScrollBar().GetTotal(), list.GetScrollBar().GetPage()) << "the list must not scroll";
    for(unsigned button : { 4u, 5u }) {
        SCOPED_TRACE(button == 4 ? "up" : "down");
        ClickItem(1);
        ASSERT_EQ(list.GetCursor(), 1);
        ClickAgain(1);
        Click(window->GetWindow(), ItemPoint(1), button);
        EXPECT_TRUE(EditorStaysClosed());
        EXPECT_EQ(list.GetCursor(), 1);
        ClickItem(0); // away again
    }
    EXPECT_TRUE(renames.empty());
}

// Down moves the cursor as a click on the next entry would: it takes the typed name for the
// entry the editor was opened on, and no editor stays behind on it.
TEST_F(FileListRenameGui, DownRenamesTheEntryTheEditorWasOpenedOnAndMovesTheCursor)
{
    ClickItem(1);
    ClickAgain(1);
    ASSERT_TRUE(EditorOpens());
    TypeText("todo");
    TypeKey(XK_Down);
    ASSERT_TRUE(PumpUntil([&] { return list.GetCursor() == 2; })) << "Down still moves the cursor";
    EXPECT_FALSE(list.IsRenaming());
    ASSERT_TRUE(PumpUntil([&] { return !renames.empty(); }));
    TypeKey(XK_Return);
    PumpFor(100);
    EXPECT_EQ(renames, (std::vector<std::pair<std::string, std::string>>{ { "notes.txt", "todo.txt" } }));
}

TEST_F(FileListRenameGui, AClickElsewhereAcceptsTheOpenRename)
{
    ClickItem(0);
    ClickAgain(0);
    ASSERT_TRUE(EditorOpens());
    TypeText("x");
    ClickAgain(1);
    ASSERT_TRUE(PumpUntil([&] { return !renames.empty(); }));
    EXPECT_EQ(renames, (std::vector<std::pair<std::string, std::string>>{ { "report.pdf", "x.pdf" } }));
    EXPECT_EQ(list.GetCursor(), 1);
    EXPECT_TRUE(EditorStaysClosed()) << "that click starts no new rename";
}

// The edit lasts while its entry stays where the editor opened on it: a wider list keeps it
// (the editor takes the new width), rows that reflow the entry into another column or a sort
// that moves it end it, as a cancel.
TEST_F(FileListRenameGui, TheEditLastsWhileItsEntryStaysInPlace)
{
    struct ReverseNames : FileList::Order {
        bool Less(const FileList::File& a, const FileList::File& b) const override { return a.name > b.name; }
    };
    const Rect placed = list.GetRectOnScreen();
    auto resize = [&](int cx, int cy) {
        Size view = list.GetViewSize();
        list.SetRect(Rect(placed.TopLeft(), Size(cx, cy)));
        ASSERT_TRUE(PumpUntil([&] { return list.GetViewSize() != view; }));
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        bool stays;
    } cases[] = {
        { "a wider list", [&] { resize(placed.Width() + 80, placed.Height()); }, true },
        { "rows that reflow it into the second column", [&] { resize(placed.Width(), 3 * list.GetItemHeight()); },
          false },
        { "a sort that moves it", [&] { list.Sort(ReverseNames()); }, false },
    };
    list.SetColumnCount(2);
    for(const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.SetCursor(list.Find("folder"));
        ASSERT_EQ(list.GetItemRect(list.GetCursor()).left, 0) << "in the first column";
        list.StartRename();
        ASSERT_TRUE(list.IsRenaming());
        c.act();
        int i = list.Find("folder");
        EXPECT_EQ(list.IsRenaming(), c.stays);
        if(c.stays) {
            Rect item = list.GetItemRect(i);
            Rect editor = list.editor.GetRectInParent();
            EXPECT_EQ(editor.right, item.right);
            EXPECT_EQ(editor.left, item.left + list.iconwidth + 2);
            EXPECT_GE(editor.top, item.top - 2);
            EXPECT_LE(editor.bottom, item.bottom + 2);
        }
        TypeText("x");
        TypeKey(XK_Return);
        PumpFor(100);
        EXPECT_EQ(renames.size(), c.stays ? 1u : 0u);
        renames.clear();
        list.EndRename();
        list.SetRect(placed);
        PumpFor(100);
    }
}

// F6 or a program may start a rename on a cursor entry scrolled out of view: the list
// shows it first, so the editor never opens out of sight.
TEST_F(FileListRenameGui, TheEditorOpensOnlyOnAnEntryInView)
{
    for(int i = 0; i < 40; i++)
        list.Add(("more" + std::to_string(i) + ".txt").c_str(), Image(), GetStandardFont(), Color(0, 0, 0), false, 10,
                 Qor::Time(), Color(), "", GetStandardFont(), Value(), Color(), false, false);
    for(int cursor : { 1, 35 }) {
        SCOPED_TRACE(cursor);
        list.SetCursor(cursor);
        list.GetScrollBar().SetPosition(cursor < 20 ? 20 : 0);
        ASSERT_TRUE(list.GetItemRect(cursor).IsEmpty() || list.GetItemRect(cursor).left >= list.GetViewSize().cx)
            << "out of view";
        list.StartRename();
        ASSERT_TRUE(list.IsRenaming());
        Rect item = list.GetItemRect(cursor);
        Rect editor = list.editor.GetRectInParent();
        EXPECT_GE(cursor, list.GetFirstVisible());
        EXPECT_LE(item.bottom, list.GetViewSize().cy);
        EXPECT_LE(item.right, list.GetViewSize().cx);
        EXPECT_EQ(editor.left, item.left + list.iconwidth + 2);
        EXPECT_GE(editor.top, item.top - 2);
        EXPECT_LE(editor.bottom, item.bottom + 2);
        list.EndRename();
    }
}

// Clearing a scrolled list while an edit is open ends the edit as its scroll back to the
// top does; the focus comes back to the list without a cursor on an entry that is gone.
TEST_F(FileListRenameGui, ClearingTheListEndsTheEditAndLeavesNoCursor)
{
    for(int i = 0; i < 40; i++)
        list.Add(("more" + std::to_string(i) + ".txt").c_str(), Image(), GetStandardFont(), Color(0, 0, 0), false, 10,
                 Qor::Time(), Color(), "", GetStandardFont(), Value(), Color(), false, false);
    list.SetCursor(30);
    list.StartRename();
    ASSERT_TRUE(list.IsRenaming());
    ASSERT_GT(list.GetFirstVisible(), 0);
    list.Clear();
    EXPECT_FALSE(list.IsRenaming());
    EXPECT_EQ(list.GetCursor(), -1);
    ASSERT_TRUE(PumpUntil([&] { return list.HasFocus(); }));
    EXPECT_EQ(list.GetCursor(), -1);
    TypeKey(XK_Return);
    PumpFor(50);
    EXPECT_TRUE(renames.empty());
}

} // namespace
