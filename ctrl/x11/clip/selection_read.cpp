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

void RememberSilentOwner(Atom selection, Window owner, unsigned long asked, int pid)
{
    // The owner may be gone by the time it is selected on: its error comes under the trap, and
    // an owner that ended is not remembered.
    bool trap = BeginErrorTrap();
    unsigned long select = NextRequest(display);
    SelectMore(owner, StructureNotifyMask);
    XSync(display, false);
    bool gone = LastTrappedErrorSerial() >= select;
    EndErrorTrap(trap);
    if(!gone)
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

// Reads the answer the owner delivered into property; an INCR transfer cut short is a
// failure of the owner, a missing property only an empty answer.
bool TakeAnswer(Window w, Atom property, Window owner, String& data, Atom* type, SessionState* session)
{
    int result = ReadSelectionPropertyFrom(w, property, data, owner, type);
    if(result == SELECTION_DATA_CUT_SHORT && session)
        session->gave_up = true;
    return result == SELECTION_DATA_COMPLETE;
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
    Window w = GetClipboardOwnerWindow();
    // What an earlier, abandoned read left behind must not pass for this answer.
    XDeleteProperty(display, w, property);
    XConvertSelection(display, selection, format, property, w, X_CURRENT_TIME);
    XFlush(display);
    OwnerSilence silence(owner);
    // The answer is taken as it comes: a burst of pastes from a prompt owner would otherwise
    // sleep for every read. Each read waits on its own: an owner slow with the targets is
    // given the same again for the data.
    XEvent e;
    auto take = [&] {
        while(TakeQueued(e, [w](const XEvent& q) { return IsOwnerSelectionEvent(q, w); })) {
            if(e.type == SelectionRequest) {
                // A read from a selection this program owns must not wait for itself.
                HandleSelectionEvent(e);
                continue;
            }
            if(e.type == SelectionClear) {
                ApplySelectionClear(e.xselectionclear);
                continue;
            }
            const XSelectionEvent& n = e.xselection;
            // A late answer to an earlier request names another target or property.
            if(n.selection == selection && n.target == format && (n.property == X_NONE || n.property == property))
                return true;
        }
        return false;
    };
    auto mine = [w](const XEvent& q) { return IsOwnerSelectionEvent(q, w); };
    if(AwaitEvent(take, mine, [&] { return !silence.IsOver(limits.silent_ms, limits.answer_limit_ms); }))
        return e.xselection.property != X_NONE && TakeAnswer(w, property, owner, data, type, session);
    if(!session)
        return false;
    session->gave_up = true;
    // An owner that missed the bound may still answer a moment later: the inputs typed after the
    // paste go on waiting in the queue, in order, so that the pastes among them find it alive.
    uint32 given_up = MonotonicMs();
    auto late = [&] { return int(MonotonicMs() - given_up) < limits.late_answer_ms; };
    if(owner != X_NONE && !AwaitEvent(take, mine, late))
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
