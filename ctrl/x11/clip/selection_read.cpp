// Reading a selection from its owner: the conversion into a property of the owner window
// and a wait for the answer to that very request, bounded by the owner's silence.
#include "ctrl/x11/clip/selection.h"

#include "ctrl/clip/transfer_session.h"
#include "ctrl/x11/clip/selection_internal.h"
#include "ctrl/x11/display/owner_silence_internal.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/x11_display.h"
#include "ctrl/x11/display/x11_errors.h"
#include "ctrl/x11/display/x11_properties_internal.h"
#include "ctrl/x11/display/x11_queue_internal.h"
#include "ctrl/x11/display/x11_windows_internal.h"
#include "ctrl/x11/loop/await_event_internal.h"
#include "foundation/process.h"
#include "foundation/values/number_text.h"

#include <algorithm>

namespace Qor {

namespace {

SelectionLimits limits;

bool IsOwnerSelectionEvent(const XEvent& e, Window w)
{
    switch(e.type) {
    case SelectionNotify:
        return e.xselection.requestor == w;
    case SelectionRequest:
        return e.xselectionrequest.owner == w;
    case SelectionClear:
        return e.xselectionclear.window == w;
    }
    return false;
}

// What the reads of the open transfer session have used up and learned.
struct SessionState {
    int serial = 0;
    bool gave_up = false; // an owner failed to answer: nothing more is asked
    Vector<Atom> target_selections;
    Vector<String> target_lists; // the TARGETS answer of each selection in target_selections
};

// The owner that fell silent on a session's read of each selection: later sessions do not
// wait for it again while it still owns the selection, so a held Ctrl+V waits once, not on
// every repeat. Only an answer would give the owner's selection time, which tells a new claim
// by the same window: an answer that comes late shows the owner alive again instead, and the
// window's end, or its process's, tells a new owner that the server gives the same window id.
// An owner may end before its window is watched, and a program started anew gets the ids
// the ended one had: the process behind the window tells them apart.
struct SilentOwner {
    ::Display* on; // tests switch displays
    Atom selection;
    Window owner;
    unsigned long asked; // the request that found it the owner: an end notice before is another window's
    int pid;             // the owner's process; 0: unknown
};

Vector<SilentOwner>& SilentOwners()
{
    static Vector<SilentOwner> owners;
    return owners;
}

const SilentOwner* FindSilent(Atom selection, Window owner)
{
    for(const SilentOwner& s : SilentOwners())
        if(s.on == display && s.selection == selection && s.owner == owner)
            return &s;
    return nullptr;
}

// Asks for the notice of the owner window's end; false when it has ended already. The owner may
// be gone by the time it is selected on: its error comes under the trap.
bool WatchOwnerEnd(Window owner)
{
    bool trap = BeginErrorTrap();
    unsigned long select = NextRequest(display);
    SelectMore(owner, StructureNotifyMask);
    XSync(display, false);
    bool gone = LastTrappedErrorSerial() >= select;
    EndErrorTrap(trap);
    return !gone;
}

// An owner that ended is not remembered: its end's notice will never come.
void RememberSilentOwner(Atom selection, Window owner, unsigned long asked, int pid)
{
    if(WatchOwnerEnd(owner))
        SilentOwners().Add({ display, selection, owner, asked, pid });
}

// Whether owner, remembered silent for selection, still owns it and has not answered. It was
// asked for just now, so the notice of its window's end is queued when it ended; a late answer
// may be queued behind keys typed before it came, and counts before they are decided.
bool IsStillSilent(Atom selection, Window owner)
{
    Window w = GetClipboardOwnerWindow();
    XEvent e;
    while(TakeQueued(e, [owner, selection, w](const XEvent& q) {
        return IsDestroyNoticeOf(q, owner) ||
               (q.type == SelectionNotify && q.xselection.requestor == w && q.xselection.selection == selection);
    }))
        HandleSelectionEvent(e);
    const SilentOwner* s = FindSilent(selection, owner);
    if(s && s->pid && ClientProcess(owner) != s->pid) {
        // Its process ended: the window with its id is another program's.
        ForgetSilentOwners(selection);
        return false;
    }
    return s;
}

SessionState* OpenSession()
{
    static SessionState state;
    int serial = GetTransferSession();
    if(!serial)
        return nullptr;
    if(state.serial != serial) {
        state = SessionState();
        state.serial = serial;
    }
    return &state;
}

// A read of a selection: it moves forward on the events of its request (the answer, then each
// INCR chunk). A read in a paste's hold has a property of its own, which keeps a later read
// from deleting its answer, and moves forward wherever its events are handled, so that one
// that goes past the hold goes on in the loop.
struct HeldRead {
    ::Display* on = nullptr;
    Atom selection = X_NONE, format = X_NONE, property = X_NONE;
    Window owner = X_NONE;
    int pid = 0; // the owner's process; 0: unknown
    bool incr = false, done = false, arrived = false;
    bool ended = false; // the owner's window ended before the answer came
    int run = 0;        // the run of the waiting pastes that its end drops (GetPasteRun)
    String data;
    Atom type = X_NONE;
};

// The reads that went past their holds, and the answers of those done, kept for the pastes
// that wait for them.
Vector<HeldRead>& PendingReads()
{
    static Vector<HeldRead> reads;
    return reads;
}

Vector<HeldRead>& DoneReads()
{
    static Vector<HeldRead> reads;
    return reads;
}

Atom FreeReadProperty()
{
    for(int i = 0;; i++) {
        Atom a = AtomOf(("QOR_PASTE_" + IntToText(i)).Begin());
        if(std::none_of(PendingReads().begin(), PendingReads().end(),
                        [a](const HeldRead& r) { return r.property == a; }))
            return a;
    }
}

// Whether e is the owner's answer to r's request. A late answer to an earlier request names
// another target or property.
bool IsAnswerOf(const HeldRead& r, const XEvent& e)
{
    const XSelectionEvent& n = e.xselection;
    return e.type == SelectionNotify && n.requestor == GetClipboardOwnerWindow() && n.selection == r.selection &&
           n.target == r.format && (n.property == X_NONE || n.property == r.property);
}

// Moves r forward by e; false when e is not of r's request.
bool StepHeldRead(HeldRead& r, const XEvent& e)
{
    Window w = GetClipboardOwnerWindow();
    int max_bytes = GetPropertyReadLimits().max_bytes;
    if(!r.incr) {
        const XSelectionEvent& n = e.xselection;
        if(!IsAnswerOf(r, e))
            return false;
        r.done = true;
        // A refusal, or an answer whose property is missing, brings nothing.
        if(n.property == X_NONE || !AppendWindowProperty(r.data, w, r.property, AnyPropertyType, max_bytes, &r.type))
            return true;
        if(r.type != AtomOf("INCR")) {
            r.arrived = true;
            XDeleteProperty(display, w, r.property);
            XFlush(display);
            return true;
        }
        // Deleting the announcement asks for the first chunk, each deletion after a chunk for
        // the next. Notices queued before (the announcement's) would pass for the first chunk.
        r.done = false;
        r.incr = true;
        r.data.Clear();
        XEvent stale;
        while(TakeQueued(stale, [&](const XEvent& q) { return IsPropertyNotice(q, w, r.property); })) {}
        XDeleteProperty(display, w, r.property);
        XFlush(display);
        return true;
    }
    if(!IsPropertyNotice(e, w, r.property))
        return false;
    if(e.xproperty.state != PropertyNewValue)
        return true;
    int before = r.data.GetLength();
    AppendWindowProperty(r.data, w, r.property, AnyPropertyType, max_bytes, before ? nullptr : &r.type);
    XDeleteProperty(display, w, r.property);
    XFlush(display);
    // An empty chunk ends the transfer; one past the size cap cuts it short.
    r.arrived = r.data.GetLength() == before;
    r.done = r.arrived || r.data.GetLength() >= max_bytes;
    return true;
}

void FinishPendingRead(int i)
{
    DoneReads().Add(std::move(PendingReads()[i]));
    PendingReads().Remove(i);
    ResumeWaitingPastes();
}

// Moves the read that went past its hold and that e is of forward; true when e was one's.
bool StepPendingReads(const XEvent& e)
{
    Vector<HeldRead>& reads = PendingReads();
    for(int i = 0; i < reads.GetCount(); i++) {
        HeldRead& r = reads[i];
        if(r.on != display)
            continue;
        if(e.type == DestroyNotify) {
            // The owner ended: its answer never comes, and its paste is dropped.
            if(e.xdestroywindow.window != r.owner)
                continue;
            r.done = r.ended = true;
            r.arrived = false;
            r.run = GetPasteRun() + 1;
            FinishPendingRead(i--);
            continue;
        }
        if(!StepHeldRead(r, e))
            continue;
        if(r.done)
            FinishPendingRead(i);
        return true;
    }
    return false;
}

// The selection events of the owner window and the notices of r's property.
auto ReadEvents(const HeldRead& r)
{
    Window w = GetClipboardOwnerWindow();
    Atom property = r.property;
    return [w, property](const XEvent& q) { return IsOwnerSelectionEvent(q, w) || IsPropertyNotice(q, w, property); };
}

// Handles an event of ReadEvents that is not of the read's request: a request to this program
// (a read from a selection it owns must not wait for itself), another read's answer, a late one.
void ServeMeanwhile(XEvent& e)
{
    if(e.type == SelectionClear)
        ApplySelectionClear(e.xselectionclear);
    else
        HandleSelectionEvent(e);
}

// Moves r forward by the queued events of its request, taken as they come (a burst of pastes
// from a prompt owner would otherwise sleep for every read), each restarting the owner's
// silence; true once r is done.
bool TakeReadEvents(HeldRead& r, OwnerSilence& silence)
{
    XEvent e;
    while(TakeQueued(e, ReadEvents(r))) {
        if(StepHeldRead(r, e)) {
            silence.Restart();
            if(r.done)
                return true;
        }
        else
            ServeMeanwhile(e);
    }
    return false;
}

// Asks the owner of selection to convert it to format into property of the owner window.
HeldRead AskOwner(Atom format, Atom selection, Atom property, Window owner)
{
    HeldRead r;
    r.on = display;
    r.selection = selection;
    r.format = format;
    r.property = property;
    r.owner = owner;
    Window w = GetClipboardOwnerWindow();
    // What an earlier, abandoned read left behind must not pass for this answer.
    XDeleteProperty(display, w, property);
    XConvertSelection(display, selection, format, property, w, X_CURRENT_TIME);
    XFlush(display);
    return r;
}

// What a read that is done brought: whether its data arrived whole.
bool TakeDoneRead(HeldRead& r, SessionState* session, String& data, Atom* type)
{
    // A transfer cut short (at the size cap) is a failure of the owner: nothing more is asked.
    if(r.incr && !r.arrived && session)
        session->gave_up = true;
    data = std::move(r.data);
    if(type)
        *type = r.type;
    return r.arrived;
}

// A read in a paste's hold: it waits for the answer a moment only, and one that has not come
// by then goes on in the loop, the paste waiting for it. A paste from an owner that a read
// still goes on with asks it nothing, and waits behind it.
bool ReadHeld(Atom format, Atom selection, String& data, Atom* type)
{
    SessionState* session = OpenSession();
    if(session && session->gave_up)
        return false;
    Window owner = XGetSelectionOwner(display, selection);
    if(!IsResumingPastes() && !HasWaitingPastes())
        DoneReads().Clear();
    for(const HeldRead& r : DoneReads()) {
        if(r.on != display || r.selection != selection)
            continue;
        // A paste that waited for an owner that ended is dropped, whoever owns the selection now.
        if(r.ended) {
            if(!IsResumingPastes() || r.run != GetPasteRun())
                continue;
            if(session)
                session->gave_up = true;
            return false;
        }
        if(r.format == format && r.owner == owner) {
            // A transfer cut short is a failure of the owner: nothing more is asked.
            if(r.incr && !r.arrived && session)
                session->gave_up = true;
            data = r.data;
            if(type)
                *type = r.type;
            return r.arrived;
        }
    }
    for(const HeldRead& r : PendingReads())
        // A window of its id made by another process is a new owner.
        if(r.on == display && r.selection == selection && r.owner == owner && owner != X_NONE &&
           (!r.pid || ClientProcess(owner) == r.pid)) {
            NotePastePending();
            return false;
        }
    HeldRead r = AskOwner(format, selection, FreeReadProperty(), owner);
    OwnerSilence silence(owner);
    // A starved machine's waits to run are not the owner's: they make a prompt owner late
    // without holding the keys for its sake. By the clock the keys wait twice the hold at most,
    // so that an owner spinning on a busy machine, always waiting to run, cannot hold them.
    // Each limit answers the time it has left: the hold ends when the first runs out, not up to
    // a poll later.
    uint32 held_from = MonotonicMs();
    auto hold = [&] {
        return std::min({ silence.GetLeftMs(limits.hold_silent_ms, 2 * limits.hold_ms),
                          limits.hold_ms - silence.GetHeldMs(), 2 * limits.hold_ms - int(MonotonicMs() - held_from) });
    };
    if(AwaitEvent([&] { return TakeReadEvents(r, silence); }, ReadEvents(r), hold) || r.done)
        return TakeDoneRead(r, session, data, type);
    // It goes on in the loop while its owner lives: the owner's end is watched, and one that
    // ended already will not answer.
    r.pid = silence.GetProcess();
    if(!WatchOwnerEnd(owner))
        return false;
    PendingReads().Add(std::move(r));
    NotePastePending();
    return false;
}

} // namespace

SelectionLimits SetSelectionLimits(const SelectionLimits& l)
{
    SelectionLimits old = limits;
    limits = l;
    return old;
}

const SelectionLimits& GetSelectionLimits() { return limits; }

bool ReadSelection(Atom format, Atom selection, Atom property, String& data, Atom* type)
{
    data.Clear();
    if(!display)
        return false;
    if(IsPasteHeld())
        return !IsPastePending() && ReadHeld(format, selection, data, type);
    SessionState* session = OpenSession();
    if(session && session->gave_up)
        return false;
    unsigned long asked = NextRequest(display);
    Window owner = XGetSelectionOwner(display, selection);
    if(session) {
        if(IsStillSilent(selection, owner))
            return false;
        // Another owner, or the silent one's window ended: asked afresh.
        ForgetSilentOwners(selection);
    }
    HeldRead r = AskOwner(format, selection, property, owner);
    // The owner is waited for while it keeps sending, however long the transfer: each answer
    // and chunk within a second of the last. The time in which the owner, the X server or this
    // program waited to run is not the owner's: a starved machine makes a prompt owner late.
    // By the clock a gap is twice that at most, so that an owner spinning on a busy machine,
    // always waiting to run, is given up all the same.
    OwnerSilence silence(owner);
    auto step = [&] {
        return std::min(silence.GetLeftMs(limits.silent_ms, 2 * limits.silent_ms),
                        limits.silent_ms - silence.GetStepHeldMs());
    };
    if(AwaitEvent([&] { return TakeReadEvents(r, silence); }, ReadEvents(r), step) || r.done)
        return TakeDoneRead(r, session, data, type);
    if(session)
        session->gave_up = true;
    // An owner that stopped within a transfer is not asked again while the session lasts; what
    // came is no answer.
    if(r.incr) {
        data = std::move(r.data);
        return false;
    }
    if(!session)
        return false;
    // An owner that missed the bound may still answer a moment later: the inputs typed after the
    // paste go on waiting in the queue, in order, so that the pastes among them find it alive.
    uint32 given_up = MonotonicMs();
    auto answered = [&] {
        XEvent e;
        while(TakeQueued(e, ReadEvents(r))) {
            if(IsAnswerOf(r, e))
                return true;
            ServeMeanwhile(e);
        }
        return false;
    };
    auto late = [&] { return int(MonotonicMs() - given_up) < limits.late_answer_ms; };
    if(owner != X_NONE && !AwaitEvent(answered, ReadEvents(r), late))
        RememberSilentOwner(selection, owner, asked, silence.GetProcess());
    return false;
}

void ForgetSilentOwners(Atom selection)
{
    Vector<SilentOwner>& owners = SilentOwners();
    for(int i = owners.GetCount() - 1; i >= 0; i--)
        if(owners[i].on == display && owners[i].selection == selection)
            owners.Remove(i);
}

bool ContinuePendingRead(const XEvent& e) { return StepPendingReads(e); }

bool ForgetEndedSilentOwner(const XDestroyWindowEvent& e)
{
    Vector<SilentOwner>& owners = SilentOwners();
    int before = owners.GetCount();
    for(int i = before - 1; i >= 0; i--)
        if(owners[i].on == display && owners[i].owner == e.window && e.serial >= owners[i].asked)
            owners.Remove(i);
    return owners.GetCount() < before;
}

bool ReadSelectionTargets(Atom selection, String& targets)
{
    SessionState* session = OpenSession();
    if(session) {
        int i = session->target_selections.Find(selection);
        if(i >= 0) {
            targets = session->target_lists[i];
            return true;
        }
    }
    if(!ReadSelection(AtomOf("TARGETS"), selection, AtomOf("CLIPDATA"), targets))
        return false;
    if(session) {
        session->target_selections.Add(selection);
        session->target_lists.Add(targets);
    }
    return true;
}

String ReadSelection(Atom format, Atom selection, Atom property)
{
    String data;
    ReadSelection(format, selection, property, data);
    return data;
}

} // namespace Qor
