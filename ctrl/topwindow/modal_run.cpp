// The modal run of a TopWindow, its break records and exit codes, closing, and the closing
// of every window at shutdown.

#include "ctrl/topwindow/top_window.h"

#include "ctrl/input/button_tracking.h"
#include "ctrl/loop/event_loop.h"
#include "ctrl/platform/platform.h"
#include "ctrl/state/other_windows.h"
#include "foundation/callback_action.h"

namespace Qor {

namespace {

Vector<Ctrl*> TopCtrls() { return GetPlatform().GetTopCtrls(); }

bool IsOwnedThrough(Ctrl* c, const Ctrl* owner)
{
    // Owner chains follow open windows; the bound only keeps a damaged chain from hanging.
    int guard = 0;
    for(Ctrl* o = c->GetOwner(); o && guard < 10000; o = o->GetOwner(), guard++)
        if(o == owner)
            return true;
    return false;
}

// The windows a run disables: with appmodal all of them; otherwise those running a loop,
// the main window and everything it owns.
Vector<Ctrl*> WindowsToDisable(TopWindow& w, bool appmodal)
{
    Vector<Ctrl*> tops = TopCtrls();
    if(appmodal)
        return tops;
    Vector<Ctrl*> list;
    auto add = [&](Ctrl* c) {
        for(Ctrl* q : list)
            if(q == c)
                return;
        list.Add(c);
    };
    for(Ctrl* c : tops)
        if(c->IsInLoop())
            add(c);
    if(Ctrl* main = w.GetMainWindow()) {
        add(main);
        for(Ctrl* c : tops)
            if(IsOwnedThrough(c, main))
                add(c);
    }
    return list;
}

// The modal runs in progress, innermost last, with the windows each disabled. Runs nest
// as the calls do, so a stack holds them.
struct ModalRun {
    WeakPointer<Ctrl> window;
    const Vector<WeakPointer<Ctrl>>* disabled;
};

Vector<ModalRun>& ModalRuns()
{
    static Vector<ModalRun> runs;
    return runs;
}

// Keeps a run on the stack for as long as its loop runs, whatever ends it.
class ModalRunEntry {
public:
    ModalRunEntry(TopWindow& w, const Vector<WeakPointer<Ctrl>>& disabled)
    {
        ModalRun& r = ModalRuns().Add();
        r.window = &w;
        r.disabled = &disabled;
    }
    ~ModalRunEntry() { ModalRuns().Drop(); }
    ModalRunEntry(const ModalRunEntry&) = delete;
    ModalRunEntry& operator=(const ModalRunEntry&) = delete;
};

bool IsDisabledByModalRun(const Ctrl& c)
{
    for(const ModalRun& r : ModalRuns())
        for(const WeakPointer<Ctrl>& d : *r.disabled)
            if(d.Get() == &c)
                return true;
    return false;
}

} // namespace

TopWindow* GetModalDialogOver(const Ctrl& c)
{
    if(c.IsEnabled() || !IsDisabledByModalRun(c))
        return nullptr;
    Vector<ModalRun>& runs = ModalRuns();
    for(int i = runs.GetCount() - 1; i >= 0; i--) {
        Ctrl* w = runs[i].window;
        if(w && w != &c && w->IsInOpenWindow() && w->IsEnabled() && w->IsVisibleUpward())
            return AsTopWindow(w);
    }
    return nullptr;
}

void TopWindow::Abreak::Break() { window->Break(code); }

void TopWindow::Abreak::AcceptBreak() { window->AcceptBreak(code); }

void TopWindow::Abreak::RejectBreak()
{
    window->CancelInput();
    window->Break(code);
}

TopWindow::Abreak& TopWindow::FindAddBreak(int code)
{
    for(Abreak& b : abreaks)
        if(b.code == code)
            return b;
    Abreak& b = abreaks.Add();
    b.code = code;
    b.window = this;
    return b;
}

Callback TopWindow::MakeBreakAction(int code) { return MakeCallback(&FindAddBreak(code), &Abreak::Break); }

void TopWindow::SetValidateBreakAction(Ctrl& c, int code)
{
    c.SetAction(MakeCallback(&FindAddBreak(code), &Abreak::AcceptBreak));
}

void TopWindow::SetCancelBreakAction(Ctrl& c, int code)
{
    c.SetAction(MakeCallback(&FindAddBreak(code), &Abreak::RejectBreak));
}

void TopWindow::Break(int code) { EndLoop(code); }

bool TopWindow::AcceptBreak(int code)
{
    if(!Validate())
        return false;
    Break(code);
    return true;
}

void TopWindow::CloseWithDefaultCode()
{
    auto has = [&](int code) {
        for(const Abreak& b : abreaks)
            if(b.code == code)
                return true;
        return false;
    };
    for(int code : { IDCANCEL, IDNO })
        if(has(code)) {
            CancelInput();
            Break(code);
            return;
        }
    for(int code : { IDEXIT, IDYES })
        if(has(code)) {
            AcceptBreak(code);
            return;
        }
    AcceptBreak(IDOK);
}

void TopWindow::Close()
{
    if(!IsInLoop()) {
        if(IsOpen())
            SkipHeldClick();
        Ctrl::Close();
    }
    else if(IsCurrentLoopCtrl())
        CloseWithDefaultCode();
}

int TopWindow::RunLoop(bool appmodal)
{
    WeakPointer<Ctrl> alive(this);
    // A run of the same window nested in its own leaves it running modal.
    bool nested = modal == MODAL_RUNNING;
    if(!IsInOpenWindow())
        OpenAs(GetPlatform().GetDefaultOwner(), true);
    else if(!nested) {
        modal = MODAL_RUNNING;
        SyncHints();
    }
    if(!IsVisibleUpward())
        SetVisible(true);
    bool was_in_loop = IsInLoop();
    int saved_code = GetExitCode();
    SetExitCode(INT_NULL);
    Vector<WeakPointer<Ctrl>> disabled = DisableOtherWindows(WindowsToDisable(*this, appmodal), this);
    {
        ModalRunEntry running(*this, disabled);
        for(;;) {
            EventLoopCall(this);
            if(IsNullInt(GetExitCode()))
                close_action.Run();
            if(IsNullInt(GetExitCode()))
                CloseWithDefaultCode();
            if(!IsNullInt(GetExitCode()))
                break;
            // No code: a close request that the window's checks refused. While the window is
            // open the user stays in it; a window that went away ends the run as cancelled,
            // so the caller never sees Null.
            if(!IsInOpenWindow()) {
                SetExitCode(IDCANCEL);
                break;
            }
        }
    }
    ReEnableDisabledWindows(disabled);
    if(!nested) {
        modal = MODAL_RAN;
        // Its owner is within reach again.
        if(IsOpen())
            SyncHints();
    }
    int code = GetExitCode();
    SetInLoop(was_in_loop);
    SetExitCode(saved_code);
    return code;
}

int TopWindow::RunThenClose()
{
    int code = RunLoop(false);
    Close();
    return code;
}

void CloseTopWindows()
{
    // Passes in which windows refused to close; a pass that closes one does not count.
    int refusals = 0;
    for(;;) {
        bool closed_one = false;
        bool again = false;
        bool force = refusals >= CLOSE_TOP_WINDOWS_MAX_PASSES;
        Vector<WeakPointer<Ctrl>> tops;
        for(Ctrl* c : TopCtrls())
            tops.Add(WeakPointer<Ctrl>(c));
        for(WeakPointer<Ctrl>& c : tops) {
            TopWindow* w = c ? AsTopWindow(c.Get()) : nullptr;
            if(!w || !w->IsInOpenWindow() || !w->IsEnabled())
                continue;
            if(force) {
                // A window whose close action never closes it would hold shutdown for
                // ever: it is closed through the base, which ends any loop it runs.
                w->Ctrl::Close();
                closed_one = true;
                continue;
            }
            w->ActivateRootWindow();
            if(c)
                w->ShutdownWindow();
            if(c && w->IsInOpenWindow())
                w->CloseAction().Run();
            if(c && w->IsInOpenWindow()) {
                again = true;
                continue;
            }
            closed_one = true;
            break;
        }
        if(force || (!closed_one && !again))
            return;
        if(!closed_one)
            refusals++;
    }
}

} // namespace Qor
