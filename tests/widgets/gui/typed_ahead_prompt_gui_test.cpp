// Keys typed ahead into a prompt: a menu shortcut opens AskOkCancel and the key after it,
// read only once the prompt is up (sent in one burst, or typed while the program is busy),
// answers it as at a human pace; afterwards the keyboard is the main window's again. Without
// a window manager, and under openbox on a private server.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/private_server_run.h"
#include "tests/support/x11/typed_ahead.h"

#include "ctrl/topwindow/top_window.h"
#include "widgets/menu/menu_bar.h"
#include "widgets/prompt/prompt.h"

#include <X11/keysym.h>

#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

struct AskingWindow : TopWindow {
    MenuBar bar;
    InputRecorder field;
    std::vector<int> answers;

    AskingWindow()
    {
        SetTitle("Main");
        AddFrame(bar);
        field.take_keys = false; // the shortcut must reach the menu
        field.SetWantsFocus();
        field.PlaceLeft(10, 100).PlaceTop(10, 20);
        AppendChild(field);
        bar.AddSubMenu(Lambda<Bar&>([this](Bar& b) {
               b.AddItem(Lambda([this] { answers.push_back(AskOkCancel("Go on ?")); })).Text("&Ask").Key(K_CTRL | K_L);
           }))
            .Text("&File");
    }
    bool HasKey(dword key) const
    {
        for(const KeyRecord& k : field.keys)
            if(k.key == key)
                return true;
        return false;
    }
};

bool IsPromptOpen()
{
    for(Ctrl* c : GetTopCtrls())
        if(dynamic_cast<PromptDlgWnd__*>(c))
            return true;
    return false;
}

// Ctrl+L and the answering key, typed ahead in each way: the prompt takes the answer, and
// then the main window takes the keys, with the X focus on it.
void CheckTypedAheadAnswers(AskingWindow& w)
{
    struct Case {
        KeySym key;
        int answer;
    } cases[] = { { XK_Return, 1 }, { XK_Escape, 0 } };
    for(Typing how : { Typing::BURST, Typing::WHILE_BUSY })
        for(const Case& c : cases) {
            SCOPED_TRACE(std::string(TypingName(how)) + ", " + XKeysymToString(c.key));
            w.answers.clear();
            w.field.keys.clear();
            Burst keys = { KeyDown(XK_Control_L), KeyDown(XK_l),  KeyUp(XK_l),
                           KeyUp(XK_Control_L),   KeyDown(c.key), KeyUp(c.key) };
            RunTypedAhead(w, keys, how, [&] { return !w.answers.empty() && !IsPromptOpen(); });
            EXPECT_EQ(w.answers, std::vector<int>{ c.answer });
            // The main window takes the next key without a click.
            EXPECT_TRUE(RunTypedAhead(w, { KeyDown(XK_Down), KeyUp(XK_Down) }, how, [&] { return w.HasKey(K_DOWN); }));
            EXPECT_TRUE(w.field.HasFocus());
            EXPECT_EQ(XInputFocus(), GetHostWindow(w));
        }
}

using TypedAheadPromptGuiTest = PrivateDisplayTest;

TEST_F(TypedAheadPromptGuiTest, AKeyTypedAheadAnswersThePromptTheKeyBeforeItOpened)
{
    AskingWindow w;
    OpenInput open(w, Rect(100, 100, 500, 300));
    ASSERT_TRUE(open.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    // Away from every window: without a window manager the keys would otherwise follow the
    // pointer, wherever the X focus is.
    MovePointer(root, Point(1000, 740));
    CheckTypedAheadAnswers(w);
}

// The parent only starts the server; the child needs the display.
using TypedAheadPromptUnderOpenbox = ::testing::Test;

TEST_F(TypedAheadPromptUnderOpenbox, AKeyTypedAheadAnswersThePromptTheKeyBeforeItOpened)
{
    if(!IsPrivateServerChild()) {
        XvfbServer server(1024, 768, 24);
        OpenboxRun wm(server);
        ASSERT_TRUE(wm.ready) << "openbox did not start (is it installed? tools/install-deps.sh)";
        RunTestOnPrivateServer(server, 120000);
        return;
    }
    ASSERT_TRUE(RequireDisplay());
    AskingWindow w;
    w.SetRect(Rect(100, 100, 500, 300));
    w.OpenWithOwner(nullptr);
    ASSERT_TRUE(w.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(WaitFor([&] {
        ProcessPendingEvents();
        return w.field.HasFocus() && XInputFocus() == GetHostWindow(w);
    }));
    MovePointer(root, Point(1000, 740));
    CheckTypedAheadAnswers(w);
    w.Close();
}

} // namespace
