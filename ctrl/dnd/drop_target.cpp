// The walk that offers a drag to the controls under the pointer, and the hover ticks.

#include "ctrl/dnd/drop_target.h"

#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"
#include "foundation/vector.h"

namespace Qor {

namespace {

struct DropTargetState {
    WeakPointer<Ctrl> target;
    TransferOffer saved; // the last offer as it was dispatched, before any control took it
    Point point;         // in the target's coordinates: frame ones when in_frame, else view ones
    bool in_frame = false;
    bool taken = false; // the target took the offer; a disabled one met on the way was offered nothing
};

DropTargetState& State()
{
    static DropTargetState state;
    return state;
}

const void* HoverTimerId() { return &State().point; }

void Offer(Ctrl& c, TransferOffer& offer)
{
    DropTargetState& s = State();
    if(s.in_frame)
        c.DropInFrame(s.point, offer);
    else
        c.DropAtPoint(s.point, offer);
}

void HoverTick()
{
    DropTargetState& s = State();
    WeakPointer<Ctrl> target = s.target;
    if(!target) {
        CancelTimers(HoverTimerId());
        return;
    }
    target->DragHoverTick(s.point);
    // A tick offers only what the move itself would: nothing to a control it stopped at
    // because it was disabled, or that was disabled since.
    if(target && s.taken && target->IsEnabledUpward()) {
        // A copy, so that what the control does with it stays out of the next tick.
        TransferOffer fresh = s.saved;
        Offer(*target, fresh);
    }
}

// The child of c under p (screen coordinates): a frame child outside the view, else a view
// child; null when there is none.
Ctrl* ChildUnder(Ctrl& c, Point p)
{
    bool in_view = c.GetViewRectOnScreen().Contains(p);
    for(Ctrl* q = c.GetLastChild(); q; q = q->GetPrev())
        if(q->IsInFrameArea() != in_view && q->IsVisibleUpward() && q->GetRectOnScreen().Contains(p))
            return q;
    return nullptr;
}

// A drop whose control takes the data later, and how it ends.
struct DeferredDrop {
    int drop;
    WeakPointer<Ctrl> ctrl;
    byte action;
    DropEnd end;
};

struct DropState {
    int last = 0;       // the number of the last drop dispatched
    int dispatched = 0; // the drop being dispatched; 0 outside DispatchDrop
    DropEnd end;
    bool deferred = false;
    Vector<DeferredDrop> waiting;
};

DropState& Drops()
{
    static DropState drops;
    return drops;
}

// How often a deferred drop's control is looked at: its source waits to hear the drop ended.
constexpr int DEFERRED_DROP_CHECK_MS = 200;

bool IsInOpenWindow(Ctrl* c)
{
    while(c->GetParent())
        c = c->GetParent();
    return c->IsOpen();
}

// A drop whose control is gone or whose window closed ends as not taken.
void CheckDeferredDrops()
{
    Vector<DeferredDrop>& waiting = Drops().waiting;
    for(int i = 0; i < waiting.GetCount(); i++) {
        Ctrl* c = waiting[i].ctrl.Get();
        if(!c || !IsInOpenWindow(c)) {
            DeferredDrop d = std::move(waiting[i]);
            waiting.Remove(i--);
            d.end(false, d.action);
        }
    }
    if(waiting.IsEmpty())
        CancelTimers(&waiting);
}

} // namespace

void DispatchDrop(Ctrl* top, Point p, TransferOffer& offer, DropEnd end)
{
    DropState& d = Drops();
    d.last = d.last == 0x7FFFFFFF ? 1 : d.last + 1;
    d.dispatched = d.last;
    d.end = end;
    d.deferred = false;
    DispatchDragAndDrop(top, p, offer);
    d.dispatched = 0;
    d.end = DropEnd();
    if(!d.deferred)
        end(offer.accepted, offer.action);
}

int DeferDrop(Ctrl& ctrl, byte action)
{
    DropState& d = Drops();
    if(!d.dispatched || d.deferred)
        return d.dispatched;
    d.deferred = true;
    d.waiting.Add({ d.dispatched, WeakPointer<Ctrl>(&ctrl), action, d.end });
    if(!HasTimers(&d.waiting))
        ScheduleTimer(-DEFERRED_DROP_CHECK_MS, MakeCallback(CheckDeferredDrops), &d.waiting);
    return d.dispatched;
}

void EndDrop(int drop, bool taken, byte action)
{
    Vector<DeferredDrop>& waiting = Drops().waiting;
    for(int i = 0; i < waiting.GetCount(); i++)
        if(waiting[i].drop == drop) {
            DropEnd end = waiting[i].end;
            waiting.Remove(i);
            if(waiting.IsEmpty())
                CancelTimers(&waiting);
            end(taken, action);
            return;
        }
}

void DispatchDragAndDrop(Ctrl* top, Point p, TransferOffer& offer)
{
    DropTargetState& s = State();
    CancelTimers(HoverTimerId());
    s.saved = offer;
    s.taken = false;
    Ctrl* found = nullptr;
    for(Ctrl* c = top; c;) {
        if(!c->IsEnabled()) {
            found = c;
            break;
        }
        if(c->AcceptsMouse()) {
            Rect view = c->GetViewRectOnScreen();
            s.in_frame = !view.Contains(p);
            Point origin = s.in_frame ? c->GetRectOnScreen().TopLeft() : view.TopLeft();
            s.point = Point(p.x - origin.x, p.y - origin.y);
            WeakPointer<Ctrl> alive(c);
            Offer(*c, offer);
            if(!alive)
                break;
            if(offer.accepted) {
                found = c;
                s.taken = true;
                break;
            }
        }
        c = ChildUnder(*c, p);
    }
    if(found != s.target.Get()) {
        if(Ctrl* old = s.target)
            old->DragLeft();
        s.target = WeakPointer<Ctrl>(found);
        if(found)
            found->DragEntered();
    }
    if(s.target)
        ScheduleTimer(-DRAG_HOVER_MS, MakeCallback(HoverTick), HoverTimerId());
}

void EndDropTarget()
{
    DropTargetState& s = State();
    CancelTimers(HoverTimerId());
    WeakPointer<Ctrl> target = s.target;
    s.target = WeakPointer<Ctrl>();
    if(target)
        target->DragLeft();
}

Ctrl* GetDropTarget() { return State().target; }

} // namespace Qor
