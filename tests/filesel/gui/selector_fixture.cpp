// The file selector fixture.
#include "tests/filesel/gui/selector_fixture.h"

#include "ctrl/timer/timer.h"
#include "ctrl/x11/events/x_events.h"
#include "foundation/callback_action.h"
#include "widgets/button/button.h"
#include "widgets/richview/rich_text_view.h"

#include "tests/support/lambda_callback.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

namespace QorTest {

using namespace Qor;

// Runs in the test's own thread of control, but a failed ASSERT returns from this helper alone:
// the failure is recorded and the calling test goes on. The default size 0 makes an empty file.
void SelectorTest::MakeFile(const char* name, int size) const
{
    std::ofstream out(dir.Path(name));
    out << std::string((size_t)size, 'x');
    ASSERT_TRUE(out.good()) << name;
}

// mkdir makes one level and fails on a folder that exists, so a nested name needs its parent made
// first and a name can be used once per test.
void SelectorTest::MakeFolder(const char* name) const { ASSERT_EQ(mkdir(dir.Path(name).c_str(), 0755), 0) << name; }

bool SelectorTest::Exists(const char* name) const
{
    struct stat s;
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return lstat(dir.Path(name).c_str(), &s) == 0;
}

std::vector<std::string> SelectorTest::FolderNames(const char* folder) const
{
    std::vector<std::string> found;
    // A folder that cannot be opened gives the same empty result as an empty one.
    if(DIR* d = opendir(dir.Path(folder).c_str())) {
        while(dirent* e = readdir(d))
            if(strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                found.push_back(e->d_name);
        closedir(d);
    }
    // readdir promises no order; sorting lets a test compare with a fixed list.
    std::sort(found.begin(), found.end());
    return found;
}

namespace {

// The zero padding keeps name order equal to number order up to 999: 7 gives "z007.txt", 12 gives
// "z012.txt", both after charlie.txt.
std::string MoreName(int k)
{
    char name[16];
    snprintf(name, sizeof(name), "z%03d.txt", k);
    return name;
}

} // namespace

void RenameSelectorTest::MakeNamesFolder(const char* folder, int more) const
{
    // The folder has to come first, since opening a file for writing does not create its parent.
    MakeFolder(folder);
    for(const std::string& n : names)
        MakeFile((std::string(folder) + "/" + n).c_str(), 1);
    for(int k = 1; k <= more; k++)
        MakeFile((std::string(folder) + "/" + MoreName(k)).c_str(), 1);
}

bool RenameSelectorTest::OpenNamesFolder(FileSel& fs, const char* folder, int more)
{
    MakeNamesFolder(folder, more);
    return OpenSelector(fs, PathOf(folder));
}

bool RenameSelectorTest::ClickBravoTwice(FileSel& fs, const char* folder, Point& bravo, Point& alpha, int more)
{
    if(!OpenNamesFolder(fs, folder, more))
        return false;
    // Both points are taken before the first click, so a caller can click alpha at once, without a
    // lookup between the second click and its own input.
    bravo = EntryPoint(fs, FindListed(fs, "bravo.txt"));
    alpha = EntryPoint(fs, FindListed(fs, "alpha.txt"));
    Click(GetHostWindow(fs), bravo);
    // The cursor on bravo.txt proves that the first click was handled; without this wait both
    // clicks could arrive together.
    if(!PumpUntil([&] { return CursorName(fs) == "bravo.txt"; }))
        return false;
    PumpFor(int(DOUBLE_CLICK_MS) + 100); // no double click
    Click(GetHostWindow(fs), bravo);
    return true;
}

void RenameSelectorTest::TypeZzAndClick(FileSel& fs, Point elsewhere)
{
    // The letters are sent before the click, so an editor that is open gets them and then loses
    // the focus. The 200 ms of pumping let a rename happen, if one is going to, before
    // NothingRenamed looks at the disk.
    TypeText("zz");
    Click(GetHostWindow(fs), elsewhere);
    PumpFor(200);
}

// The result starts as the absence of zz.txt and can then only turn false, so a single missing
// name decides it. Pass the same `more` as when the folder was filled.
bool RenameSelectorTest::NothingRenamed(const char* folder, int more) const
{
    std::string in = std::string(folder) + "/";
    bool all = !Exists((in + "zz.txt").c_str());
    for(const std::string& n : names)
        all = all && Exists((in + n).c_str());
    for(int k = 1; k <= more; k++)
        all = all && Exists((in + MoreName(k)).c_str());
    return all;
}

// Unlike ClickBravoTwice this pumps after the second click until the list reports a rename, so the
// editor is open when it returns true. Each wait gives up after 5 seconds.
bool OpenEditorOnBravo(FileSel& fs)
{
    Point bravo = EntryPoint(fs, FindListed(fs, "bravo.txt"));
    Click(GetHostWindow(fs), bravo);
    if(!PumpUntil([&] { return CursorName(fs) == "bravo.txt"; }, 5000))
        return false;
    PumpFor(int(DOUBLE_CLICK_MS) + 100);
    Click(GetHostWindow(fs), bravo);
    return PumpUntil([&] { return fs.list.IsRenaming(); }, 5000);
}

std::vector<std::string> ListedNames(const FileSel& fs)
{
    std::vector<std::string> names;
    for(int i = 0; i < fs.list.GetCount(); i++)
        names.push_back(fs.list.GetFile(i).name.Begin());
    return names;
}

std::string CursorName(const FileSel& fs)
{
    int c = fs.list.GetCursor();
    return c >= 0 ? fs.list.GetFile(c).name.Begin() : "";
}

int FindListed(const FileSel& fs, const char* name)
{
    for(int i = 0; i < fs.list.GetCount(); i++)
        if(fs.list.GetFile(i).name == name)
            return i;
    return -1;
}

std::string Shown(const Label& l) { return l.GetText().Begin(); }

namespace {

// A point on the screen in the host window of top.
Point InWindow(Point screen, const Ctrl& top)
{
    // Both points are in screen coordinates, so subtracting the window's corner is enough: (120,
    // 90) with the window at (100, 50) gives (20, 40).
    Rect r = top.GetRectOnScreen();
    return Point(screen.x - r.left, screen.y - r.top);
}

} // namespace

// The item's rectangle is relative to the list's view, so the view's corner is added to get a
// screen point before InWindow makes it relative to the host window. i must be the index of a
// listed entry.
Point EntryPoint(const FileSel& fs, int i)
{
    Rect view = fs.list.GetViewRectOnScreen();
    Point p = fs.list.GetItemRect(i).CenterPoint();
    return InWindow(Point(p.x + view.left, p.y + view.top), fs);
}

Point CtrlPoint(const FileSel& fs, const Ctrl& c) { return InWindow(c.GetRectOnScreen().CenterPoint(), fs); }

Point PlacePoint(const FileSel& fs, int row)
{
    Rect view = fs.places.GetViewRectOnScreen();
    // Aims 30 pixels in from the left edge and at half the row's height: a row at 40 that is 20
    // high is hit at 50.
    return InWindow(Point(view.left + 30, view.top + fs.places.GetLineY(row) + fs.places.GetRowHeight(row) / 2), fs);
}

bool OpenSelector(FileSel& fs, const String& folder)
{
    fs.SetFolder(folder);
    if(!OpenInputWindow(fs, Rect(0, 0, 800, 520)))
        return false;
    // The point lies near the top of the 800 by 520 window opened above; the short pump lets the
    // pointer's arrival be handled before a test sends keys.
    MovePointer(GetHostWindow(fs), Point(400, 10));
    PumpFor(20);
    return true;
}

namespace {

// Lives on RunSelector's stack. Its address is also the id of the timers that use it, so one
// CancelTimers call ends them all.
struct RunGuard {
    FileSel* fs;
    bool fired = false;
};

// Ends the innermost loop (a prompt the test did not expect) and then the selector's,
// again and again until the run is over.
void EndStuckRun(RunGuard* g)
{
    g->fired = true;
    // With an unexpected prompt open, the first call ends the prompt's loop and a call 200 ms
    // later finds the selector's own loop and breaks it with -1.
    Ctrl* loop = LoopCtrl();
    if(loop && loop != g->fs)
        loop->EndLoop(0);
    else
        g->fs->Break(-1);
    // Arms itself again because the step may go on and open another prompt after the first is
    // ended.
    ScheduleTimer(200, MakeCallbackArg(&EndStuckRun, g), g);
}

} // namespace

int RunSelector(FileSel& fs, std::function<void(FileSel&)> step, int limit_ms)
{
    RunGuard guard{ &fs };
    ScheduleTimer(limit_ms, MakeCallbackArg(&EndStuckRun, &guard), &guard);
    // The script has to exist before RunLoop, which does not return until the selector ends.
    DialogScript<FileSel> script([&](FileSel& d) {
        MovePointer(GetHostWindow(d), Point(400, 10));
        PumpFor(10);
        step(d);
    });
    int code = fs.RunLoop();
    // Must come before guard goes out of scope, as a pending timer holds a pointer to it.
    CancelTimers(&guard);
    EXPECT_TRUE(script.Ran()) << "the selector never opened";
    EXPECT_FALSE(guard.fired) << "the selector's run did not end";
    fs.Close();
    return code;
}

namespace {

// Clicks the prompt's button of that label; the prompt's text goes to text.
void AnswerPrompt(PromptDlgWnd__& d, const char* button, std::string& text)
{
    // Looks at the prompt's direct children and stores the text during the walk, so the text is
    // recorded even when no button has the label.
    Button* answer = nullptr;
    for(Ctrl* c = d.GetFirstChild(); c; c = c->GetNext()) {
        if(auto* b = dynamic_cast<Button*>(c); b && b->GetLabel() == button)
            answer = b;
        else if(auto* t = dynamic_cast<RichTextCtrl*>(c))
            text = String(t->GetText().GetPlainText()).Begin();
    }
    if(answer)
        Click(GetHostWindow(d), InWindow(answer->GetRectOnScreen().CenterPoint(), d));
    else
        ADD_FAILURE() << "the prompt has no button " << button;
}

} // namespace

// seen is held by reference and button as a bare pointer, so both must outlive this object. ran is
// set before the click, so it tells that the prompt opened even if the button is missing.
PromptAnswer::PromptAnswer(PromptSeen& seen, const char* button)
    : script([&seen, button](PromptDlgWnd__& d) {
          seen.ran = true;
          AnswerPrompt(d, button, seen.text);
      })
{}

PromptsAnswered::PromptsAnswered(const char* button) : button(button)
{
    // this is both the argument and the timer's id, which is how the destructor stops the polling
    // before the object is gone.
    ScheduleTimer(20, MakeCallbackArg(&PromptsAnswered::Poll, this), this);
}

PromptsAnswered::~PromptsAnswered() { CancelTimers(this); }

void PromptsAnswered::Poll(PromptsAnswered* p)
{
    for(Ctrl* c : GetTopCtrls()) {
        auto* d = dynamic_cast<PromptDlgWnd__*>(c);
        WindowMapEntry* e = d ? GetWindowMapEntry(*d) : nullptr;
        // Waits until the prompt is exposed, so that the click meets a window on the screen.
        // Comparing with answered keeps a prompt that is still closing from being clicked and
        // counted again at the next poll, 20 ms later.
        if(e && e->exposed && d->IsVisible() && GetHostWindow(*d) != p->answered) {
            p->answered = GetHostWindow(*d);
            // The string is added before the prompt is read, so texts grows by one per answered
            // prompt even if no text is found.
            AnswerPrompt(*d, p->button, p->texts.emplace_back());
        }
    }
    ScheduleTimer(20, MakeCallbackArg(&PromptsAnswered::Poll, p), p);
}

} // namespace QorTest
