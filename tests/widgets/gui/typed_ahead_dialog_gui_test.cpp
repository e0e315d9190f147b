// Entries typed ahead through a dialog with several fields: an address book whose Ctrl+N opens
// a dialog with a name, a phone and a city field, Return adding the entry as a row, and whose
// Return opens its last row for editing. Bursts of entries typed as a fast typist or a typing
// tool types, without waiting for the dialog, all arrive intact, with every key where it would
// have gone at a human pace and no row saved before changed: without a window manager and under
// openbox, icewm, xfwm4 and fluxbox on a private server. And many rounds typed into one dialog
// while the program reads nothing, each closing a dialog and opening the next.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/queued_input.h"
#include "tests/support/x11/typed_ahead.h"

#include "ctrl/loop/event_loop.h"
#include "ctrl/timer/timer.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/host/window_host.h"
#include "foundation/callback_action.h"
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
            rows.push_back(Row(d));
    }
    // The last row opened for editing, its fields as they are.
    void Edit()
    {
        EntryDialog d;
        std::string row = rows.back();
        size_t a = row.find(' '), b = row.find(' ', a + 1);
        d.name.SetText(WString(row.substr(0, a).c_str()));
        d.phone.SetText(WString(row.substr(a + 1, b - a - 1).c_str()));
        d.city.SetText(WString(row.substr(b + 1).c_str()));
        if(d.RunThenClose() == IDOK)
            rows.back() = Row(d);
    }
    static std::string Text(const EditField& f) { return String(f.GetText()).Begin(); }
    static std::string Row(const EntryDialog& d) { return Text(d.name) + " " + Text(d.phone) + " " + Text(d.city); }
    // Typed for a dialog, such a key acts on the list behind it: a Return opens a row.
    bool ProcessKey(dword key, int count) override
    {
        if(key < 0x10000)
            strays += char(key);
        if(key == K_ENTER && !rows.empty()) {
            Edit();
            return true;
        }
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

void PressCtrlN(Burst& keys)
{
    keys.insert(keys.end(), { KeyDown(XK_Control_L), KeyDown(XK_n), KeyUp(XK_n), KeyUp(XK_Control_L) });
}

// A row saved before the keys come, which none of them may change.
const std::string SAVED_ROW = "old 5550000 oslo";

// A dialog left open by a lost key would hold its loop: once the check gives up, every
// dialog's loop is ended (the id only names the timers).
void EndDialogs(int* id)
{
    if(Ctrl* dialog = LoopCtrl(); dynamic_cast<EntryDialog*>(dialog))
        dialog->EndLoop(IDCANCEL);
    ScheduleTimer(100, MakeCallbackArg(&EndDialogs, id), id);
}

// While busy, the program is stopped for 0.6 s every 1.5 s, while the keys come and while it
// works through them.
constexpr int STOP_MS = 600, STOP_PERIOD_MS = 1500;
// Busy, the bursts come at XTest speed this far apart: the next comes while the program still
// works through the last, into the dialog open then.
constexpr int BURST_GAP_MS = 300;
// And the stops go on that long after the last key.
constexpr int WORK_MS = 3000;

// Bursts of entries at about 100 keys a second, as typing tools type, each checked before the
// next; or, busy, all at once, each burst at XTest speed. The rows of each burst stay in the
// book for the next.
void CheckBurstsOfEntries(AddressBook& book, int bursts, int entries, bool busy = false)
{
    book.rows = { SAVED_ROW };
    std::vector<std::string> want = book.rows;
    Burst keys;
    for(int burst = 0; burst < bursts; burst++) {
        for(int i = 0; i < entries; i++) {
            std::vector<std::string> e = Entry(burst, i);
            PressCtrlN(keys);
            Type(keys, e[0]);
            Press(keys, XK_Tab);
            Type(keys, e[1]);
            Press(keys, XK_Tab);
            Type(keys, e[2]);
            Press(keys, XK_Return);
            want.push_back(e[0] + " " + e[1] + " " + e[2]);
        }
        if(busy)
            keys.push_back(Pause(burst + 1 < bursts ? BURST_GAP_MS : WORK_MS));
        if(busy && burst + 1 < bursts)
            continue;
        SCOPED_TRACE(busy ? "every burst" : "burst " + std::to_string(burst));
        book.strays.clear();
        Typist typist(keys, busy ? 0 : 5, busy ? STOP_MS : 0, STOP_PERIOD_MS);
        keys.clear();
        int give_up = 0;
        ScheduleTimer(50000, MakeCallbackArg(&EndDialogs, &give_up), &give_up);
        bool finished =
            PumpUntil([&] { return typist.Done() && book.rows.size() >= want.size() && !IsDialogOpen(); }, 60000);
        CancelTimers(&give_up);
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

// False, with a test failure, when the book does not open with the keyboard.
bool OpenAddressBook(AddressBook& book)
{
    if(!RequireDisplay())
        return false;
    book.SetRect(Rect(100, 100, 600, 400));
    book.OpenWithOwner(nullptr);
    if(!book.IsOpen()) {
        ADD_FAILURE() << "the address book did not open";
        return false;
    }
    // The user gives it the keyboard, as a window manager does (without one, the focus would
    // otherwise follow the pointer), and keeps the pointer away from every window.
    XSetInputFocus(display, GetHostWindow(book), RevertToParent, X_CURRENT_TIME);
    MovePointer(root, Point(1000, 740));
    bool has = PumpUntil([&] { return XInputFocus() == GetHostWindow(book) && book.HasFocusInTree(); }, 5000);
    EXPECT_TRUE(has) << "the address book has the keyboard";
    return has;
}

// The parent only starts the server; the child needs the display.
class TypedAheadDialogEntries : public ::testing::TestWithParam<const char*> {};

TEST_P(TypedAheadDialogEntries, EveryEntryTypedAheadThroughTheDialogArrivesIntact)
{
    if(RunUnderWindowManager(GetParam(), 1024, 768, 240000))
        return;
    AddressBook book;
    if(!OpenAddressBook(book))
        return;
    CheckBurstsOfEntries(book, 3, 10);
    book.Close();
}

// The same while the program is busy at moments (a save, a listing), the server meanwhile
// queueing what is typed for the window that has the focus then: 50 entries in bursts of 10,
// so that many dialogs close while keys typed into one of them still wait.
class TypedAheadDialogEntriesWhileBusy : public ::testing::TestWithParam<const char*> {};

TEST_P(TypedAheadDialogEntriesWhileBusy, EveryEntryTypedAheadThroughTheDialogArrivesIntact)
{
    if(RunUnderWindowManager(GetParam(), 1024, 768, 240000))
        return;
    AddressBook book;
    if(!OpenAddressBook(book))
        return;
    CheckBurstsOfEntries(book, 5, 10, true);
    book.Close();
}

INSTANTIATE_TEST_SUITE_P(Managers, TypedAheadDialogEntriesWhileBusy,
                         ::testing::Values("none", "openbox", "icewm", "xfwm4", "fluxbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Managers, TypedAheadDialogEntries,
                         ::testing::Values("none", "openbox", "icewm", "xfwm4", "fluxbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

// Rounds of "xx", Return and Ctrl+N typed in one burst into a dialog while the program reads
// nothing: every key waits addressed to that first dialog, and each round closes the dialog
// its keys are for and opens the next, however many there are.
class TypedAheadDialogRounds : public ::testing::TestWithParam<const char*> {};

// Keys typed into a dialog while the program reads nothing.
struct Rounds {
    Burst keys;
    bool sent = false;
};

// From the first dialog's loop, once that dialog has the keyboard.
void SendRoundsToDialog(Rounds* r)
{
    Ctrl* dialog = LoopCtrl();
    if(!dynamic_cast<EntryDialog*>(dialog) || XInputFocus() != GetHostWindow(*dialog)) {
        ScheduleTimer(10, MakeCallbackArg(&SendRoundsToDialog, r), r);
        return;
    }
    QueueBurst(r->keys, 300);
    r->sent = true;
}

TEST_P(TypedAheadDialogRounds, EveryRoundArrives)
{
    if(RunUnderWindowManager(GetParam(), 1024, 768, 120000))
        return;
    AddressBook book;
    if(!OpenAddressBook(book))
        return;
    for(int count : { 20, 30 }) {
        SCOPED_TRACE(std::to_string(count) + " rounds");
        book.rows = { SAVED_ROW };
        book.strays.clear();
        std::vector<std::string> want = book.rows;
        Rounds r;
        for(int i = 0; i < count; i++) {
            Type(r.keys, "xx");
            Press(r.keys, XK_Return);
            PressCtrlN(r.keys);
            want.push_back("xx  ");
        }
        Press(r.keys, XK_Escape);
        ScheduleTimer(10, MakeCallbackArg(&SendRoundsToDialog, &r), &r);
        int give_up = 0;
        ScheduleTimer(15000, MakeCallbackArg(&EndDialogs, &give_up), &give_up);
        TypeKey(XK_n, { XK_Control_L });
        bool finished = PumpUntil([&] { return r.sent && book.rows.size() >= want.size() && !IsDialogOpen(); }, 20000);
        CancelTimers(&r);
        CancelTimers(&give_up);
        EXPECT_TRUE(r.sent) << "the first dialog had the keyboard";
        EXPECT_TRUE(finished) << book.rows.size() - 1 << " of " << count << " rounds came";
        PumpFor(300);
        EXPECT_EQ(book.rows, want);
        EXPECT_EQ(book.strays, "") << "keys typed for a dialog reached the window behind it";
        EXPECT_FALSE(IsDialogOpen());
        EXPECT_EQ(GetHostState().closed_windows.GetCount(), 0)
            << "the dialogs are forgotten once nothing addressed to them can come";
    }
    book.Close();
}

INSTANTIATE_TEST_SUITE_P(Managers, TypedAheadDialogRounds, ::testing::Values("none", "openbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

} // namespace
