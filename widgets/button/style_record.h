// The first-use steps of every skinnable style record: register for resets, fill the
// defaults, mark built and keep a standard copy.
#pragma once

#include "draw/look/resettable_statics.h"

namespace Qor {

// Style begins with `byte status; byte registered; const Style* standard;`. When s is not
// built (status 0): registers it for resets with rebuild (a thunk that calls the record's
// getter, so a skin change builds it again), runs fill(s), sets status 1, copies s into
// standard and points both records at that copy. A built record is returned untouched.
// fill may copy a whole base record into s: registration comes first, so the copied
// registered byte cannot keep s out of the registry. A skin's filler left for the record's
// first read (DeferStyleSkinning) runs before all that.
template <class Style, class Fill>
Style& BuildStyleRecord(Style& s, Style& standard, void (*rebuild)(), Fill fill)
{
    if(s.status != STATIC_UNSET || RunDeferredSkinning(&s.status))
        return s;
    RegisterResettableStatic(&s.status, &s.registered, rebuild);
    fill(s);
    s.status = STATIC_DEFAULT;
    s.registered = 1;
    standard = s;
    s.standard = &standard;
    standard.standard = &standard;
    return s;
}

// What a skin does before it writes fields of a style record.
template <class Style>
Style& BeginSkinningStyle(Style& s)
{
    s.status = STATIC_SKINNED;
    MarkLookModified();
    return s;
}

// Leaves the skinning of the record the getter hands out to fill, run on the record's first
// read after the skin run (see DeferSkinning). A record not built yet is built then, as the
// filler first asks for it.
template <class Getter>
void DeferStyleSkinning(Getter getter, const Callback& fill)
{
    BeginDeferring();
    auto& s = getter();
    EndDeferring();
    DeferSkinning(const_cast<byte*>(&s.status), fill);
}

} // namespace Qor
