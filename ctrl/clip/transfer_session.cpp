// The nesting of transfer sessions and the answers read in the open one.
#include "ctrl/clip/transfer_session.h"

#include "ctrl/timer/timer.h"
#include "ctrl/tree/ctrl_class.h"
#include "foundation/callback_action.h"
#include "foundation/vector.h"

namespace Qor {

namespace {

// Remembers what other programs answered while a transfer session is open, and queues pastes that
// have to wait. TransferOffer::Fetch looks here before it reads from the platform and stores the
// outcome afterwards; closing the outermost session forgets it all. Separately, a PasteHold
// collects a pending mark, Later queues a paste, and ResumeWaitingPastes runs the queue from a
// timer.
int depth;
int current;
int last_serial;

struct Answer {
    int kind;
    String format;
    // Refusals are kept too, so a format that failed once is not requested again in the same
    // session.
    bool arrived;
    String data;
};

Vector<Answer>& Answers()
{
    static Vector<Answer> answers;
    return answers;
}

} // namespace

TransferSession::TransferSession()
{
    if(depth++ == 0) {
        // Serials wrap from 0x7FFFFFFF to 1, skipping 0, which in current means that no session is
        // open.
        last_serial = last_serial == 0x7FFFFFFF ? 1 : last_serial + 1;
        current = last_serial;
    }
}

TransferSession::~TransferSession()
{
    if(--depth == 0) {
        current = 0;
        // A large paste is not held past its action.
        Answers().Clear();
    }
}

int GetTransferSession() { return current; }

bool FindSessionAnswer(int kind, const String& format, bool& arrived, String& data)
{
    if(!current)
        return false;
    for(const Answer& a : Answers())
        if(a.kind == kind && a.format == format) {
            arrived = a.arrived;
            data = a.data;
            return true;
        }
    return false;
}

void KeepSessionAnswer(int kind, const String& format, bool arrived, const String& data)
{
    if(current)
        Answers().Add({ kind, format, arrived, data });
}

namespace {

int hold_depth;
bool hold_pending;
bool resuming;
int run;

struct WaitingPaste {
    WeakPointer<Ctrl> ctrl;
    Callback paste;
};

Vector<WaitingPaste>& WaitingPastes()
{
    static Vector<WaitingPaste> pastes;
    return pastes;
}

bool IsWindowOpen(Ctrl* c)
{
    // Climbs to the topmost parent, since it is the window's being open that decides.
    while(c->GetParent())
        c = c->GetParent();
    return c->IsOpen();
}

void RunWaitingPastes()
{
    // Taken out first: a paste that goes on again queues anew, and the ones behind it after it.
    Vector<WaitingPaste> pastes = std::move(WaitingPastes());
    WaitingPastes().Clear();
    resuming = true;
    run++;
    // A paste whose control is gone or whose window has closed is dropped, not queued again.
    for(WaitingPaste& p : pastes)
        if(Ctrl* c = p.ctrl.Get())
            if(IsWindowOpen(c))
                p.paste();
    resuming = false;
}

} // namespace

PasteHold::PasteHold()
{
    // Only the outermost hold resets the mark; nested holds share it, so a read noted as pending
    // in an inner one is still seen outside.
    if(hold_depth++ == 0)
        hold_pending = false;
}

PasteHold::~PasteHold()
{
    if(--hold_depth == 0)
        hold_pending = false;
}

bool PasteHold::IsPending() const { return hold_pending; }

void PasteHold::Later(Ctrl& ctrl, Callback paste) { WaitingPastes().Add({ WeakPointer<Ctrl>(&ctrl), paste }); }

bool IsPasteHeld() { return hold_depth > 0; }

void NotePastePending()
{
    if(hold_depth)
        hold_pending = true;
}

bool IsPastePending() { return hold_depth && hold_pending; }

bool IsResumingPastes() { return resuming; }

int GetPasteRun() { return run; }

bool HasWaitingPastes() { return !WaitingPastes().IsEmpty(); }

void ResumeWaitingPastes()
{
    // The queue's address identifies the timer, so repeated calls before it fires schedule a
    // single run.
    if(!HasTimers(&WaitingPastes()))
        ScheduleTimer(0, MakeCallback(&RunWaitingPastes), &WaitingPastes());
}

} // namespace Qor
