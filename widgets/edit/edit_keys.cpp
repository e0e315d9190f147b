// EditField: keys, the context menu and focus changes.

#include "widgets/edit/edit_field.h"

#include "ctrl/clip/clipboard.h"
#include "ctrl/clip/transfer_session.h"
#include "ctrl/focus/focus_routing.h"
#include "ctrl/input/input_host.h"
#include "ctrl/input/key_codes.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/topwindow/top_window.h"
#include "draw/font/font_metrics.h"
#include "foundation/callback_action.h"
#include "foundation/values/translate.h"
#include "widgets/bar/bar.h"
#include "widgets/images/ctrl_img.h"
#include "widgets/menu/menu_bar.h"

#include <algorithm>

namespace Qor {

namespace {

// The keys that move the cursor, given without Shift (with it they select).
bool IsMoveKey(dword plain)
{
    return plain == K_HOME || plain == K_END || plain == K_LEFT || plain == K_RIGHT || plain == (K_LEFT | K_CTRL) ||
           plain == (K_RIGHT | K_CTRL);
}

// The removal keys: Backspace (also with Shift) and Delete, a character or, with Ctrl, a run.
bool IsRemovalKey(dword key)
{
    return key == K_BACKSPACE || key == (K_BACKSPACE | K_SHIFT) || key == K_DELETE || key == (K_BACKSPACE | K_CTRL) ||
           key == (K_DELETE | K_CTRL);
}

} // namespace

// The keys ProcessKey repeats by their count: moves, removals and typed characters.
bool EditField::TakesKeyCount(dword key) const
{
    if(IsMoveKey(key & ~K_SHIFT))
        return true;
    return IsEditable() && (IsRemovalKey(key) || key == (K_SPACE | K_SHIFT) || IsCharKey(key));
}

bool EditField::ProcessKey(dword key, int count)
{
    bool shift = key & K_SHIFT;
    dword plain = key & ~K_SHIFT;
    if(IsMoveKey(plain)) {
        // Presses folded into a repeat count each move, as typed characters each insert.
        for(int i = 0; i < std::max(count, 1); i++)
            MoveCursor(plain == K_HOME              ? 0
                       : plain == K_END             ? text.GetLength()
                       : plain == K_LEFT            ? GetPrevCharPos(cursor)
                       : plain == K_RIGHT           ? GetNextCharPos(cursor)
                       : plain == (K_LEFT | K_CTRL) ? GetPrevWordStart(cursor)
                                                    : GetNextWordEnd(cursor),
                       shift);
        return true;
    }
    if(!IsEditable())
        return ScanMenuKey(key);
    return EditKey(key, count);
}

// The removal keys (IsRemovalKey); always taken.
bool EditField::RemoveKey(dword key, int count)
{
    bool removed = false;
    // Presses folded into a repeat count each remove.
    for(int i = 0; i < std::max(count, 1); i++)
        if(RemoveOnce(key))
            removed = true;
        else
            break;
    if(removed) {
        RunAction();
        UpdateView(true);
    }
    return true;
}

bool EditField::RemoveOnce(dword key)
{
    if(!RemoveSelection()) {
        int n = text.GetLength();
        int from = cursor, to = cursor;
        switch(key) {
        case K_BACKSPACE:
        case K_BACKSPACE | K_SHIFT:
            from = GetPrevCharPos(cursor);
            break;
        case K_DELETE:
            to = GetNextCharPos(cursor);
            break;
        case K_BACKSPACE | K_CTRL:
            from = GetRunStart(cursor);
            break;
        default:
            to = GetRunEnd(cursor);
            break;
        }
        if(from < 0 || to > n || from == to)
            return false;
        SaveUndo();
        cursor = from;
        RemoveText(from, to - from);
    }
    return true;
}

bool EditField::EditKey(dword key, int count)
{
    if(IsRemovalKey(key))
        return RemoveKey(key, count);
    switch(key) {
    case K_ENTER:
        if(!enter_action || !enter_action.GetAction()->CanRun())
            return false;
        enter_action();
        return true;
    case K_SPACE | K_SHIFT:
        key = K_SPACE;
        break;
    default:
        break;
    }
    if(!IsCharKey(key))
        return ScanMenuKey(key);
    if(!RemoveSelection())
        SaveUndo();
    for(int i = 0; i < count; i++)
        InsertChar(int(key));
    RunAction();
    return true;
}

bool EditField::ScanMenuKey(dword key)
{
    // The test whether Paste is enabled and the paste itself ask the clipboard's owner as
    // one bounded operation.
    PasteHold paste;
    return Bar::ScanKeys::Scan(menu_builder, key);
}

void EditField::StandardMenu(Bar& bar)
{
    bool editable = IsEditable();
    bool selection = IsSelection();
    bar.AddMenuItem(editable, Translate("Undo"), MakeCallback(this, &EditField::Undo))
        .Key(K_ALT | K_BACKSPACE)
        .Key(K_CTRL | K_Z);
    bar.Separator();
    bar.AddMenuItem(editable && selection, Translate("Cut"), CtrlImg::cut(), MakeCallback(this, &EditField::Cut))
        .Key(K_SHIFT | K_DELETE)
        .Key(K_CTRL | K_X);
    bar.AddMenuItem(selection, Translate("Copy"), CtrlImg::copy(), MakeCallback(this, &EditField::Copy))
        .Key(K_CTRL | K_INSERT)
        .Key(K_CTRL | K_C);
    // Asking another program what it offers may take long; keys other than the paste keys
    // (every key release among them) do not need the answer.
    bool paste_keys = bar.MayUseKey(K_SHIFT | K_INSERT) || bar.MayUseKey(K_CTRL | K_V);
    // A paste key reads the text, whose arrival tells whether the key is the field's, and the
    // paste that follows takes it (ScanMenuKey's session); a menu shown asks only whether
    // there is text, not for a large one that may never be pasted.
    bool paste = editable && paste_keys &&
                 (bar.IsKeyScan() ? ClipboardTextArrives() || IsPastePending() : IsClipboardTextAvailable());
    bar.AddMenuItem(paste, Translate("Paste"), CtrlImg::paste(), MakeCallback(this, &EditField::Paste))
        .Key(K_SHIFT | K_INSERT)
        .Key(K_CTRL | K_V);
    bar.AddMenuItem(editable, Translate("Erase"), CtrlImg::remove(), MakeCallback(this, &EditField::Erase))
        .Key(K_DELETE);
    bar.Separator();
    bar.AddMenuItem(!text.IsEmpty(), Translate("Select all"), MakeCallback(this, &EditField::SelectAll))
        .Key(K_CTRL | K_A);
}

void EditField::RightButtonDown(Point, dword)
{
    SetOption(OPT_KEEP_SELECTION, true);
    WeakPointer<Ctrl> alive(this);
    Ctrl* owner = GetFocusTopWindow();
    MenuBar::RunContextMenu(owner ? owner : this, menu_builder, GetPointerPosition());
    if(alive) {
        SetFocus();
        SetOption(OPT_KEEP_SELECTION, false);
    }
}

void EditField::RefreshEdge()
{
    if(GetFrameCount() > 0 && &GetFrame(0) == &edge_frame && style->active_edge)
        RefreshFrame();
}

// A window losing the keyboard or getting it back is no move out of the field or into it: the
// user comes back to the text, caret, selection and scroll they left, as they left them.
void EditField::FocusGained()
{
    if(!IsWindowFocusChange()) {
        if(HasOption(OPT_REFORMAT_ON_FOCUS) && IsEditable() && !text.IsEmpty() && idle_convert) {
            Value v = convert->Scan(Value(text));
            if(!IsError(v)) {
                WString t = convert->Format(v).ToWString();
                if(t != text)
                    text = t;
            }
        }
        if(!HasOption(OPT_KEEP_SELECTION)) {
            anchor = 0;
            cursor = text.GetLength();
        }
    }
    UpdateView(true);
    RefreshEdge();
}

void EditField::FocusLost()
{
    if(!IsWindowFocusChange()) {
        if(HasOption(OPT_REFORMAT_ON_FOCUS) && IsEditable() && !text.IsEmpty()) {
            Value v = convert->Scan(Value(text));
            if(!IsError(v)) {
                WString t = (idle_convert ? idle_convert : convert)->Format(v).ToWString();
                if(t != text)
                    text = t;
            }
        }
        if(!HasOption(OPT_KEEP_SELECTION)) {
            anchor = -1;
            scroll_offset = 0;
            cursor = 0;
        }
    }
    Refresh();
    RefreshEdge();
}

Image EditField::CursorFor(Point, dword) { return GetTextCursor(); }

void EditField::Layout()
{
    Ctrl::Layout();
    scroll_offset = 0;
    UpdateView(true);
}

Size EditField::MinimumSize() const { return GrowByFrames(Size(10, font.GetMetrics().height + 4)); }

} // namespace Qor
