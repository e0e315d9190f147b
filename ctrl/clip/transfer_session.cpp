// The nesting of transfer sessions and the answers read in the open one.
#include "ctrl/clip/transfer_session.h"

#include "foundation/vector.h"

namespace Qor {

namespace {

int depth;
int current;
int last_serial;

struct Answer {
    int kind;
    String format;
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

} // namespace Qor
