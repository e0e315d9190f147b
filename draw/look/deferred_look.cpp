// Deferred looks: a value whose one record holds the look made on first use.

#include "draw/look/deferred_look.h"

#include "foundation/assert.h"
#include "foundation/values/value_rep.h"

namespace Qor {

namespace {

using DeferredLook = MadeOnFirstUse<Value>;

// Hashes and compares as the made look, so a deferred look is equal to what it stands for.
class DeferredLookRep : public RawValueRep<DeferredLook> {
public:
    using RawValueRep<DeferredLook>::RawValueRep;
    uint32 GetHashValue() const override { return v.Get().GetHashValue(); }
    bool Equals(const Void* other) const override
    {
        return v.Get() == static_cast<const DeferredLookRep*>(other)->v.Get();
    }
    bool EqualsOtherType(const Value& other) const override { return v.Get() == other; }
};

} // namespace

Value MakeDeferredLook(const MadeOnFirstUse<Value>& make) { return Value::FromRep(new DeferredLookRep(make)); }

const Value& GetMadeLook(const Value& look)
{
    const DeferredLook* d = GetRawValue<DeferredLook>(look);
    if(!d)
        return look;
    [[maybe_unused]] bool waited = d->IsWaiting();
    const Value& made = d->Get();
    QOR_ASSERT(!waited || !made.IsNull(), "a deferred look's maker gave the Null look");
    return made;
}

bool IsLookMade(const Value& look)
{
    const DeferredLook* d = GetRawValue<DeferredLook>(look);
    return !d || d->IsMade();
}

} // namespace Qor
