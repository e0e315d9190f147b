// The dialog example of docs/widgets.md on a real X server, run as the page says it behaves:
// the menu's shortcut works while the bar is closed, Enter presses the ok button, whose
// validating break keeps the dialog open on an empty title, and Escape cancels; run and
// closed, the dialog is off the screen when the program acts on its answer. The status-line
// example: a disabled entry, the line between entries and the entries' help in a label. The row
// of buttons that stands in for a tool bar runs what the menu's entries run.
#include "tests/support/page_example.h"
#include "tests/support/printers.h"
#include "tests/support/x11/gui_test.h"
#include "tests/widgets/gui/desktop_fonts.h"
#include "tests/widgets/gui/label_text_shown.h"
#include "tests/widgets/gui/prompt_script.h"

#include "ctrl/topwindow/top_window.h"
#include "draw/font/font_metrics.h"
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

// clang-format off
QOR_PAGE_EXAMPLE(status_example,
struct NotesWindow : TopWindow {
    MenuBar menu;
    Label status;
    bool changed = false;
    int saves = 0;

    void Save()
    {
        saves++; // writes the notes
        changed = false;
        status.SetText("Saved");
    }
    void ShowHelp(const String& help) { status.SetText(help.Begin()); }
    void FileMenu(Bar& bar)
    {
        bar.AddItem(MakeCallback(this, &NotesWindow::Save))
            .Text("&Save")
            .Key(K_CTRL | K_S)
            .Enable(changed)
            .Help("Writes the notes to their file");
        bar.Separator();
        bar.AddItem(MakeBreakAction(IDCANCEL)).Text("&Close").Help("Closes the window");
    }

    NotesWindow()
    {
        AddFrame(menu);
        menu.AddSubMenu(MakeCallback(this, &NotesWindow::FileMenu)).Text("&File");
        menu.help_callback = MakeCallback(this, &NotesWindow::ShowHelp);
        // One line of the desktop's font, whatever its size, and a pixel above and below it.
        status.StretchHorizontal(8, 8).PlaceBottom(4, GetStandardFontSize().cy + 2);
        AppendChild(status);
        SetRect(0, 0, 300, 160);
    }
};
)
// clang-format on

// clang-format off
QOR_PAGE_EXAMPLE(button_row_example,
struct PictureWindow : TopWindow {
    MenuBar menu;
    Button open, save; // the row of buttons a tool bar would hold
    int opens = 0, saves = 0;

    void OpenPicture() { opens++; } // asks for a file and shows it
    void SavePicture() { saves++; }
    void FileMenu(Bar& bar)
    {
        bar.AddItem(MakeCallback(this, &PictureWindow::OpenPicture)).Text("&Open").Key(K_CTRL | K_O);
        bar.AddItem(MakeCallback(this, &PictureWindow::SavePicture)).Text("&Save").Key(K_CTRL | K_S);
    }

    PictureWindow()
    {
        AddFrame(menu);
        menu.AddSubMenu(MakeCallback(this, &PictureWindow::FileMenu)).Text("&File");
        open.SetLabel("Open");
        open.SetTipText("Opens a picture (Ctrl+O)");
        open.SetAction(MakeCallback(this, &PictureWindow::OpenPicture));
        open.PlaceLeft(4, 64).PlaceTop(4, 24);
        save.SetLabel("Save");
        save.SetTipText("Saves the picture (Ctrl+S)");
        save.SetAction(MakeCallback(this, &PictureWindow::SavePicture));
        save.PlaceLeft(72, 64).PlaceTop(4, 24);
        AppendChild(open);
        AppendChild(save);
        SetRect(0, 0, 300, 160);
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

// The status line of the page's second example: the program's text and the menu's help in a
// label at the window's bottom, a disabled entry that its key does not run, and the line
// between the entries.
TEST_F(MenuDialogPageGuiTest, TheStatusLineShowsWhatTheProgramAndTheMenuSay)
{
    ASSERT_TRUE(HasXTest());
    EXPECT_TRUE(PageShowsCode("widgets.md", status_example));

    NotesWindow w;
    int saves_while_unchanged = -1, ink_of_saved = 0;
    bool save_greyed = false, close_enabled = false, line_between = false;
    std::string status_saved, help_closed_menu, help_first, help_second;
    LoopTimeLimit limit(30000);
    DialogScript<NotesWindow> user([&](NotesWindow& n) {
        // The focus follows the pointer, kept in a corner no pull-down reaches.
        MovePointer(GetHostWindow(n), Point(290, 150));
        PumpFor(10);
        auto StatusText = [&] { return Std(n.status.GetText()); };
        auto OpenFile = [&]() -> MenuBar* {
            TypeKey(XK_f, { XK_Alt_L });
            EXPECT_TRUE(PumpUntil([&] { return n.menu.GetOpenSubMenu() != nullptr; })) << "Alt+F opened nothing";
            return n.menu.GetOpenSubMenu();
        };

        // Ctrl+S while nothing changed: the pull-down opened after it shows that it ran nothing.
        TypeKey(XK_s, { XK_Control_L });
        MenuBar* file = OpenFile();
        ASSERT_NE(file, nullptr);
        saves_while_unchanged = n.saves;
        ASSERT_EQ(file->GetItemCount(), 2);
        save_greyed = !file->GetItem(0).IsItemEnabled();
        close_enabled = file->GetItem(1).IsItemEnabled();
        PumpFor(50);
        line_between = file->GetSeparatorsUsed() == 1 &&
                       file->GetItem(1).GetRectInParent().top > file->GetItem(0).GetRectInParent().bottom + 2;
        // Escape closes the pull-down, and a second one leaves the bar.
        TypeKey(XK_Escape);
        ASSERT_TRUE(PumpUntil([&] { return n.menu.GetOpenSubMenu() == nullptr; }));
        TypeKey(XK_Escape);
        ASSERT_TRUE(PumpUntil([&] { return !n.menu.HasFocusInTree(); }));
        help_closed_menu = StatusText();

        n.changed = true;
        TypeKey(XK_s, { XK_Control_L });
        ASSERT_TRUE(PumpUntil([&] { return n.saves == 1; }));
        status_saved = StatusText();
        PumpFor(50);
        Rect window = n.GetRectOnScreen();
        Rect line = n.status.GetRectOnScreen().Offseted(-window.left, -window.top);
        Pixels shown = GrabPixels(GetHostWindow(n), line);
        for(Color c : shown.colors)
            ink_of_saved += c.GetR() + c.GetG() + c.GetB() < 3 * 100;

        // With something changed again, Down takes the keyboard to the first entry and then to the
        // next, past the line; the status line tells each one's help.
        n.changed = true;
        file = OpenFile();
        ASSERT_NE(file, nullptr);
        TypeKey(XK_Down);
        PumpUntil([&] { return StatusText() != "Saved"; });
        help_first = StatusText();
        TypeKey(XK_Down);
        PumpUntil([&] { return StatusText() != help_first; });
        help_second = StatusText();
        TypeKey(XK_Return);
    });
    int code = w.RunLoop();
    w.Close();
    EXPECT_TRUE(user.Ran());
    EXPECT_FALSE(limit.Fired()) << "the window's run did not end";
    EXPECT_EQ(code, IDCANCEL) << "Close ends the run";

    EXPECT_EQ(saves_while_unchanged, 0) << "the disabled entry's key ran it";
    EXPECT_TRUE(save_greyed);
    EXPECT_TRUE(close_enabled);
    EXPECT_TRUE(line_between) << "no separator line between the entries";
    EXPECT_EQ(help_closed_menu, "") << "the help stays in the status line after the pull-down closed";
    EXPECT_EQ(status_saved, "Saved");
    EXPECT_GT(ink_of_saved, 10) << "the status line shows no text at the window's bottom";
    EXPECT_EQ(help_first, "Writes the notes to their file");
    EXPECT_EQ(help_second, "Closes the window");
    EXPECT_EQ(w.saves, 1);
}

TEST_F(MenuDialogPageGuiTest, TheRowOfButtonsRunsWhatTheMenuRuns)
{
    ASSERT_TRUE(HasXTest());
    EXPECT_TRUE(PageShowsCode("widgets.md", button_row_example));
    PictureWindow w;
    OpenInput window(w, Rect(Point(40, 40), Size(300, 160)));
    ASSERT_TRUE(window.IsOpen());
    auto click = [&](const Button& b) {
        Point at = b.GetRectOnScreen().CenterPoint(), origin = w.GetRectOnScreen().TopLeft();
        Click(window.GetWindow(), Point(at.x - origin.x, at.y - origin.y));
    };
    EXPECT_GE(w.open.GetRectOnScreen().top, w.menu.GetRectOnScreen().bottom) << "the row stands under the menu bar";
    click(w.open);
    ASSERT_TRUE(PumpUntil([&] { return w.opens == 1; })) << "the button ran nothing";
    TypeKey(XK_s, { XK_Control_L });
    ASSERT_TRUE(PumpUntil([&] { return w.saves == 1; })) << "the menu's key ran nothing";
    click(w.save);
    ASSERT_TRUE(PumpUntil([&] { return w.saves == 2; }));
    TypeKey(XK_o, { XK_Control_L });
    ASSERT_TRUE(PumpUntil([&] { return w.opens == 2; }));
}

// The examples' labels, placed in pixels, show their whole text at the desktop's fonts, their
// own texts and texts with accented capitals over descenders alike.
TEST_F(MenuDialogPageGuiTest, TheLabelsShowTheirWholeTextAtTheDesktopFonts)
{
    AtEachDesktopFont([] {
        for(const char* text : { "Title", "\xC3\x89pigraphy" }) {
            BookDialog d;
            d.title_label.SetText(text);
            ASSERT_TRUE(OpenExposed(d));
            ExpectLabelTextShown(d, d.title_label);
            d.Close();
        }
        for(const char* text : { "Writes the notes to their file", "\xC3\x84pfel gepflegt" }) {
            NotesWindow w;
            w.status.SetText(text);
            ASSERT_TRUE(OpenExposed(w));
            ExpectLabelTextShown(w, w.status);
            w.Close();
        }
    });
}

} // namespace
