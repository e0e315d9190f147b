// The limits of property reads, adjustable so that tests need not wait for the real ones.
#pragma once

#include "foundation/string.h"

#include "ctrl/x11/display/xlib.h"

namespace Qor {

struct PropertyReadLimits {
    int chunk_wait_ms = 4000;   // of the owner's silence before each INCR chunk
    int chunk_limit_ms = 30000; // for each chunk, however busy the owner keeps
    int max_bytes = 64 * 1024 * 1024;
};

// Replaces the limits; returns the earlier ones.
PropertyReadLimits SetPropertyReadLimits(const PropertyReadLimits& limits);
const PropertyReadLimits& GetPropertyReadLimits();

enum : int { SELECTION_DATA_MISSING, SELECTION_DATA_COMPLETE, SELECTION_DATA_CUT_SHORT };

// ReadSelectionProperty from the owner that made window owner (X_NONE: unknown), whose
// silence ends an INCR transfer: whether the property was missing, read whole, or an INCR
// transfer was cut short (a chunk that did not come, the size cap); out holds what came, and
// type, when given, the type of the data (of the first chunk of an INCR transfer).
int ReadSelectionPropertyFrom(Window w, Atom property, String& out, Window owner, Atom* type = nullptr);
// Appends the property to out from its first byte while out stays within max_bytes; false
// when the property is missing or of another type. found_type, when given, receives its type.
bool AppendWindowProperty(String& out, Window w, Atom property, Atom type, int max_bytes, Atom* found_type = nullptr);
// The 32-bit units read per request for a connection's maximum request size.
long PropertyChunkLength(long max_request_size);

} // namespace Qor
