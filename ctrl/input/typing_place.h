// The place in a control where typed text goes: an input method that commits a composition
// after the focus left the control (or after the user clicked elsewhere in it) types it where it
// was composed, not at wherever the control's cursor is by then.
#pragma once

#include "foundation/wstring.h"

namespace Qor {

struct TypingPlace {
    int pos = -1;
    WString before; // the text before pos when the place was taken: the place stands while it does
};

// A control that types at a cursor of its own offers this beside Ctrl.
class TypesAtPlace {
public:
    // Where a typed character would go now.
    virtual TypingPlace GetTypingPlace() const = 0;
    // Types text at place as keys would at the cursor; the cursor and the selection keep their
    // characters, so one at or past place follows the text. A place that no longer stands (the
    // text before it changed) gives the end of the text: nothing typed is lost, and it follows
    // what was typed before it.
    virtual void TypeAt(const TypingPlace& place, const WString& text) = 0;

protected:
    ~TypesAtPlace() = default;
};

} // namespace Qor
