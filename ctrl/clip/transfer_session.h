// One user action that reads other programs' data (a paste, a drop, the test whether the
// paste item is enabled) as one bounded operation.
#pragma once

#include "foundation/callback.h"
#include "foundation/string.h"

namespace Qor {

// While one is alive, the reads of other programs' selections are bounded together: an owner
// that failed to answer once is not asked again (nor by later sessions while it owns the
// selection and has not answered late), and each read waits its own bound (an INCR transfer
// one for each chunk). What an owner lists (TARGETS) is asked once per selection,
// and so is each format: a format asked for again is answered as it was the first time.
// Sessions nest; the outermost one counts, and its end drops what was kept.
class TransferSession {
public:
    TransferSession();
    ~TransferSession();
    TransferSession(const TransferSession&) = delete;
    TransferSession& operator=(const TransferSession&) = delete;
};

// The serial number of the outermost open session, 0 when none is open; each session
// gets a new one, so that state kept for one is never taken for the next.
int GetTransferSession();

// The answer of another program's selection (TRANSFER_CLIPBOARD, ...) for format read in the
// open session: whether the data arrived, and the data. False when it was not read yet, or
// no session is open.
bool FindSessionAnswer(int kind, const String& format, bool& arrived, String& data);
// Keeps a read's answer for the rest of the open session; without a session, nothing.
void KeepSessionAnswer(int kind, const String& format, bool arrived, const String& data);

class Ctrl;

// A control's paste (a key, a click, a menu item, a drop): while one is alive, a read of another
// program's selection holds the input a moment only, so that what is typed after the paste
// waits behind it at most that long, whatever the owner does. A read not done by then goes on
// in the event loop, IsPending tells, and the reads after it in the hold give up at once; so
// does a paste's read from an owner that a read still goes on with, which asks the owner
// nothing more. Later runs the paste again once the read has completed (its answer then taken
// without asking), a paste at the caret of that moment, a drop where it was made, unless the
// control is gone or its window closed. Holds nest: the outermost one counts.
class PasteHold {
public:
    PasteHold();
    ~PasteHold();
    PasteHold(const PasteHold&) = delete;
    PasteHold& operator=(const PasteHold&) = delete;

    bool IsPending() const;
    // paste runs through a weak pointer (MakePteCallback): a control gone has it do nothing.
    void Later(Ctrl& ctrl, Callback paste);

private:
    TransferSession session;
};

// Whether a paste's hold is open: a read waits a moment only.
bool IsPasteHeld();
// A read in the open hold went on past it (or is to wait behind one that did).
void NotePastePending();
// Whether a read in the open hold went on: the reads after it give up at once.
bool IsPastePending();
// Whether the waiting pastes are being run again.
bool IsResumingPastes();
// The number of the last run of the waiting pastes (the one under way while they run).
int GetPasteRun();
// Whether pastes wait for a read that went on.
bool HasWaitingPastes();
// The read that went on completed: the waiting pastes run again from the loop's timer step.
void ResumeWaitingPastes();

} // namespace Qor
