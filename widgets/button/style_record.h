// What a skin does to a skinnable style record (SkinnableStyle, made_on_first_use.h) before
// it writes the record's fields.
#pragma once

#include "draw/look/made_on_first_use.h"

namespace Qor {

// Marks s as set by a skin and the looks as modified; returns s.
template <class Style>
Style& BeginSkinningStyle(Style& s)
{
    s.status = STATIC_SKINNED;
    MarkLookModified();
    return s;
}

} // namespace Qor
