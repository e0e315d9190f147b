// A click on the file list acts on what the user saw under the pointer, through the real
// selector without a window manager and under openbox, in open and save mode: a double click
// on empty space opens and saves nothing, also when it ends a rename whose relisting fills
// that space (the search cleared, another program adding a file), and a double click that
// comes while a large folder is listed again after a rename, before the new rows are
// painted, opens the entry the old rows showed there. So does one made while the new rows
// are on their way to the screen: rows count as shown only once the X server has drawn them.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/private_server_run.h"

#include "ctrl/x11/events/x_events.h"
#include "foundation/values/value_rep.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;
using Clock = std::chrono::steady_clock;

class ClickShownTest : public SelectorTest {
protected:
    void CheckEmptySpace(int mode);
    void CheckLargeFolder(int mode);
    void CheckClickAsRowsAreDrawn();
};

// Under openbox the test body runs in a child on openbox's server: there the fixture takes
// that display, and the parent, which only starts it, needs none.
class ClickShownUnderOpenbox : public ClickShownTest {
protected:
    void SetUp() override
    {
        if(IsPrivateServerChild()) {
            ASSERT_TRUE(RequireDisplay());
        }
    }
};

void DoubleClick(FileSel& fs, Point p)
{
    Click(GetHostWindow(fs), p);
    Click(GetHostWindow(fs), p);
}

// Opens the rename editor on the entry of that name by F6 and types over its stem.
void RenameByF6(FileSel& fs, const char* name, const char* typed)
{
    Click(GetHostWindow(fs), EntryPoint(fs, FindListed(fs, name)));
    ASSERT_TRUE(PumpUntil([&] { return CursorName(fs) == name; }, 5000)) << name;
    TypeKey(XK_F6);
    ASSERT_TRUE(PumpUntil([&] { return fs.list.IsRenaming(); }, 5000)) << "the editor opened";
    TypeText(typed);
    std::string renamed = std::string(typed) + ".txt";
    ASSERT_TRUE(PumpUntil([&] { return String(fs.list.editor.GetText()) == renamed.c_str(); }, 5000));
}

void ClickShownTest::CheckEmptySpace(int mode)
{
    struct Way {
        const char* name;
        // Runs in the selector over alpha.txt to delta.txt; ends with a double click on empty
        // space of the list, which acts on nothing: the test then cancels the dialog.
        std::function<void(FileSel&, const std::string& folder)> act;
        std::vector<std::string> on_disk; // the folder afterwards
    } ways[] = {
        // The search shows bravo.txt alone; the rename clears it, and the relisting puts
        // delta.txt where the space was.
        { "search-rename",
          [](FileSel& fs, const std::string&) {
              TypeText("br");
              ASSERT_TRUE(PumpUntil([&] { return ListedNames(fs) == std::vector<std::string>{ "bravo.txt" }; }, 5000));
              RenameByF6(fs, "bravo.txt", "qq");
              DoubleClick(fs, EntryPoint(fs, 2));
          },
          { "alpha.txt", "charlie.txt", "delta.txt", "qq.txt" } },
        // Another program adds a file while the editor is open: the relisting holds one entry
        // more, and the renamed one comes to the space below the last entry.
        { "file-added-rename",
          [this](FileSel& fs, const std::string& folder) {
              RenameByF6(fs, "bravo.txt", "qq");
              MakeFile((folder + "/echo.txt").c_str());
              DoubleClick(fs, EntryPoint(fs, 4));
          },
          { "alpha.txt", "charlie.txt", "delta.txt", "echo.txt", "qq.txt" } },
        // A name in the file field, one that exists and one that does not: the double click
        // on empty space neither saves nor opens it.
        { "typed-existing-name",
          [](FileSel& fs, const std::string&) {
              TypeKey(XK_f, { XK_Alt_L });
              ASSERT_TRUE(PumpUntil([&] { return fs.file.HasFocus(); }, 5000));
              TypeText("bravo.txt");
              ASSERT_TRUE(PumpUntil([&] { return String(fs.file.GetText()) == "bravo.txt"; }, 5000));
              DoubleClick(fs, EntryPoint(fs, 5));
          },
          { "alpha.txt", "bravo.txt", "charlie.txt", "delta.txt" } },
        { "typed-new-name",
          [](FileSel& fs, const std::string&) {
              TypeKey(XK_f, { XK_Alt_L });
              ASSERT_TRUE(PumpUntil([&] { return fs.file.HasFocus(); }, 5000));
              TypeText("new.txt");
              ASSERT_TRUE(PumpUntil([&] { return String(fs.file.GetText()) == "new.txt"; }, 5000));
              DoubleClick(fs, EntryPoint(fs, 5));
          },
          { "alpha.txt", "bravo.txt", "charlie.txt", "delta.txt" } },
    };
    for(const Way& w : ways) {
        std::string folder = std::string(mode == FileSel::MODE_SAVE ? "save-" : "open-") + w.name;
        SCOPED_TRACE(folder);
        MakeFolder(folder.c_str());
        for(const char* n : { "alpha.txt", "bravo.txt", "charlie.txt", "delta.txt" })
            MakeFile((folder + "/" + n).c_str(), 1);
        FileSel fs;
        fs.mode = mode;
        fs.SetFolder(PathOf(folder.c_str()));
        PromptsAnswered prompts("OK");
        bool open_after = false;
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                fs.list.SetFocus();
                w.act(d, folder);
                EXPECT_TRUE(PumpUntil([&] { return !d.list.IsRenaming(); }, 5000)) << "the edit ended";
                PumpFor(int(DOUBLE_CLICK_MS) + 300);
                open_after = d.IsOpen() && d.IsInLoop();
                MovePointer(GetHostWindow(d), EntryPoint(d, 0));
                TypeKey(XK_Escape);
            },
            15000);
        EXPECT_TRUE(open_after) << "the double click on empty space ended the dialog";
        EXPECT_EQ(code, IDCANCEL) << (fs.result.GetCount() ? fs.result[0].Begin() : "");
        EXPECT_EQ(prompts.texts, std::vector<std::string>{}) << "nothing asked";
        EXPECT_EQ(FolderNames(folder.c_str()), w.on_disk);
    }
}

// The standard file system, whose listing of the folder after a rename ends only after the
// user's double click, sent 0.4 s after the Return that renamed: the program is still busy
// listing when the click comes, and the rows it shows are the old ones.
class ClickDuringListing : public FileSystemInfo {
public:
    Window window = 0;
    Point at;
    Clock::time_point return_sent;
    bool armed = false;
    bool clicked = false;

    OwnedArray<FileSystemEntry> ListEntries(const String& mask, int max_count) override
    {
        OwnedArray<FileSystemEntry> entries = FileSystemInfo::ListEntries(mask, max_count);
        if(armed && mask.EndsWith("/*")) {
            armed = false;
            std::this_thread::sleep_until(return_sent + std::chrono::milliseconds(400));
            Click(window, at);
            Click(window, at);
            clicked = true;
        }
        return entries;
    }
};

void ClickShownTest::CheckLargeFolder(int mode)
{
    const int count = 100000;
    std::string folder = mode == FileSel::MODE_SAVE ? "save-large" : "open-large";
    MakeFolder(folder.c_str());
    auto name = [](int k) {
        char n[16];
        snprintf(n, sizeof(n), "f%06d.txt", k);
        return std::string(n);
    };
    for(int k = 0; k < count; k++) {
        int fd = open(dir.Path((folder + "/" + name(k)).c_str()).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << name(k);
        close(fd);
    }
    ClickDuringListing listing;
    FileSel fs;
    fs.filesystem = &listing;
    fs.mode = mode;
    fs.SetFolder(PathOf(folder.c_str()));
    PromptsAnswered prompts("OK");
    int code = RunSelector(
        fs,
        [&](FileSel& d) {
            fs.list.SetFocus();
            RenameByF6(d, "f000001.txt", "zz");
            ASSERT_EQ(d.list.GetFirstVisible(), 0);
            ASSERT_EQ(ListedNames(d)[3], "f000003.txt");
            listing.window = GetHostWindow(d);
            listing.at = EntryPoint(d, 3);
            listing.armed = true;
            listing.return_sent = Clock::now();
            TypeKey(XK_Return);
        },
        60000);
    EXPECT_TRUE(listing.clicked) << "the folder was listed again after the rename";
    EXPECT_GT(FindListed(fs, "zz.txt"), 1000) << "the renamed entry sorts far below the rows shown";
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(fs.result.GetCount(), 1);
    if(fs.result.GetCount() == 1) {
        EXPECT_EQ(std::string(fs.result[0].Begin()), "f000003.txt") << "the entry shown under the double click";
    }
    std::vector<std::string> asked;
    if(mode == FileSel::MODE_SAVE)
        asked.push_back(dir.Path((folder + "/f000003.txt").c_str()) + " already exists.\nDo you want to continue ?");
    EXPECT_EQ(prompts.texts, asked);
    EXPECT_TRUE(Exists((folder + "/zz.txt").c_str()));
    EXPECT_FALSE(Exists((folder + "/f000001.txt").c_str()));
    EXPECT_TRUE(Exists((folder + "/f000003.txt").c_str()));
}

// The list's display, wrapped: it makes the user's double click while the list paints the
// rows of the relisting after a rename (the renamed entry among them). The program has read
// its input for the turn, and the click comes after the list painted its new rows but before
// the server has drawn them: the user saw the old rows.
class ClickingDisplay : public Qor::Display {
public:
    FileSel* fs = nullptr;
    Point at;
    mutable bool armed = false;
    mutable bool clicked = false;

    void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override
    {
        fs->list.Paint(w, r, q, ink, paper, style);
        const FileList::File* f = GetRawValue<FileList::File>(q);
        if(armed && f && f->name == "zz.txt") {
            armed = false;
            DoubleClick(*fs, at);
            clicked = true;
            // The rest of the paint: the server stamps times in milliseconds, and a press in
            // the millisecond the drawing reached the screen counts as made on what it drew.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void PaintBackground(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override
    {
        fs->list.PaintBackground(w, r, q, ink, paper, style);
    }
    Size GetStandardSize(const Value& q) const override { return fs->list.GetStandardSize(q); }
};

void MakeEmptyFiles(const std::string& folder, int count)
{
    for(int k = 0; k < count; k++) {
        char n[24];
        snprintf(n, sizeof(n), "/f%06d.txt", k);
        int fd = open((folder + n).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << n;
        close(fd);
    }
}

// A double click on row 3 right as the relisting after a rename ends: made while the new
// rows are on their way to the screen it opens the entry the old rows showed there; made
// once the screen shows the new rows, the entry they show. The count puts the renamed entry
// far below the rows shown; the timing comes from the paint, not from the count.
void ClickShownTest::CheckClickAsRowsAreDrawn()
{
    const int count = 3000;
    struct Case {
        const char* name;
        bool in_paint; // the click comes during the paint, else once the new rows are drawn
    } cases[] = { { "during-paint", true }, { "after-drawn", false } };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFolder(c.name);
        MakeEmptyFiles(dir.Path(c.name), count);
        FileSel fs;
        ClickingDisplay display;
        display.fs = &fs;
        fs.list.SetDisplay(display);
        fs.SetFolder(PathOf(c.name));
        std::string expected = "f000003.txt";
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                d.list.SetFocus();
                RenameByF6(d, "f000001.txt", "zz");
                ASSERT_EQ(d.list.GetFirstVisible(), 0);
                ASSERT_EQ(ListedNames(d)[3], "f000003.txt");
                display.at = EntryPoint(d, 3);
                display.armed = c.in_paint;
                TypeKey(XK_Return);
                if(c.in_paint)
                    return;
                ASSERT_TRUE(
                    PumpUntil([&] { return CursorName(d) == "zz.txt" && d.list.GetFirstVisible() > 0; }, 10000));
                PumpFor(300); // painted, and drawn
                int row3 = d.list.GetFirstVisible() + 3;
                expected = ListedNames(d)[row3];
                DoubleClick(d, EntryPoint(d, row3));
            },
            30000);
        if(c.in_paint) {
            EXPECT_TRUE(display.clicked) << "the double click came as the new rows were painted";
        }
        EXPECT_EQ(code, IDOK);
        ASSERT_EQ(fs.result.GetCount(), 1);
        EXPECT_EQ(std::string(fs.result[0].Begin()), expected);
        EXPECT_NE(expected, "zz.txt");
    }
}

TEST_F(ClickShownTest, DoubleClickAsTheNewRowsAreDrawnActsOnTheRowsOnScreen) { CheckClickAsRowsAreDrawn(); }

TEST_F(ClickShownUnderOpenbox, DoubleClickAsTheNewRowsAreDrawnActsOnTheRowsOnScreen)
{
    if(RunUnderOpenbox(1024, 768, 120000))
        return;
    CheckClickAsRowsAreDrawn();
}

TEST_F(ClickShownTest, DoubleClickOnEmptySpaceActsOnNothingInOpenMode) { CheckEmptySpace(FileSel::MODE_OPEN); }

TEST_F(ClickShownTest, DoubleClickOnEmptySpaceActsOnNothingInSaveMode) { CheckEmptySpace(FileSel::MODE_SAVE); }

TEST_F(ClickShownTest, DoubleClickBeforeTheNewRowsArePaintedActsOnTheRowShownInOpenMode)
{
    CheckLargeFolder(FileSel::MODE_OPEN);
}

TEST_F(ClickShownTest, DoubleClickBeforeTheNewRowsArePaintedActsOnTheRowShownInSaveMode)
{
    CheckLargeFolder(FileSel::MODE_SAVE);
}

TEST_F(ClickShownUnderOpenbox, DoubleClickOnEmptySpaceActsOnNothingInOpenMode)
{
    if(RunUnderOpenbox(1024, 768, 120000))
        return;
    CheckEmptySpace(FileSel::MODE_OPEN);
}

TEST_F(ClickShownUnderOpenbox, DoubleClickOnEmptySpaceActsOnNothingInSaveMode)
{
    if(RunUnderOpenbox(1024, 768, 120000))
        return;
    CheckEmptySpace(FileSel::MODE_SAVE);
}

TEST_F(ClickShownUnderOpenbox, DoubleClickBeforeTheNewRowsArePaintedActsOnTheRowShownInOpenMode)
{
    if(RunUnderOpenbox(1024, 768, 200000))
        return;
    CheckLargeFolder(FileSel::MODE_OPEN);
}

TEST_F(ClickShownUnderOpenbox, DoubleClickBeforeTheNewRowsArePaintedActsOnTheRowShownInSaveMode)
{
    if(RunUnderOpenbox(1024, 768, 200000))
        return;
    CheckLargeFolder(FileSel::MODE_SAVE);
}

} // namespace
