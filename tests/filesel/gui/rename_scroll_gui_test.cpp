// The rename editor and its entry on a real X server: a wheel turn over the places list
// drops a rename that waits to open (and after a first click only scrolls the places), and
// a scroll of the list ends an open edit, so the editor never stands over another entry's
// row and what is typed next renames no entry the user does not see under it.
#include "tests/filesel/gui/selector_fixture.h"

#include <functional>
#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

// Besides alpha.txt, bravo.txt and charlie.txt: a folder of 150 files, more than the list shows.
constexpr int MORE = 147;

class RenameScrollGuiTest : public RenameSelectorTest {
protected:
    // Rows enough for the places list to scroll.
    void AddPlaces(FileSel& fs)
    {
        for(int i = 0; i < 40; i++)
            fs.AddPlace(PathOf(("place" + std::to_string(i)).c_str()), Image(), ("Place " + std::to_string(i)).c_str(),
                        "PLACES:FOLDER", -1);
    }
    static Point PlacesPoint(const FileSel& fs) { return CtrlPoint(fs, fs.places); }
    static Point ListPoint(const FileSel& fs) { return CtrlPoint(fs, fs.list); }
    // A point in the trough of the list's scroll bar, below the thumb at the top.
    static Point TroughPoint(FileSel& fs)
    {
        Rect bar = fs.list.GetScrollBar().GetRectOnScreen();
        Rect top = fs.GetRectOnScreen();
        return Point(bar.CenterPoint().x - top.left, bar.top + bar.Height() * 3 / 4 - top.top);
    }
};

// The editor is closed or stands on the row of that entry, in view, and on no other row.
bool EditorOnlyOver(const FileSel& fs, const char* name)
{
    if(!fs.list.IsRenaming())
        return true;
    int i = FindListed(fs, name);
    if(i < fs.list.GetFirstVisible())
        return false;
    Rect item = fs.list.GetItemRect(i);
    Rect editor = fs.list.editor.GetRectInParent();
    Size view = fs.list.GetViewSize();
    // The editor's frame may reach a pixel or two past a row as tall as the font.
    return item.bottom <= view.cy && item.right <= view.cx && editor.top >= item.top - 2 &&
           editor.bottom <= item.bottom + 2 && editor.left >= item.left && editor.right <= item.right;
}

// A wheel turn over the places list right after the second click on the cursor entry drops
// the waiting rename as one over the file list does, in open and in save mode; after a first
// click it only scrolls the places. The turn is sent with the second click, so that both
// arrive well within the rename's delay.
TEST_F(RenameScrollGuiTest, AWheelTurnOverThePlacesDropsAWaitingRename)
{
    struct Case {
        const char* folder; // each its own, so that a rename in one leaves the next alone
        int mode;
        unsigned button; // 4 turns the wheel up, 5 down
        bool second;     // the turn follows the second click on bravo.txt, else the first
    } cases[] = {
        { "open-down", FileSel::MODE_OPEN, 5, true },   { "open-up", FileSel::MODE_OPEN, 4, true },
        { "save-down", FileSel::MODE_SAVE, 5, true },   { "save-up", FileSel::MODE_SAVE, 4, true },
        { "open-first", FileSel::MODE_OPEN, 5, false }, { "save-first", FileSel::MODE_SAVE, 4, false },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        FileSel fs;
        fs.mode = c.mode;
        AddPlaces(fs);
        PromptsAnswered prompts("Cancel");
        Point bravo, alpha;
        if(c.second)
            ASSERT_TRUE(ClickBravoTwice(fs, c.folder, bravo, alpha, MORE));
        else {
            ASSERT_TRUE(OpenNamesFolder(fs, c.folder, MORE));
            ASSERT_NE(CursorName(fs), "bravo.txt");
            bravo = EntryPoint(fs, FindListed(fs, "bravo.txt"));
            alpha = EntryPoint(fs, FindListed(fs, "alpha.txt"));
            Click(GetHostWindow(fs), bravo);
        }
        // Both lists can scroll, the places from their middle in either direction.
        ScrollBar& places_bar = fs.places.GetScrollBar();
        ASSERT_GT(places_bar.GetTotal(), places_bar.GetPage());
        ASSERT_GT(fs.list.GetScrollBar().GetTotal(), fs.list.GetScrollBar().GetPage());
        places_bar.SetPosition(places_bar.GetTotal() / 3);
        int places_at = fs.places.GetScrollPos();
        Click(GetHostWindow(fs), PlacesPoint(fs), c.button);
        ASSERT_TRUE(PumpUntil([&] { return fs.places.GetScrollPos() != places_at; }, 5000));
        EXPECT_EQ(fs.places.GetScrollPos() < places_at, c.button == 4);
        EXPECT_EQ(fs.list.GetFirstVisible(), 0) << "the file list did not scroll";
        EXPECT_EQ(CursorName(fs), "bravo.txt");
        PumpFor(1200);
        EXPECT_FALSE(fs.list.IsRenaming());
        TypeZzAndClick(fs, alpha);
        EXPECT_TRUE(NothingRenamed(c.folder, MORE));
        EXPECT_TRUE(prompts.texts.empty());
        fs.Close();
    }
}

// Elsewhere over the dialog too: over a field that has no use for the wheel, over the edge
// of its frame, and over a label, where the turn reaches the dialog itself.
TEST_F(RenameScrollGuiTest, AWheelTurnElsewhereOverTheDialogDropsAWaitingRename)
{
    struct Case {
        const char* folder; // each its own, so that a rename in one leaves the next alone
        Point (*over)(const FileSel& fs);
    } cases[] = {
        { "file-field", [](const FileSel& fs) { return CtrlPoint(fs, fs.file); } },
        { "file-field-edge",
          [](const FileSel& fs) -> Point {
              Rect r = fs.file.GetRectOnScreen();
              Rect top = fs.GetRectOnScreen();
              return Point(r.left - top.left, r.CenterPoint().y - top.top);
          } },
        { "sort-label", [](const FileSel& fs) { return CtrlPoint(fs, fs.sort_lbl); } },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        FileSel fs;
        PromptsAnswered prompts("Cancel");
        Point bravo, alpha;
        ASSERT_TRUE(ClickBravoTwice(fs, c.folder, bravo, alpha));
        Click(GetHostWindow(fs), c.over(fs), 5);
        PumpFor(1200);
        EXPECT_FALSE(fs.list.IsRenaming());
        EXPECT_EQ(CursorName(fs), "bravo.txt");
        TypeZzAndClick(fs, alpha);
        EXPECT_TRUE(NothingRenamed(c.folder));
        EXPECT_TRUE(prompts.texts.empty());
        fs.Close();
    }
}

// With the editor open on bravo.txt, a scroll of the list ends the edit, whatever was typed:
// the editor never stands over another entry's row, the list has the focus, and Enter or
// typing renames nothing. So also for a turn right after the editor opened.
TEST_F(RenameScrollGuiTest, AScrollOfTheListEndsTheOpenEdit)
{
    struct Case {
        const char* folder; // each its own, so that a rename in one leaves the next alone
        const char* typed;  // into the editor before the scroll
        std::function<void(FileSel&)> scroll;
    } cases[] = {
        { "two-wheel-turns", "zz",
          [](FileSel& fs) {
              Click(GetHostWindow(fs), ListPoint(fs), 5);
              Click(GetHostWindow(fs), ListPoint(fs), 5);
          } },
        { "trough", "zz", [](FileSel& fs) { Click(GetHostWindow(fs), TroughPoint(fs)); } },
        { "turn-as-it-opens", "", [](FileSel& fs) { Click(GetHostWindow(fs), ListPoint(fs), 5); } },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        FileSel fs;
        PromptsAnswered prompts("Cancel");
        Point bravo, alpha;
        ASSERT_TRUE(ClickBravoTwice(fs, c.folder, bravo, alpha, MORE));
        ASSERT_TRUE(PumpUntil([&] { return fs.list.IsRenaming(); }, 5000));
        ASSERT_EQ(String(fs.list.editor.GetText()), "bravo.txt");
        TypeText(c.typed);
        c.scroll(fs);
        bool over_its_entry = true;
        ASSERT_TRUE(PumpUntil(
            [&] {
                over_its_entry = over_its_entry && EditorOnlyOver(fs, "bravo.txt");
                return fs.list.GetFirstVisible() > FindListed(fs, "bravo.txt");
            },
            5000))
            << "the list scrolls bravo.txt out of view";
        PumpFor(100);
        EXPECT_TRUE(over_its_entry && EditorOnlyOver(fs, "bravo.txt"));
        EXPECT_FALSE(fs.list.IsRenaming());
        EXPECT_TRUE(fs.list.HasFocus());
        if(!*c.typed)
            TypeText("zz");
        TypeKey(XK_Return);
        PumpFor(300);
        EXPECT_TRUE(NothingRenamed(c.folder, MORE));
        EXPECT_TRUE(prompts.texts.empty());
        fs.Close();
    }
}

} // namespace
