// The dialog example of docs/widgets.md on a real X server, run as the page says it behaves:
// the menu's shortcut works while the bar is closed, Enter presses the ok button, whose
// validating break keeps the dialog open on an empty title, and Escape cancels; run and
// closed, the dialog is off the screen when the program acts on its answer.
#include "tests/support/page_example.h"
#include "tests/widgets/gui/prompt_script.h"

#include "ctrl/topwindow/top_window.h"
#include "foundation/values/convert.h"
#include "widgets/button/button.h"
#include "widgets/edit/edit_field.h"
#include "widgets/menu/menu_bar.h"
#include "widgets/prompt/prompt.h"
#include "widgets/static/static_text.h"

#include <X11/keysym.h>

#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// clang-format off
QOR_PAGE_EXAMPLE(dialog_example,
struct BookDialog : TopWindow {
    MenuBar menu;
    Label title_label;
    EditField title;
    Button ok, cancel;
    int saves = 0;

    void Save() { saves++; } // writes the record
    void FileMenu(Bar& bar)
    {
        bar.AddItem(MakeCallback(this, &BookDialog::Save)).Text("&Save").Key(K_CTRL | K_S);
        bar.AddItem(MakeBreakAction(IDCANCEL)).Text("&Close");
    }

    BookDialog()
    {
        AddFrame(menu);
        menu.AddSubMenu(MakeCallback(this, &BookDialog::FileMenu)).Text("&File");
        title_label.SetLabel("&Title");
        title_label.PlaceLeft(8, 60).PlaceTop(8, 24);
        title.SetConvert(SharedConvertStringNotNull());
        title.StretchHorizontal(72, 8).PlaceTop(8, 24);
        ok.SetLabel("OK");
        ok.MakeOk().PlaceRight(96, 80).PlaceBottom(8, 28);
        cancel.SetLabel("Cancel");
        cancel.MakeCancel().PlaceRight(8, 80).PlaceBottom(8, 28);
        SetValidateBreakAction(ok, IDOK);
        SetCancelBreakAction(cancel, IDCANCEL);
        AppendChild(title_label);
        AppendChild(title);
        AppendChild(ok);
        AppendChild(cancel);
        SetRect(0, 0, 300, 120);
    }
};
)
// clang-format on

// Runs the dialog while step acts on it from inside its loop; the dialog's exit code.
int RunScripted(BookDialog& d, std::function<void(BookDialog&)> step)
{
    LoopTimeLimit limit(30000);
    DialogScript<BookDialog> script([&](BookDialog& open) {
        MovePointer(GetHostWindow(open), Point(150, 60)); // the focus follows the pointer
        PumpFor(10);
        step(open);
    });
    int code = d.RunLoop();
    EXPECT_TRUE(script.Ran()) << "the dialog never opened";
    EXPECT_FALSE(limit.Fired()) << "the dialog's run did not end";
    d.Close();
    return code;
}

using MenuDialogPageGuiTest = PrivateDisplayTest;

TEST_F(MenuDialogPageGuiTest, TheDialogActsAsThePageSays)
{
    ASSERT_TRUE(HasXTest());
    EXPECT_TRUE(PageShowsCode("widgets.md", dialog_example));

    BookDialog d;
    bool prompt_seen = false, open_after_prompt = false, title_focused_after_prompt = false;
    int code = RunScripted(d, [&](BookDialog& w) {
        ASSERT_TRUE(PumpUntil([&] { return w.title.HasFocus(); })) << "the title field takes the first focus";

        // The bar's shortcut runs its entry while the bar is closed, and opens nothing.
        TypeKey(XK_s, { XK_Control_L });
        ASSERT_TRUE(PumpUntil([&] { return w.saves == 1; }));
        EXPECT_EQ(w.menu.GetOpenSubMenu(), nullptr);

        // Enter presses ok; the empty title fails its check, a prompt says so, and the
        // dialog stays open with the focus in the field.
        DialogScript<PromptDlgWnd__> answer([&](PromptDlgWnd__&) {
            prompt_seen = true;
            TypeKey(XK_Return);
        });
        TypeKey(XK_Return);
        ASSERT_TRUE(PumpUntil([&] { return prompt_seen; }, 10000));
        PumpFor(100);
        open_after_prompt = w.IsOpen() && w.IsInLoop();
        title_focused_after_prompt = w.title.HasFocus();

        TypeText("Dune");
        ASSERT_TRUE(PumpUntil([&] { return w.title.GetText() == WString("Dune"); }));
        TypeKey(XK_Return);
    });
    EXPECT_TRUE(prompt_seen);
    EXPECT_TRUE(open_after_prompt);
    EXPECT_TRUE(title_focused_after_prompt);
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(d.title.GetText(), WString("Dune"));

    BookDialog cancelled;
    code = RunScripted(cancelled, [](BookDialog& w) {
        ASSERT_TRUE(PumpUntil([&] { return w.title.HasFocus(); }));
        TypeText("Emma");
        TypeKey(XK_Escape);
    });
    EXPECT_EQ(code, IDCANCEL);
}

TEST_F(MenuDialogPageGuiTest, TheDialogIsClosedWhenTheProgramActsOnTheAnswer)
{
    ASSERT_TRUE(HasXTest());
    BookDialog* shown = nullptr;
    std::vector<WString> added;
    bool open_while_adding = false;
    auto AddBook = [&](const WString& title) {
        added.push_back(title);
        open_while_adding = shown && shown->IsOpen();
    };
    LoopTimeLimit limit(30000);
    DialogScript<BookDialog> user([&](BookDialog& w) {
        shown = &w;
        MovePointer(GetHostWindow(w), Point(150, 60)); // the focus follows the pointer
        PumpFor(10);
        ASSERT_TRUE(PumpUntil([&] { return w.title.HasFocus(); }));
        TypeText("Dune");
        ASSERT_TRUE(PumpUntil([&] { return w.title.GetText() == WString("Dune"); }));
        TypeKey(XK_Return);
    });

    // clang-format off
    QOR_PAGE_EXAMPLE(close_example,
        BookDialog dialog;
        if(dialog.RunThenClose() == IDOK)
            AddBook(dialog.title.GetText());
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("widgets.md", close_example));
    EXPECT_TRUE(user.Ran()) << "the dialog never opened";
    EXPECT_FALSE(limit.Fired()) << "the dialog's run did not end";
    EXPECT_EQ(added, std::vector<WString>{ WString("Dune") });
    EXPECT_FALSE(open_while_adding) << "the dialog was still on screen";
}

} // namespace
