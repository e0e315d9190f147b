// Entries typed ahead through a dialog with several fields: an address book whose Ctrl+N opens
// a dialog with a name, a phone and a city field, Return adding the entry as a row. Bursts of
// entries typed as a fast typist or a typing tool types, without waiting for the dialog, all
// arrive intact, with every key where it would have gone at a human pace: without a window
// manager and under openbox, icewm, xfwm4 and fluxbox on a private server.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/queued_input.h"
#include "tests/support/x11/typed_ahead.h"

#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/host/window_host.h"
#include "widgets/button/button.h"
#include "widgets/edit/edit_field.h"
#include "widgets/menu/menu_bar.h"

#include <X11/keysym.h>

#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

struct EntryDialog : TopWindow {
    EditField name, phone, city;
    Button ok, cancel;

    EntryDialog()
    {
        SetTitle("New entry");
        int y = 8;
        for(EditField* f : { &name, &phone, &city }) {
            f->StretchHorizontal(8, 8).PlaceTop(y, 24);
            AppendChild(*f);
            y += 32;
        }
        ok.SetLabel("OK");
        ok.MakeOk().PlaceRight(96, 80).PlaceBottom(8, 28);
        cancel.SetLabel("Cancel");
        cancel.MakeCancel().PlaceRight(8, 80).PlaceBottom(8, 28);
        SetValidateBreakAction(ok, IDOK);
        SetCancelBreakAction(cancel, IDCANCEL);
        AppendChild(ok);
        AppendChild(cancel);
        SetRect(0, 0, 320, 150);
    }
};

struct AddressBook : TopWindow {
    MenuBar menu;
    std::vector<std::string> rows; // "name phone city", in the order added
    std::string strays;            // characters, Tabs and Returns that reached the book itself

    AddressBook()
    {
        SetTitle("Addresses");
        AddFrame(menu);
        menu.AddSubMenu(
                Lambda<Bar&>([this](Bar& b) { b.AddItem(Lambda([this] { New(); })).Text("&New").Key(K_CTRL | K_N); }))
            .Text("&Entry");
    }
    void New()
    {
        EntryDialog d;
        if(d.RunThenClose() == IDOK)
            rows.push_back(Text(d.name) + " " + Text(d.phone) + " " + Text(d.city));
    }
    static std::string Text(const EditField& f) { return String(f.GetText()).Begin(); }
    // Typed for a dialog, such a key would act on the list behind it (a Return opening a row).
    bool ProcessKey(dword key, int count) override
    {
        if(key < 0x10000)
            strays += char(key);
        return TopWindow::ProcessKey(key, count);
    }
};

bool IsDialogOpen()
{
    for(Ctrl* c : GetTopCtrls())
        if(dynamic_cast<EntryDialog*>(c))
            return true;
    return false;
}

void Type(Burst& keys, const std::string& text)
{
    for(char c : text)
        keys.insert(keys.end(), { KeyDown(KeySym(c)), KeyUp(KeySym(c)) });
}

void Press(Burst& keys, KeySym key) { keys.insert(keys.end(), { KeyDown(key), KeyUp(key) }); }

// Entry i of a burst: a name, a phone and a city of their own, so that a key in the wrong
// field or entry shows.
std::vector<std::string> Entry(int burst, int i)
{
    static const char* names[] = { "ann", "bob", "cyd", "dee", "eve", "fay", "gus", "hal", "ivy", "jon" };
    static const char* cities[] = { "oslo", "rome", "lima", "kiev", "bern" };
    return { names[i % 10] + std::to_string(burst), "555" + std::to_string(1000 + 37 * i + burst),
             cities[(i + burst) % 5] };
}

// With stop_ms, the program is stopped that long every period_ms while the keys come.
void CheckBurstsOfEntries(AddressBook& book, int bursts, int entries, int stop_ms = 0, int period_ms = 0)
{
    for(int burst = 0; burst < bursts; burst++) {
        SCOPED_TRACE("burst " + std::to_string(burst));
        book.rows.clear();
        book.strays.clear();
        Burst keys;
        std::vector<std::string> want;
        for(int i = 0; i < entries; i++) {
            std::vector<std::string> e = Entry(burst, i);
            keys.insert(keys.end(), { KeyDown(XK_Control_L), KeyDown(XK_n), KeyUp(XK_n), KeyUp(XK_Control_L) });
            Type(keys, e[0]);
            Press(keys, XK_Tab);
            Type(keys, e[1]);
            Press(keys, XK_Tab);
            Type(keys, e[2]);
            Press(keys, XK_Return);
            want.push_back(e[0] + " " + e[1] + " " + e[2]);
        }
        // About 100 keys a second, as typing tools type.
        Typist typist(keys, 5, stop_ms, period_ms);
        bool finished =
            PumpUntil([&] { return typist.Done() && book.rows.size() >= want.size() && !IsDialogOpen(); }, 60000);
        EXPECT_TRUE(finished) << book.rows.size() << " of " << want.size() << " entries came"
                              << (IsDialogOpen() ? ", a dialog is open" : "");
        PumpFor(300);
        EXPECT_EQ(book.rows, want);
        EXPECT_EQ(book.strays, "") << "keys typed for a dialog reached the window behind it";
        EXPECT_FALSE(IsDialogOpen());
        EXPECT_EQ(XInputFocus(), GetHostWindow(book)) << "the address book has the keyboard again";
        if(!finished)
            return; // the rest would only repeat the fault
    }
}

void OpenAddressBook(AddressBook& book)
{
    book.SetRect(Rect(100, 100, 600, 400));
    book.OpenWithOwner(nullptr);
    ASSERT_TRUE(book.IsOpen());
    // The user gives it the keyboard, as a window manager does (without one, the focus would
    // otherwise follow the pointer), and keeps the pointer away from every window.
    XSetInputFocus(display, GetHostWindow(book), RevertToParent, X_CURRENT_TIME);
    MovePointer(root, Point(1000, 740));
    ASSERT_TRUE(PumpUntil([&] { return XInputFocus() == GetHostWindow(book) && book.HasFocusInTree(); }, 5000))
        << "the address book has the keyboard";
}

// The parent only starts the server; the child needs the display.
class TypedAheadDialogEntries : public ::testing::TestWithParam<const char*> {};

TEST_P(TypedAheadDialogEntries, EveryEntryTypedAheadThroughTheDialogArrivesIntact)
{
    if(RunUnderWindowManager(GetParam(), 1024, 768, 240000))
        return;
    ASSERT_TRUE(RequireDisplay());
    AddressBook book;
    OpenAddressBook(book);
    if(HasFatalFailure())
        return;
    CheckBurstsOfEntries(book, 3, 10);
    book.Close();
}

// The same while the program is busy at moments (a save, a listing): stopped for 0.6 s every
// 1.5 s, the server meanwhile queueing what is typed for the window that has the focus then.
class TypedAheadDialogEntriesWhileBusy : public ::testing::TestWithParam<const char*> {};

TEST_P(TypedAheadDialogEntriesWhileBusy, EveryEntryTypedAheadThroughTheDialogArrivesIntact)
{
    if(RunUnderWindowManager(GetParam(), 1024, 768, 240000))
        return;
    ASSERT_TRUE(RequireDisplay());
    AddressBook book;
    OpenAddressBook(book);
    if(HasFatalFailure())
        return;
    CheckBurstsOfEntries(book, 3, 10, 600, 1500);
    book.Close();
}

INSTANTIATE_TEST_SUITE_P(Managers, TypedAheadDialogEntriesWhileBusy,
                         ::testing::Values("none", "openbox", "icewm", "xfwm4"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Managers, TypedAheadDialogEntries,
                         ::testing::Values("none", "openbox", "icewm", "xfwm4", "fluxbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

} // namespace
