// Deferred looks: the shared record that holds the maker until it runs, then the made look.

#include "draw/look/deferred_look.h"

#include "foundation/assert.h"
#include "foundation/values/value_rep.h"

namespace Qor {

namespace {

struct DeferredLook {
    // Mutable: copies of the look share the record, and the first reader makes it for all.
    mutable OwnedPtr<LookMaker> maker;
    mutable Value made;

    const Value& Get() const
    {
        if(maker) {
            made = maker->Make();
            QOR_ASSERT(!made.IsNull());
            maker.Clear();
        }
        return made;
    }
};

// Hashes and compares as the made look, so a deferred look is equal to what it stands for.
class DeferredLookRep : public RawValueRep<DeferredLook> {
public:
    uint32 GetHashValue() const override { return v.Get().GetHashValue(); }
    bool Equals(const Void* other) const override
    {
        return v.Get() == static_cast<const DeferredLookRep*>(other)->v.Get();
    }
    bool EqualsOtherType(const Value& other) const override { return v.Get() == other; }
};

} // namespace

Value MakeDeferredLook(OwnedPtr<LookMaker>&& maker)
{
    QOR_ASSERT(maker);
    Value look = Value::FromRep(new DeferredLookRep());
    GetRawValue<DeferredLook>(look)->maker = std::move(maker);
    return look;
}

const Value& GetMadeLook(const Value& look)
{
    const DeferredLook* d = GetRawValue<DeferredLook>(look);
    return d ? d->Get() : look;
}

bool IsLookMade(const Value& look)
{
    const DeferredLook* d = GetRawValue<DeferredLook>(look);
    return !d || !d->maker;
}

} // namespace Qor
