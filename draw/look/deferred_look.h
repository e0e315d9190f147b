// Deferred looks: a look made when it is first painted or asked about, for skins whose looks
// cost much to make while a window paints only a few of them.
#pragma once

#include "foundation/owned_ptr.h"
#include "foundation/values/value.h"

namespace Qor {

// Makes one look. It may run long after it was created, so it takes everything it reads
// that could change meanwhile when it is created.
class LookMaker {
public:
    virtual ~LookMaker() = default;
    // The look; never Null.
    virtual Value Make() const = 0;
};

// A look that stands for maker's look: made once, the first time the look chain or a reader
// of looks (GetMadeLook) meets it or a copy of it. It paints, measures, hashes and compares
// as the made look does.
Value MakeDeferredLook(OwnedPtr<LookMaker>&& maker);
// The look a deferred look stands for, made now when it was not yet; any other look itself.
const Value& GetMadeLook(const Value& look);
// False only for a deferred look whose maker has not run yet.
bool IsLookMade(const Value& look);

} // namespace Qor
