// The base behaviour of the virtual operations of Ctrl: values and modified flags walk the
// tree, child notifications bubble to the root, double and triple clicks fall back to
// plain ones, and Close takes a top-level window off the screen.

#include "ctrl/defaults/ctrl_defaults.h"
#include "ctrl/focus/focus_routing.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/platform/platform.h"
#include "ctrl/tree/child_walk_internal.h"
#include "ctrl/tree/ctrl_class.h"
#include "ctrl/tree/global_refs.h"
#include "draw/image/image.h"
#include "foundation/ini.h"
#include "foundation/stream.h"
#include "foundation/values/jsonize.h"
#include "foundation/values/xmlize.h"

namespace Qor {

namespace {

// These defaults let a control override only what it needs: many handlers do nothing, and others
// hand the event on. DispatchMouse turns an event code into a call of one handler, and a wheel
// turn that nobody overrides climbs to the parent. Validation, binary archiving and modified flags
// work down through the children, while child notices climb through the parents until an override
// stops them. CloseBase takes a window down in a fixed order: global references, the close notice,
// then the window itself.
Image ArrowCursor() { return GetPlatform().GetArrowCursor(); }

} // namespace

void Ctrl::HandleWindowEvent(WindowMapEntry* entry, _XEvent* event) { GetPlatform().WindowEvent(*this, entry, event); }

bool Ctrl::FilterWindowEvent(_XEvent*) { return false; }

bool Ctrl::Validate()
{
    // A disabled or hidden control counts as valid along with its whole subtree, because the walk
    // below is not reached.
    if(!IsEnabled() || !IsVisible())
        return true;
    // The hook answers true when the value is an error, so the children are checked only if this
    // control's own value passes.
    if(!GetValueErrorHook()(GetValue())) {
        bool ok = true;
        // The walk stops at the first child that fails; the siblings after it are not asked.
        WalkSiblings(first_child, [&](Ctrl* q) {
            ok = q->Validate();
            return !ok;
        });
        return ok;
    }
    // The error has been reported: the control takes the focus so the user can mend it.
    const Ctrl* root = GetRootCtrl();
    // The hook may be a prompt that runs other code, so the enabled state is tested again and the
    // window must still be open before the focus moves.
    if(WantsFocus() && IsEnabled() && IsVisibleUpward() && root->host && root->IsOpen())
        SetFocus();
    return false;
}

void Ctrl::CancelInput()
{
    WalkSiblings(first_child, [](Ctrl* q) {
        q->CancelInput();
        return false;
    });
}

void Ctrl::SetValue(const Value&) {}
Value Ctrl::GetValue() const { return Value(); }

// One routine serves both directions: storing fills v before it is serialized, loading hands it to
// SetValue afterwards. The stream holds the control's own value and then its children's in sibling
// order, with no names, so loading needs the same tree in the same order as storing did.
void Ctrl::ArchiveBinary(Stream& s)
{
    Value v;
    if(s.IsStoring())
        v = GetValue();
    v.Serialize(s);
    if(s.IsLoading())
        SetValue(v);
    WalkSiblings(first_child, [&](Ctrl* q) {
        q->ArchiveBinary(s);
        return false;
    });
}

// Only this control's own value passes through; unlike ArchiveBinary, the children are not
// visited.
void Ctrl::ArchiveJson(JsonizeIo& io)
{
    Value v;
    if(io.IsStoring())
        v = GetValue();
    v.Jsonize(io);
    if(io.IsLoading())
        SetValue(v);
}

void Ctrl::ArchiveXml(XmlizeIo& io)
{
    Value v;
    if(io.IsStoring())
        v = GetValue();
    v.Xmlize(io);
    if(io.IsLoading())
        SetValue(v);
}

void Ctrl::SetModified() { SetFlagB(B_MODIFIED, true); }

// The whole subtree has to be cleared, since HasModifications searches it: one flag left set in a
// grandchild would keep every ancestor reporting changes.
void Ctrl::ClearModified()
{
    SetFlagB(B_MODIFIED, false);
    for(Ctrl* q = first_child; q; q = q->next)
        q->ClearModified();
}

bool Ctrl::HasModifications() const
{
    if(IsModifiedFlag())
        return true;
    for(const Ctrl* q = first_child; q; q = q->next)
        if(q->HasModifications())
            return true;
    return false;
}

void Ctrl::Paint(Draw&) {}
int Ctrl::OverpaintMargin() const { return 0; }
void Ctrl::CancelInteraction() {}
void Ctrl::WindowActivated() {}
void Ctrl::WindowDeactivated() {}
Image Ctrl::FrameAreaMouse(int, Point, int, dword) { return ArrowCursor(); }

// For button events the low hex digit picks the button (1 left, 2 right, 0 middle) and the high
// digit the gesture: 0x81 is a left press, 0xA2 a right double click. A code without a case calls
// nothing and yields the arrow.
Image Ctrl::DispatchMouse(int event, Point p, int zdelta, dword keyflags)
{
    switch(event) {
    case 0x81:
        LeftButtonDown(p, keyflags);
        break;
    case 0xA1:
        LeftDoubleClick(p, keyflags);
        break;
    case 0xE1:
        LeftTripleClick(p, keyflags);
        break;
    case 0xB1:
        LeftButtonRepeat(p, keyflags);
        break;
    case 0xC1:
        LeftDragStart(p, keyflags);
        break;
    case 0xD1:
        LeftButtonHold(p, keyflags);
        break;
    case 0x91:
        LeftButtonUp(p, keyflags);
        break;
    case 0x82:
        RightButtonDown(p, keyflags);
        break;
    case 0xA2:
        RightDoubleClick(p, keyflags);
        break;
    case 0xE2:
        RightTripleClick(p, keyflags);
        break;
    case 0xB2:
        RightButtonRepeat(p, keyflags);
        break;
    case 0xC2:
        RightDragStart(p, keyflags);
        break;
    case 0xD2:
        RightButtonHold(p, keyflags);
        break;
    case 0x92:
        RightButtonUp(p, keyflags);
        break;
    case 0x80:
        MiddleButtonDown(p, keyflags);
        break;
    case 0xA0:
        MiddleDoubleClick(p, keyflags);
        break;
    case 0xE0:
        MiddleTripleClick(p, keyflags);
        break;
    case 0xB0:
        MiddleButtonRepeat(p, keyflags);
        break;
    case 0xC0:
        MiddleDragStart(p, keyflags);
        break;
    case 0xD0:
        MiddleButtonHold(p, keyflags);
        break;
    case 0x90:
        MiddleButtonUp(p, keyflags);
        break;
    case 0x10:
        PointerEntered(p, keyflags);
        break;
    case 0x20:
        PointerMoved(p, keyflags);
        break;
    case 0x30:
        PointerLeft();
        break;
    case 0x50:
        WheelRotated(p, zdelta, keyflags);
        break;
    // This is the one event whose cursor comes from a handler; the others end at the arrow below.
    case 0x40:
        return CursorFor(p, keyflags);
    default:
        break;
    }
    return ArrowCursor();
}

void Ctrl::PointerEntered(Point, dword) {}
void Ctrl::PointerMoved(Point, dword) {}
void Ctrl::LeftButtonDown(Point, dword) {}
// Without this fallback, a control that handles only plain presses would miss the second and third
// press of a fast series.
void Ctrl::LeftDoubleClick(Point p, dword keyflags) { LeftButtonDown(p, keyflags); }
void Ctrl::LeftTripleClick(Point p, dword keyflags) { LeftButtonDown(p, keyflags); }
void Ctrl::LeftButtonRepeat(Point, dword) {}
void Ctrl::LeftDragStart(Point, dword) {}
void Ctrl::LeftButtonHold(Point, dword) {}
void Ctrl::LeftButtonUp(Point, dword) {}
void Ctrl::RightButtonDown(Point, dword) {}
void Ctrl::RightDoubleClick(Point p, dword keyflags) { RightButtonDown(p, keyflags); }
void Ctrl::RightTripleClick(Point p, dword keyflags) { RightButtonDown(p, keyflags); }
void Ctrl::RightButtonRepeat(Point, dword) {}
void Ctrl::RightDragStart(Point, dword) {}
void Ctrl::RightButtonHold(Point, dword) {}
void Ctrl::RightButtonUp(Point, dword) {}
void Ctrl::MiddleButtonDown(Point, dword) {}
// Unlike the left and right buttons, the middle one has no fallback: its double and triple clicks
// are dropped unless overridden.
void Ctrl::MiddleDoubleClick(Point, dword) {}
void Ctrl::MiddleTripleClick(Point, dword) {}
void Ctrl::MiddleButtonRepeat(Point, dword) {}
void Ctrl::MiddleDragStart(Point, dword) {}
void Ctrl::MiddleButtonHold(Point, dword) {}
void Ctrl::MiddleButtonUp(Point, dword) {}

void Ctrl::WheelRotated(Point p, int zdelta, dword keyflags)
{
    if(!parent)
        return;
    // The point is moved from this view to the screen and from there into the parent's view. With
    // this view at (100, 50) and the parent's at (80, 20), p (5, 5) is (105, 55) on screen and
    // (25, 35) for the parent.
    Point v = GetViewRectOnScreen().TopLeft();
    Point sp(p.x + v.x, p.y + v.y);
    Rect pview = parent->GetViewRectOnScreen();
    // A pointer outside the parent's view ends the climb, so no control further up hears of the
    // turn.
    if(!pview.Contains(sp))
        return;
    // The parent gets the same event code, so its own default repeats this step one level higher.
    InvokeDispatchMouse(parent, 0x50, Point(sp.x - pview.left, sp.y - pview.top), zdelta, keyflags);
    GetCtrlGlobalRefs().wheel_passed_up = true;
}

void Ctrl::PointerLeft() {}
void Ctrl::DropAtPoint(Point, TransferOffer&) {}
void Ctrl::DropInFrame(Point, TransferOffer&) {}
void Ctrl::DragHoverTick(Point) {}
void Ctrl::DragEntered() {}
void Ctrl::DragLeft() {}
// Dragged data defaults to the selection, so overriding RenderSelectionData alone also serves
// drags.
String Ctrl::RenderDropData(const String& format) const { return RenderSelectionData(format); }
String Ctrl::RenderSelectionData(const String&) const { return String(); }
Image Ctrl::CursorFor(Point, dword) { return ArrowCursor(); }
bool Ctrl::ProcessKey(dword, int) { return false; }
bool Ctrl::TakesKeyCount(dword) const { return false; }
void Ctrl::FocusGained() {}
void Ctrl::FocusLost() {}

bool Ctrl::AccessKeyPressed(dword key)
{
    if(!IsEnabled() || !IsVisibleUpward())
        return false;
    return WalkSiblings(first_child, [&](Ctrl* q) {
        // Returning false moves on to the next sibling; the first child whose subtree takes the
        // key ends the walk.
        if(!q->IsInOpenWindow() || !q->IsVisibleUpward() || !q->IsEnabled() || !q->AccessKeyPressed(key))
            return false;
        // Calls unwind from the innermost control outwards, and the flag is cleared at the first
        // line written, so the levels above do not log the same key again.
        if(user_log_flag.Get() && KeyPassedUp()) {
            LogUserAction("  HOT-> " + DescribeCtrlDetailed(q));
            KeyPassedUp() = false;
        }
        return true;
    });
}

dword Ctrl::OwnAccessKeys() const { return 0; }

void Ctrl::AssignFreeAccessKeys(dword used)
{
    // The keys a child's whole subtree took count as used, not only the child's own:
    // otherwise a letter assigned inside a group would be handed out again after it.
    WalkSiblings(first_child, [&](Ctrl* q) {
        q->AssignFreeAccessKeys(used);
        used |= q->CollectAccessKeys();
        return false;
    });
}

void Ctrl::AfterInputEvent()
{
    if(parent)
        parent->AfterInputEvent();
}

// On the way up child remains the control the event came from, and p is not converted to the
// coordinates of the parents it passes.
void Ctrl::ChildFrameAreaMouse(Ctrl* child, int event, Point p, int zdelta, dword keyflags)
{
    if(parent)
        parent->ChildFrameAreaMouse(child, event, p, zdelta, keyflags);
}

void Ctrl::ChildMouse(Ctrl* child, int event, Point p, int zdelta, dword keyflags)
{
    if(parent)
        parent->ChildMouse(child, event, p, zdelta, keyflags);
}

void Ctrl::ChildFocusGained()
{
    if(parent)
        parent->ChildFocusGained();
}

void Ctrl::ChildFocusLost()
{
    if(parent)
        parent->ChildFocusLost();
}

void Ctrl::ChildInserted(Ctrl* child)
{
    if(parent)
        parent->ChildInserted(child);
}

void Ctrl::ChildRemoving(Ctrl* child)
{
    if(parent)
        parent->ChildRemoving(child);
}

void Ctrl::ParentChanged() {}
void Ctrl::StateChanged(int) {}
void Ctrl::Layout() {}

bool Ctrl::IsEnabledUpward() const
{
    if(!IsEnabled())
        return false;
    return parent ? parent->IsEnabledUpward() : true;
}

// A control that is not transparent claims its whole view, so one whose Paint leaves gaps has to
// override this. The empty rectangle claims nothing.
Rect Ctrl::OpaqueArea() const { return IsTransparent() ? Rect() : Rect(GetViewSize()); }

Rect Ctrl::UnpaintedArea() const { return Rect(); }
void Ctrl::AfterUpdate() {}

void Ctrl::CloseBase()
{
    // With no window behind the root there is nothing to close, and no notice is sent.
    if(!GetRootCtrl()->host)
        return;
    DropGlobalReferences();
    // For a child, closing ends here: the window belongs to the root and stays.
    if(parent)
        return;
    // The notice goes out before the window is destroyed, so handlers run ahead of the teardown.
    NotifyStateChange(STATE_CLOSE);
    // Read before the window goes and put back at the end, so that closing leaves the control's
    // own visible flag as it was.
    bool visible = IsVisible();
    if(user_log_flag.Get())
        LogUserAction("   CLOSE " + DescribeCtrl(this));
    DestroyWindowCall();
    SetPopupFlag(false);
    SetFlagA(A_VISIBLE, visible);
}

void Ctrl::Close() { CloseBase(); }
int Ctrl::ReservedQuery() const { return 0; }
String Ctrl::Describe() const { return String(); }

} // namespace Qor
