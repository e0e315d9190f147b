// The limits of selection transfers, adjustable so that tests need not wait for the real ones.
#pragma once

#include "foundation/string.h"

#include "ctrl/x11/display/xlib.h"

namespace Qor {

struct SelectionLimits {
    // A read outside a paste's hold waits for its owner while the owner keeps sending, however
    // long the transfer: each answer and INCR chunk within this long of the last, busy or
    // silent owner alike. The time in which the owner, the X server or this program waited to
    // run does not count (a starved machine makes a prompt owner late); by the clock a gap is
    // twice this at most. The program answers and paints meanwhile.
    int silent_ms = 1000;
    // An owner that missed a paste's bound may still answer a moment later: the paste waits this
    // long past its bound for that answer, the inputs typed after it queued in order, so that
    // the pastes among them find the owner alive.
    int late_answer_ms = 200;
    // A control's paste holds the input this long at most, and this long of the owner's
    // silence; an answer that has not come by then is pasted when it comes.
    int hold_ms = 1000;
    int hold_silent_ms = 500;
    int incr_chunk_wait_ms = 5000; // a requestor that takes no chunk for this long is dropped
    int incr_total_ms = 120000;    // and so is a transfer that runs longer than this
    int max_transfers = 16;        // outgoing INCR transfers at once; the oldest goes first
    int incr_threshold = 0;        // bytes sent in one piece at most; 0: what the server allows
};

// Replaces the limits; returns the earlier ones.
SelectionLimits SetSelectionLimits(const SelectionLimits& limits);
const SelectionLimits& GetSelectionLimits();
// Outgoing INCR transfers still running.
int GetOutgoingTransferCount();
// Sends the next chunk when the notice is a requestor's deletion of a running transfer's
// property; true when it was. Transfers past their limits are dropped on the way.
bool ContinueOutgoingTransfer(const XPropertyEvent& e);
// Writes a property of another program's window; false when the server refused it.
bool WriteRequestorProperty(Window requestor, Atom property, Atom type, int format, const void* data, int items);
// The most bytes sent in one property; more go by INCR.
int IncrThreshold();
// Announces an INCR transfer of data into property of requestor; false when the
// announcement could not be written.
bool StartOutgoingTransfer(Window requestor, Atom property, Atom type, const String& data);
// A requestor's window was destroyed: its transfers end; true when it had any.
bool DropTransfersTo(Window requestor);
// An answer about selection came after its read gave up: its owner, remembered silent, is
// asked again by the next read.
void ForgetSilentOwners(Atom selection);
// Moves a read that went past its paste's hold forward by e (its answer, a chunk of it, its
// owner's end); true when e was one's.
bool ContinuePendingRead(const XEvent& e);
// A window ended: when it was an owner remembered silent, and ended after it fell silent, the
// next read asks the selection's owner of the moment (which may have the same window id).
// True when it was one.
bool ForgetEndedSilentOwner(const XDestroyWindowEvent& e);
// Another program took a selection from the owner window.
void ApplySelectionClear(const XSelectionClearEvent& e);

} // namespace Qor
