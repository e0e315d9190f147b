// Focus moves and their notices.

#include "ctrl/focus/focus_routing.h"

#include "ctrl/defaults/ctrl_defaults.h"
#include "ctrl/input/input_host.h"
#include "ctrl/loop/caret.h"
#include "ctrl/platform/platform.h"
#include "ctrl/settings/gui_settings.h"
#include "ctrl/tree/child_walk_internal.h"
#include "ctrl/tree/ctrl_class.h"
#include "ctrl/tree/global_refs.h"
#include "foundation/ini.h"

namespace Qor {

namespace {

// Moves the keyboard focus between controls and windows and sends the notices that belong to it.
// MoveFocusHere stores the new focus in the global references before it sends any notice, while
// FocusTopControl and DropWindowFocus deactivate the old window first. Notices run handlers that
// may destroy controls or move the focus again, so weak pointers and the stored focus are tested
// between them, and a move that was overtaken stops sending its gained notices.
Ctrl* RootOf(Ctrl* c) { return c ? c->GetRootCtrl() : nullptr; }

void SetAccessKeyMarks(Ctrl& root, bool shown)
{
    if(root.IsAccessKeyMarksShown() == shown)
        return;
    root.SetAccessKeyMarksShown(shown);
    root.RefreshAccessKeyMarks();
}

} // namespace

bool Ctrl::SetFocus() { return MoveFocusHere(true); }

bool Ctrl::MoveFocusHere(bool activate)
{
    CtrlGlobalRefs& refs = GetCtrlGlobalRefs();
    // A direct move overrides a waiting one; otherwise ProcessDeferredFocus would later pull the
    // focus away again.
    refs.deferred_focus_target.Clear();
    if(refs.focus_ctrl.Get() == this)
        return true;
    if(!IsInOpenWindow() || !IsEnabled() || !IsVisibleUpward())
        return false;
    WeakPointer<Ctrl> self(this);
    WeakPointer<Ctrl> old(refs.focus_ctrl.Get());
    Ctrl* win = FindTopWindowCtrl();
    if(!win)
        win = GetRootCtrl();
    // The window is asked to take the keyboard only when it does not hold it yet; a refusal leaves
    // the stored focus untouched.
    if(!GetPlatform().HasHostFocus(*win) && !win->FocusWindowCall())
        return false;
    // Focusing or activating the window can run handlers that destroy this control, after which no
    // member may be used.
    if(!self)
        return false;
    win->ActivateWindowCall();
    if(!self)
        return false;
    // Only a real move is logged: a busy loop sets the focus it already has many times a second.
    if(user_log_flag.Get())
        LogUserAction("      SETFOCUS " + DescribeCtrl(this));
    refs.focus_ctrl = this;
    refs.active_window = win;
    SendFocusLost(old, this);
    // From here self is passed instead of this: if the lost notices destroyed the control, it
    // reads as null.
    DeactivateOldRoot(old, self);
    SendFocusGained(old, self, activate);
    return true;
}

bool IsWindowFocusChange() { return GetCtrlGlobalRefs().window_focus_change; }

// A nested scope can raise the flag but not lower it: inside a true one, change == false still
// leaves it true. The destructor puts back the value found here.
WindowFocusChange::WindowFocusChange(bool change) : saved(GetCtrlGlobalRefs().window_focus_change)
{
    GetCtrlGlobalRefs().window_focus_change = saved || change;
}

WindowFocusChange::~WindowFocusChange() { GetCtrlGlobalRefs().window_focus_change = saved; }

void SendFocusLost(Ctrl* old, Ctrl* now)
{
    WeakPointer<Ctrl> alive(old);
    if(alive) {
        // The focus leaving for another window, or for none, is its window losing the keyboard.
        WindowFocusChange leaving(RootOf(old) != RootOf(now));
        // A control being destroyed gets no notices of its own, but its parent is still told
        // below.
        if(!old->IsBeingDestroyed()) {
            GetPlatform().FocusLeaving(*old);
            if(alive)
                old->NotifyStateChange(STATE_FOCUS);
            if(alive)
                old->FocusLost();
        }
        if(alive) {
            Ctrl* parent = old->GetParent();
            if(parent && !parent->IsBeingDestroyed())
                parent->ChildFocusLost();
        }
    }
    SyncCaret();
}

void DeactivateOldRoot(Ctrl* old, Ctrl* now)
{
    if(!old)
        return;
    Ctrl* root = old->GetRootCtrl();
    // A move within one tree stops here. With now null, RootOf gives null, so losing the focus to
    // no window also deactivates the old root.
    if(root == RootOf(now) || root->IsBeingDestroyed())
        return;
    WeakPointer<Ctrl> alive(root);
    root->WindowDeactivated();
    if(!alive)
        return;
    root->NotifyStateChange(STATE_DEACTIVATE);
    if(alive && GetAccessKeysOnAltOnly() && root->IsAccessKeyMarksShown())
        SetAccessKeyMarks(*root, false);
}

void SendFocusGained(Ctrl* old, Ctrl* now, bool activate)
{
    CtrlGlobalRefs& refs = GetCtrlGlobalRefs();
    WeakPointer<Ctrl> alive(now);
    if(activate) {
        if(!alive || refs.focus_ctrl.Get() != now) {
            SyncCaret();
            return;
        }
        Ctrl* root = now->GetRootCtrl();
        // The root is activated only when the focus comes from another tree or from nowhere; an
        // old control that is gone counts as nowhere.
        if(!(old && RootOf(old) == root) && !root->IsBeingDestroyed()) {
            WeakPointer<Ctrl> root_alive(root);
            root->NotifyStateChange(STATE_ACTIVATE);
            if(root_alive)
                root->WindowActivated();
            if(root_alive && GetAccessKeysOnAltOnly())
                SetAccessKeyMarks(*root, IsAccessKeyMarkShown(root));
        }
    }
    // If an activation handler moved the focus on, that move sends its own notices, and now must
    // not be told it gained a focus it no longer has.
    if(!alive || refs.focus_ctrl.Get() != now) {
        SyncCaret();
        return;
    }
    if(!now->IsBeingDestroyed()) {
        now->FocusGained();
        if(alive)
            now->NotifyStateChange(STATE_FOCUS);
        if(!alive || refs.focus_ctrl.Get() != now) {
            SyncCaret();
            return;
        }
    }
    Ctrl* parent = now->GetParent();
    if(parent && !parent->IsBeingDestroyed())
        parent->ChildFocusGained();
    SyncCaret();
}

void FocusTopControl(Ctrl* top)
{
    CtrlGlobalRefs& refs = GetCtrlGlobalRefs();
    WeakPointer<Ctrl> old(refs.focus_ctrl.Get());
    WeakPointer<Ctrl> now(top);
    DeactivateOldRoot(old, now);
    // Read back from the weak pointer, because the deactivation handlers may have destroyed top;
    // the focus is then null.
    refs.focus_ctrl = now.Get();
    refs.active_window = now.Get();
    SendFocusLost(old, now);
    SendFocusGained(old, now, true);
}

void SyncFocusWindow(Ctrl* top)
{
    if(GetCtrlGlobalRefs().active_window.Get() != top)
        FocusTopControl(top);
}

void DropWindowFocus(Ctrl* top)
{
    CtrlGlobalRefs& refs = GetCtrlGlobalRefs();
    if(!top || refs.active_window.Get() != top)
        return;
    WeakPointer<Ctrl> old(refs.focus_ctrl.Get());
    DeactivateOldRoot(old, nullptr);
    refs.active_window.Clear();
    refs.focus_ctrl.Clear();
    SendFocusLost(old, nullptr);
}

void RefocusWindow(Ctrl* top)
{
    CtrlGlobalRefs& refs = GetCtrlGlobalRefs();
    Ctrl* focus = refs.focus_ctrl;
    // Acts only when top is the active window but the focus lies in another tree, so a focus
    // inside top is kept.
    if(top && refs.active_window.Get() == top && focus && focus->GetRootCtrl() != top)
        FocusTopControl(top);
}

void ProcessDeferredFocus()
{
    CtrlGlobalRefs& refs = GetCtrlGlobalRefs();
    // Repeats because the handlers called here may queue further losses.
    while(!refs.deferred_focus_lost.IsEmpty() || refs.deferred_focus_target) {
        // The list is moved out first, so that entries queued during the loop go to the emptied
        // list and do not disturb the iteration.
        Vector<WeakPointer<Ctrl>> lost = std::move(refs.deferred_focus_lost);
        refs.deferred_focus_lost.Clear();
        for(WeakPointer<Ctrl>& c : lost)
            if(c)
                c->ChildFocusLost();
        if(Ctrl* target = refs.deferred_focus_target)
            target->MoveFocusHere(true);
        refs.deferred_focus_target.Clear();
        SyncCaret();
    }
}

TopWindow* GetFocusTopWindow()
{
    Ctrl* focus = GetCtrlGlobalRefs().focus_ctrl;
    return focus ? focus->GetRootCtrl()->FindTopWindow() : nullptr;
}

void Ctrl::RefreshAccessKeyMarks()
{
    // Only controls with access keys of their own are repainted, but the walk goes on below those
    // without.
    if(OwnAccessKeys())
        Refresh();
    WalkSiblings(GetFirstChild(), [](Ctrl* q) {
        q->RefreshAccessKeyMarks();
        return false;
    });
}

} // namespace Qor
