// The keyboard after the file selector's prompts, as a program with a menu and the selector
// meets it: after Save As over an existing name, answered by Return, and after the prompt
// for a folder that cannot be read, the selector and then the main window take keys
// without a click, with the X focus on them. The keys come at a human pace, in one burst or
// while the program is busy; without a window manager and under openbox, where the
// selector's prompt also stands above the maximised selector.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/lambda_callback.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/private_server_run.h"
#include "tests/support/x11/typed_ahead.h"
#include "tests/widgets/gui/menu_and_field.h"

#include "widgets/menu/menu_bar.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qor;
using namespace QorTest;

// A program's main window: a menu whose entries run the selector, and a field that journals
// the keys that reach it.
struct ProgramWindow : MenuAndField<TopWindow> {
    FileSel fs;
    String folder;
    bool maximise = false;
    int counted = 0;
    std::vector<int> codes;

    ProgramWindow()
    {
        SetTitle("Program");
        bar.AddSubMenu(Lambda<Bar&>([this](Bar& b) {
               b.AddItem(Lambda([this] { SaveAs(); })).Text("Save &as").Key(K_CTRL | K_S);
               b.AddItem(Lambda([this] { OpenFile(); })).Text("&Open").Key(K_CTRL | K_O);
               b.AddItem(Lambda([this] { counted++; })).Text("&Count").Key(K_CTRL | K_K);
           }))
            .Text("&File");
    }
    void SaveAs()
    {
        fs.mode = FileSel::MODE_SAVE;
        fs.SetFolder(folder);
        fs.Open();
        fs.file.SetText(WString("taken.txt"));
        fs.file.SetFocus();
        Run();
    }
    // The list's cursor on the folder "gone", which is removed before Return opens it.
    void OpenFile()
    {
        fs.mode = FileSel::MODE_OPEN;
        fs.SetFolder(folder);
        fs.Open();
        fs.list.SetFocus();
        fs.list.SetCursor(FindListed(fs, "gone"));
        EXPECT_EQ(rmdir((folder + "/gone").Begin()), 0);
        Run();
    }
    void Run()
    {
        if(maximise) {
            fs.SetState(STATE_MAXIMIZED);
            fs.SyncState();
        }
        codes.push_back(fs.RunLoop());
        fs.Close();
    }
};

bool IsPromptOpen()
{
    for(Ctrl* c : GetTopCtrls())
        if(dynamic_cast<PromptDlgWnd__*>(c))
            return true;
    return false;
}

Burst Press(KeySym key) { return { KeyDown(key), KeyUp(key) }; }
Burst WithCtrl(KeySym key) { return { KeyDown(XK_Control_L), KeyDown(key), KeyUp(key), KeyUp(XK_Control_L) }; }
Burst Join(std::initializer_list<Burst> parts)
{
    Burst all;
    for(const Burst& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// After the selector closed: a menu shortcut and Down reach the main window, without a
// click, typed as the rest was.
void CheckMainWindowTakesKeys(ProgramWindow& w, Typing how)
{
    w.counted = 0;
    w.field.keys.clear();
    RunTypedAhead(w, Join({ WithCtrl(XK_k), Press(XK_Down) }), how, [&] { return w.counted == 1 && w.HasKey(K_DOWN); });
    EXPECT_EQ(w.counted, 1) << "the menu shortcut";
    EXPECT_TRUE(w.HasKey(K_DOWN));
    EXPECT_EQ(XInputFocus(), GetHostWindow(w)) << "the X focus is the main window's";
}

// Save As over an existing name: Return saves, Return answers the question.
void CheckOverwriteQuestion(ProgramWindow& w, Typing how)
{
    w.codes.clear();
    RunTypedAhead(w, Join({ WithCtrl(XK_s), Press(XK_Return), Press(XK_Return) }), how,
                  [&] { return !w.codes.empty() && !IsPromptOpen(); });
    EXPECT_EQ(w.codes, std::vector<int>{ IDOK }) << "saved";
    EXPECT_FALSE(w.fs.IsOpen());
    CheckMainWindowTakesKeys(w, how);
}

// A folder that cannot be read: its prompt closed by answer, then Escape closes the
// selector.
void CheckUnreadableFolder(ProgramWindow& w, const TempFolder& dir, KeySym answer, Typing how)
{
    ASSERT_EQ(mkdir(dir.Path("gone").c_str(), 0755), 0);
    w.codes.clear();
    RunTypedAhead(w, Join({ WithCtrl(XK_o), Press(XK_Return), Press(answer), Press(XK_Escape) }), how,
                  [&] { return !w.codes.empty() && !IsPromptOpen(); });
    EXPECT_EQ(w.codes, std::vector<int>{ IDCANCEL }) << "Escape closed the selector";
    CheckMainWindowTakesKeys(w, how);
}

void CheckEveryWay(ProgramWindow& w, const TempFolder& dir)
{
    for(Typing how : { Typing::HUMAN_PACE, Typing::BURST, Typing::WHILE_BUSY }) {
        SCOPED_TRACE(TypingName(how));
        {
            SCOPED_TRACE("overwrite question");
            CheckOverwriteQuestion(w, how);
        }
        for(KeySym answer : { XK_Return, XK_Escape }) {
            SCOPED_TRACE(std::string("unreadable folder, ") + XKeysymToString(answer));
            CheckUnreadableFolder(w, dir, answer, how);
        }
    }
}

using PromptFocusGuiTest = SelectorTest;

TEST_F(PromptFocusGuiTest, TheKeyboardComesBackAfterTheSelectorsPrompts)
{
    MakeFile("taken.txt", 4);
    ProgramWindow w;
    w.folder = Folder();
    OpenInput open(w, Rect(100, 100, 500, 300));
    ASSERT_TRUE(open.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    // Away from every window: without a window manager the keys would otherwise follow the
    // pointer, wherever the X focus is.
    MovePointer(root, Point(1010, 750));
    CheckEveryWay(w, dir);
}

// The windows the window manager stacks, bottom first (its frames' clients).
std::vector<Window> StackingOrder()
{
    std::vector<Window> order;
    String list = ReadProperty(root, "_NET_CLIENT_LIST_STACKING");
    const long* items = reinterpret_cast<const long*>(list.Begin());
    for(size_t i = 0; i < list.GetLength() / sizeof(long); i++)
        order.push_back(Window(items[i]));
    return order;
}

int StackPlace(Window w)
{
    std::vector<Window> order = StackingOrder();
    for(size_t i = 0; i < order.size(); i++)
        if(order[i] == w)
            return int(i);
    return -1;
}

// The parent only starts the server; the child needs the display.
using PromptFocusUnderOpenbox = ::testing::Test;

TEST_F(PromptFocusUnderOpenbox, TheKeyboardComesBackAfterTheSelectorsPrompts)
{
    if(RunUnderOpenbox(1024, 768, 240000))
        return;
    ASSERT_TRUE(RequireDisplay());
    TempFolder dir{ "qor_filesel" };
    {
        std::ofstream out(dir.Path("taken.txt"));
        out << "four";
    }
    ProgramWindow w;
    w.folder = dir.Path().c_str();
    w.SetRect(Rect(100, 100, 500, 300));
    w.OpenWithOwner(nullptr);
    ASSERT_TRUE(w.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(WaitFor([&] {
        ProcessPendingEvents();
        return w.field.HasFocus() && XInputFocus() == GetHostWindow(w);
    }));
    MovePointer(root, Point(1010, 750));
    CheckEveryWay(w, dir);

    // Maximised, the selector's prompt stands above it, and Escape answers it.
    w.maximise = true;
    ASSERT_EQ(mkdir(dir.Path("gone").c_str(), 0755), 0);
    w.codes.clear();
    int prompt_place = -1, selector_place = -1;
    // The stacking is read without dispatching anything; then Escape answers the prompt, and
    // once it has closed, Escape closes the selector.
    DialogScript<PromptDlgWnd__> look([&](PromptDlgWnd__& d) {
        WaitFor([&] {
            prompt_place = StackPlace(GetHostWindow(d));
            selector_place = StackPlace(GetHostWindow(w.fs));
            return selector_place >= 0 && prompt_place > selector_place;
        });
        SendWhileBusy(Press(XK_Escape));
    });
    DialogScript<FileSel> close([&](FileSel&) { SendWhileBusy(Press(XK_Escape)); },
                                [&](FileSel&) { return look.Ran() && !IsPromptOpen(); });
    RunTypedAhead(w, Join({ WithCtrl(XK_o), Press(XK_Return) }), Typing::HUMAN_PACE,
                  [&] { return !w.codes.empty() && !IsPromptOpen(); });
    EXPECT_TRUE(look.Ran());
    EXPECT_GT(prompt_place, selector_place) << "the prompt stands above the selector";
    EXPECT_EQ(w.codes, std::vector<int>{ IDCANCEL });
    CheckMainWindowTakesKeys(w, Typing::HUMAN_PACE);

    // The same while the focus rests on the main window, which the selector disables (the
    // window manager may put it there): the prompt still goes over the selector.
    ASSERT_EQ(mkdir(dir.Path("gone").c_str(), 0755), 0);
    w.codes.clear();
    Window transient = 0, selector = 0;
    prompt_place = selector_place = -1;
    DialogScript<FileSel> focus_main([&](FileSel& fs) {
        selector = GetHostWindow(fs);
        XSetInputFocus(display, GetHostWindow(w), RevertToParent, X_CURRENT_TIME);
        ASSERT_TRUE(WaitFor([&] {
            ProcessPendingEvents();
            return GetFocusTopCtrl() == &w;
        }));
        fs.list.SetCursor(FindListed(fs, "gone"));
        ASSERT_EQ(rmdir(dir.Path("gone").c_str()), 0);
        fs.OpenItem();
    });
    DialogScript<PromptDlgWnd__> look_again([&](PromptDlgWnd__& d) {
        XGetTransientForHint(display, GetHostWindow(d), &transient);
        WaitFor([&] {
            prompt_place = StackPlace(GetHostWindow(d));
            selector_place = StackPlace(GetHostWindow(w.fs));
            return selector_place >= 0 && prompt_place > selector_place;
        });
        SendWhileBusy(Press(XK_Escape));
    });
    DialogScript<FileSel> close_again([&](FileSel&) { SendWhileBusy(Press(XK_Escape)); },
                                      [&](FileSel&) { return look_again.Ran() && !IsPromptOpen(); });
    w.fs.mode = FileSel::MODE_OPEN;
    w.fs.SetFolder(w.folder);
    w.Run();
    EXPECT_EQ(transient, selector) << "the prompt is the selector's";
    EXPECT_GT(prompt_place, selector_place) << "the prompt stands above the selector";
    EXPECT_EQ(w.codes, std::vector<int>{ IDCANCEL });
    w.Close();
}

} // namespace
