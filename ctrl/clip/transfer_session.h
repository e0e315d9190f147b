// One user action that reads other programs' data (a paste, a drop, the test whether the
// paste item is enabled) as one bounded operation.
#pragma once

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

} // namespace Qor
