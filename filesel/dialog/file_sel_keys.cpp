// The file selector's keyboard shortcuts, for keys the focused control left unused, the
// input that must meet the list the search text asks for, and the wheel turns that drop a
// waiting rename.
#include "filesel/dialog/file_sel.h"

#include "ctrl/input/key_codes.h"
#include "ctrl/input/mouse_routing.h"
#include "filesel/folder/search_match.h"

namespace Qor {

namespace {

// Presses of a key that arrived together come folded into a count: each one acts, while
// the button shows its pressed face once for them all.
void PushTimes(Pusher& b, int count)
{
    b.SimulatePush();
    for(int k = 1; k < count && b.IsEnabled(); k++)
        b.RunAction();
}

} // namespace

// The keys that open a prompt act once: further presses belong to the prompt (the dispatcher
// delivers them as keys of their own).
bool FileSel::TakesKeyCount(dword key) const
{
    switch(key) {
    case '*':
    case '.':
    case K_CTRL | K_UP:
    case K_UP:
    case K_DOWN:
    case K_PAGEUP:
    case K_PAGEDOWN:
    case K_BACKSPACE:
        return true;
    default:
        return SearchChar((int)key) != 0;
    }
}

bool FileSel::ProcessKey(dword key, int count)
{
    switch(key) {
    case '*':
        PushTimes(togglefiles, count);
        return true;
    case '+':
        selectfiles.SimulatePush();
        return true;
    case '-':
        unselectfiles.SimulatePush();
        return true;
    case '.':
    case K_CTRL | K_UP:
        list.SetFocus();
        PushTimes(dirup, count);
        return true;
    case K_UP:
    case K_DOWN: {
        // The key moves first: the focus would put a cursor on the first visible entry, and
        // without a cursor Down goes to the first entry and Up to the last.
        bool done = list.ProcessKey(key, count);
        list.SetFocus();
        return done;
    }
    case K_PAGEUP:
    case K_PAGEDOWN:
        list.SetFocus();
        return list.ProcessKey(key, count);
    case K_TAB:
        // Tab moves no focus in this dialog (its code goes to the search field); out of the
        // rename editor it takes the keyboard back to the list, ending the edit as a cancel.
        if(list.editor.HasFocus()) {
            list.EndRename();
            return true;
        }
        break;
    case K_F6:
        list.StartRename();
        return true;
    case K_F7:
        newfolder.SimulatePush();
        return true;
    case K_ENTER:
        if(mode == MODE_FOLDER && OpenItem())
            return true;
        break;
    }
    // Typed text goes to the search field, in any script, as capital letters.
    if(SearchChar((int)key) || key == K_BACKSPACE)
        return search.ProcessKey(key, count);
    return TopWindow::ProcessKey(key, count);
}

bool FileSel::KeyOnlyEditsText(const Ctrl* focus, dword key) const
{
    dword bare = key & ~K_KEYUP;
    if(bare == K_SHIFT_KEY || bare == K_CTRL_KEY || bare == K_ALT_KEY)
        return true;
    if(focus != &search && focus != &file && focus != &list)
        return false;
    // '*', '+' and '-' act on the list's entries, space pushes nothing in these three.
    return key == K_BACKSPACE || (IsCharKey(key) && key != '*' && key != '+' && key != '-');
}

// Any other key may act on the list (move its cursor, open or accept its entry): the
// search's listing comes first, as if every key had been handled on its own.
bool FileSel::SettleSearchBeforeKey(Ctrl* focus, dword key, int)
{
    if(!focus)
        return false;
    FileSel* fs = dynamic_cast<FileSel*>(focus->GetRootCtrl());
    if(fs && fs->IsSearchPending() && !fs->KeyOnlyEditsText(focus, key))
        fs->SettleSearch();
    return false;
}

void FileSel::ChildMouse(Ctrl* child, int event, Point p, int zdelta, dword keyflags)
{
    int action = event & ~MOUSE_BUTTON;
    if((action == MOUSE_DOWN || action == MOUSE_DOUBLE || action == MOUSE_TRIPLE) && IsSearchPending()) {
        // The letters were typed for the list they ask for: the click behind them is aimed at
        // that list, though it is not painted yet.
        SettleSearch();
        list.NoteShown();
    }
    // Wherever the wheel turns, up, down or sideways, the user went on to something else.
    // Here come the turns a control took (the places list scrolls), every sideways one, those
    // in a frame and those nothing takes below.
    if(event == MOUSE_WHEEL || event == MOUSE_HWHEEL)
        list.DropPendingRename();
    TopWindow::ChildMouse(child, event, p, zdelta, keyflags);
}

void FileSel::ChildFrameAreaMouse(Ctrl* child, int event, Point p, int zdelta, dword keyflags)
{
    if(event == MOUSE_WHEEL || event == MOUSE_HWHEEL)
        list.DropPendingRename();
    TopWindow::ChildFrameAreaMouse(child, event, p, zdelta, keyflags);
}

// Sideways turns between the controls, or over those that take no mouse (the labels).
Image FileSel::DispatchMouse(int event, Point p, int zdelta, dword keyflags)
{
    if(event == MOUSE_HWHEEL)
        list.DropPendingRename();
    return TopWindow::DispatchMouse(event, p, zdelta, keyflags);
}

// Turns between the controls, and those the controls pass up unused.
void FileSel::WheelRotated(Point p, int zdelta, dword keyflags)
{
    list.DropPendingRename();
    TopWindow::WheelRotated(p, zdelta, keyflags);
}

} // namespace Qor
