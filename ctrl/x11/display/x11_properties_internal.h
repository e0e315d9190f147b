// The limits of property reads, adjustable so that tests need not wait for the real ones.
#pragma once

#include "foundation/string.h"

#include "ctrl/x11/display/xlib.h"

namespace Qor {

struct PropertyReadLimits {
    int max_bytes = 64 * 1024 * 1024; // of a property, and of selection data delivered by INCR
};

// Replaces the limits; returns the earlier ones.
PropertyReadLimits SetPropertyReadLimits(const PropertyReadLimits& limits);
const PropertyReadLimits& GetPropertyReadLimits();

// Appends the property to out from its first byte while out stays within max_bytes; false
// when the property is missing or of another type. found_type, when given, receives its type.
bool AppendWindowProperty(String& out, Window w, Atom property, Atom type, int max_bytes, Atom* found_type = nullptr);
// The 32-bit units read per request for a connection's maximum request size.
long PropertyChunkLength(long max_request_size);

} // namespace Qor
