// Closing a window as docs/window_core.md and docs/widgets.md show it, on a real X server: the
// window manager's close request runs the window's close action, which asks before closing
// (the two-button prompt, and the three-answer question a program builds), and a window made
// resizable tells the manager so in its size hints.
#include "tests/support/page_example.h"
#include "tests/widgets/gui/desktop_fonts.h"
#include "tests/widgets/gui/label_text_shown.h"
#include "tests/widgets/gui/prompt_script.h"
#include "tests/x11/topwindow/top_window_fixture.h"

#include "widgets/widgets.h"

#include <X11/keysym.h>

namespace {

using namespace Qor;
using namespace QorTest;

// clang-format off
QOR_PAGE_EXAMPLE(close_example,
struct NotesEditor : TopWindow {
    bool changed = false;

    void AskBeforeClosing()
    {
        if(!changed || AskOkCancel("Close without saving the changes?"))
            Close();
    }

    NotesEditor()
    {
        SetTitle("Notes").AllowResize().SetMinSize(Size(200, 120));
        CloseAction() = MakeCallback(this, &NotesEditor::AskBeforeClosing);
        SetRect(0, 0, 400, 300);
    }
};
)

QOR_PAGE_EXAMPLE(question_example,
struct SaveQuestion : TopWindow {
    Label text;
    Button save, discard, cancel;

    explicit SaveQuestion(const char* question)
    {
        SetTitle("Notes");
        text.SetText(question);
        text.StretchHorizontal(12, 12).PlaceTop(12, 24);
        save.SetLabel("&Save");
        save.MakeOk().PlaceRight(184, 80).PlaceBottom(8, 28);
        save.SetAction(MakeBreakAction(IDYES));
        discard.SetLabel("&Discard");
        discard.PlaceRight(96, 80).PlaceBottom(8, 28);
        discard.SetAction(MakeBreakAction(IDNO));
        cancel.SetLabel("Cancel");
        cancel.MakeCancel().PlaceRight(8, 80).PlaceBottom(8, 28);
        SetCancelBreakAction(cancel, IDCANCEL);
        AppendChild(text);
        AppendChild(save);
        AppendChild(discard);
        AppendChild(cancel);
        SetRect(0, 0, 320, 90);
    }
};

struct Notepad : TopWindow {
    bool changed = false;
    int saves = 0;

    void Save() // writes the file
    {
        saves++;
        changed = false;
    }

    void AskBeforeClosing()
    {
        if(changed) {
            SaveQuestion question("Save the changes to the notes?");
            int answer = question.RunThenClose();
            if(answer == IDCANCEL)
                return; // the window stays open
            if(answer == IDYES)
                Save();
        }
        Close();
    }

    Notepad()
    {
        CloseAction() = MakeCallback(this, &Notepad::AskBeforeClosing);
        SetRect(0, 0, 400, 300);
    }
};
)
// clang-format on

// Runs w while step acts on it from inside its loop; the run's code, or -1 when it did not end.
template <class W>
int RunScripted(W& w, std::function<void(W&)> step)
{
    LoopTimeLimit limit(30000);
    DialogScript<W> script([&](W& open) {
        MovePointer(GetHostWindow(open), Point(200, 150)); // the focus follows the pointer
        PumpFor(10);
        step(open);
    });
    int code = w.RunLoop();
    EXPECT_TRUE(script.Ran()) << "the window never opened";
    w.Close();
    return limit.Fired() ? -1 : code;
}

// Sends the window manager's close request to w and runs answer on the dialog of type D it
// opens; false when none opened.
template <class D>
bool CloseAnswering(Ctrl& w, std::function<void(D&)> answer)
{
    bool seen = false;
    DialogScript<D> script([&](D& d) {
        seen = true;
        answer(d);
    });
    SendDeleteWindow(&w);
    return PumpUntil([&] { return seen; }, 10000);
}

using ClosePageGuiTest = PrivateDisplayTest;

TEST_F(ClosePageGuiTest, TheCloseRequestRunsTheCloseActionThatAsksFirst)
{
    ASSERT_TRUE(HasXTest());
    EXPECT_TRUE(PageShowsCode("window_core.md", close_example));

    // Changed: the request asks; Cancel keeps the window, OK closes it.
    NotesEditor w;
    w.changed = true;
    bool asked_twice = false, open_after_cancel = false;
    XSizeHints hints = {};
    long supplied = 0;
    int code = RunScripted<NotesEditor>(w, [&](NotesEditor& open) {
        XGetWMNormalHints(display, GetHostWindow(open), &hints, &supplied);
        bool asked = CloseAnswering<PromptDlgWnd__>(open, [](PromptDlgWnd__&) { TypeKey(XK_Escape); });
        PumpFor(100);
        open_after_cancel = open.IsOpen() && open.IsInLoop();
        asked_twice = asked && CloseAnswering<PromptDlgWnd__>(open, [](PromptDlgWnd__&) { TypeKey(XK_Return); });
        PumpUntil([&] { return !open.IsInLoop(); });
    });
    EXPECT_TRUE(asked_twice) << "the close request did not ask";
    EXPECT_TRUE(open_after_cancel) << "Cancel closed the window";
    EXPECT_EQ(code, IDOK) << "OK did not close the window";

    // As a window manager reads it: resizable down to the least size, up to more than that.
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(Size(hints.min_width, hints.min_height), Size(200, 120));
    EXPECT_GT(hints.max_width, 400);
    EXPECT_GT(hints.max_height, 300);

    // Unchanged: the request closes at once (a prompt nobody answers would keep the run to
    // its time limit).
    NotesEditor unchanged;
    bool ended_at_once = false;
    code = RunScripted<NotesEditor>(unchanged, [&](NotesEditor& open) {
        SendDeleteWindow(&open);
        ended_at_once = PumpUntil([&] { return !open.IsInLoop(); });
    });
    EXPECT_TRUE(ended_at_once);
    EXPECT_EQ(code, IDOK);

    // A window not made resizable: its least and largest size are its size.
    TopWindow fixed;
    fixed.SetRect(0, 0, 300, 200);
    XSizeHints fixed_hints = {};
    RunScripted<TopWindow>(fixed, [&](TopWindow& open) {
        XGetWMNormalHints(display, GetHostWindow(open), &fixed_hints, &supplied);
        open.Break(IDOK);
    });
    EXPECT_FALSE(fixed.IsSizeable());
    EXPECT_EQ(Size(fixed_hints.min_width, fixed_hints.min_height), Size(300, 200));
    EXPECT_EQ(Size(fixed_hints.max_width, fixed_hints.max_height), Size(300, 200));
}

TEST_F(ClosePageGuiTest, TheThreeAnswerQuestionSavesDiscardsOrKeepsTheWindow)
{
    ASSERT_TRUE(HasXTest());
    EXPECT_TRUE(PageShowsCode("widgets.md", question_example));

    // Cancel (Escape, or the question's own close request) keeps the window; Discard closes it
    // unsaved.
    Notepad discarded;
    discarded.changed = true;
    bool kept_by_escape = false, kept_by_close = false, three_buttons = false;
    int code = RunScripted<Notepad>(discarded, [&](Notepad& open) {
        CloseAnswering<SaveQuestion>(open, [&](SaveQuestion& q) {
            three_buttons = q.save.IsVisible() && q.discard.IsVisible() && q.cancel.IsVisible() &&
                            q.discard.GetRectInParent().left > q.save.GetRectInParent().right &&
                            q.cancel.GetRectInParent().left > q.discard.GetRectInParent().right;
            TypeKey(XK_Escape);
        });
        PumpFor(100);
        kept_by_escape = open.IsInLoop();
        CloseAnswering<SaveQuestion>(open, [](SaveQuestion& q) { SendDeleteWindow(&q); });
        PumpFor(100);
        kept_by_close = open.IsInLoop();
        CloseAnswering<SaveQuestion>(open, [](SaveQuestion& q) {
            Rect b = q.discard.GetRectInParent();
            Click(GetHostWindow(q), b.CenterPoint());
        });
        PumpUntil([&] { return !open.IsInLoop(); });
    });
    EXPECT_TRUE(three_buttons) << "Save, Discard and Cancel are not side by side";
    EXPECT_TRUE(kept_by_escape) << "Escape closed the window";
    EXPECT_TRUE(kept_by_close) << "closing the question closed the window";
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(discarded.saves, 0);

    // Enter saves, then closes.
    Notepad saved;
    saved.changed = true;
    code = RunScripted<Notepad>(saved, [](Notepad& open) {
        CloseAnswering<SaveQuestion>(open, [](SaveQuestion&) { TypeKey(XK_Return); });
        PumpUntil([&] { return !open.IsInLoop(); });
    });
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(saved.saves, 1);
}

// The question's label, placed in pixels, shows its whole text at the desktop's fonts.
TEST_F(ClosePageGuiTest, TheQuestionShowsItsWholeTextAtTheDesktopFonts)
{
    AtEachDesktopFont([] {
        for(const char* question : { "Save the changes to your notes?", "\xC3\x9C"
                                                                        "bernehmen? Ja" }) {
            SaveQuestion q(question);
            ASSERT_TRUE(OpenExposed(q));
            ExpectLabelTextShown(q, q.text);
            q.Close();
        }
    });
}

} // namespace
