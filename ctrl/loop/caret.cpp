// The caret and its blinking.

#include "ctrl/loop/caret.h"

#include "ctrl/tree/ctrl_class.h"
#include "ctrl/tree/global_refs.h"
#include "draw/draw.h"
#include "foundation/process.h"

namespace Qor {

// Holds one shared caret state and turns focus changes, placement and time into repaint requests.
// The blink is computed from the time since the last placement; the stored phase is what painting
// reads, and it changes when the blink is updated.
CaretState& GetCaretState()
{
    static CaretState state;
    return state;
}

void RefreshCaret()
{
    if(Ctrl* c = GetCaretState().ctrl)
        c->Refresh(c->GetCaretRect());
}

void SyncCaret()
{
    CaretState& caret = GetCaretState();
    Ctrl* focus = GetCtrlGlobalRefs().focus_ctrl;
    if(caret.ctrl.Get() == focus)
        return;
    // Runs while the state still names the old control, so its caret is erased; the second call
    // marks the new one.
    RefreshCaret();
    caret.ctrl = focus;
    RefreshCaret();
}

// Unsigned subtraction survives a wrap of the millisecond counter: start 4294967290 and now 10
// give 16.
bool CaretPhaseAt(uint32 now) { return (uint32(now - GetCaretState().blink_start) / 500) % 2 == 0; }

void UpdateCaretBlink(uint32 now)
{
    CaretState& caret = GetCaretState();
    bool phase = CaretPhaseAt(now);
    if(phase != caret.phase) {
        RefreshCaret();
        caret.phase = phase;
    }
}

int GetCaretWaitMs(uint32 now)
{
    CaretState& caret = GetCaretState();
    Ctrl* c = caret.ctrl;
    if(!c || c->GetCaretRect().IsEmpty())
        return -1;
    // At 1200 ms after placement, 1200 % 500 is 200, so 300 remain; the result lies between 1 and
    // 500.
    return int(500 - uint32(now - caret.blink_start) % 500);
}

void Ctrl::SetCaret(int x, int y, int cx, int cy)
{
    CaretState& caret = GetCaretState();
    // Must precede SetCaretRect, since the refresh reads the stored rectangle and the old caret
    // would otherwise stay on screen.
    if(caret.ctrl.Get() == this)
        RefreshCaret();
    SetCaretRect(x, y, cx, cy);
    caret.blink_start = MonotonicMs();
    if(caret.ctrl.Get() == this)
        RefreshCaret();
}

void Ctrl::PaintCaret(Draw& w)
{
    CaretState& caret = GetCaretState();
    if(caret.ctrl.Get() != this || !caret.phase)
        return;
    Rect r = GetCaretRect();
    // The drawing layer's inverting colour: the caret shows on any background.
    w.DrawRect(r.left, r.top, r.Width(), r.Height(), Color::FromBits(0x800000ff));
}

} // namespace Qor
