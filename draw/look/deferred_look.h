// Deferred looks: a look made when it is first painted or asked about, for skins whose looks
// cost much to make while a window paints only a few of them.
#pragma once

#include "draw/look/made_on_first_use.h"
#include "foundation/values/value.h"

namespace Qor {

// A look that stands for what make gives (never Null): made once, the first time the look
// chain or a reader of looks (GetMadeLook) meets it or a copy of it. It paints, measures,
// hashes and compares as the made look does. Left waiting when the next skin run starts, it
// is never made and stands for the Null look (see MadeOnFirstUse).
Value MakeDeferredLook(const MadeOnFirstUse<Value>& make);
template <class F>
Value MakeDeferredLook(F make)
{
    return MakeDeferredLook(MadeOnFirstUse<Value>(std::move(make)));
}
// The look a deferred look stands for, made now when it was not yet; any other look itself.
const Value& GetMadeLook(const Value& look);
// False only for a deferred look whose maker waits.
bool IsLookMade(const Value& look);

} // namespace Qor
