// Reading window properties, in chunks the connection allows.
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/x11_display.h"
#include "ctrl/x11/display/x11_properties_internal.h"

#include <algorithm>
#include <cstring>

#include <X11/Xatom.h>

namespace Qor {

namespace {

// Of the functions here only ReadWindowProperty applies max_bytes from it; AppendWindowProperty
// takes its bound from the caller.
PropertyReadLimits limits;

} // namespace

// Appends chunk after chunk until the server has no bytes left or out holds max_bytes, counting
// what out held before the call.
bool AppendWindowProperty(String& out, Window w, Atom property, Atom type, int max_bytes, Atom* found_type)
{
    long chunk = PropertyChunkLength(XMaxRequestSize(display));
    long offset = 0;
    bool found = false;
    for(;;) {
        Atom actual_type = X_NONE;
        int format = 0;
        unsigned long items = 0, bytes_after = 0;
        unsigned char* data = nullptr;
        if(XGetWindowProperty(display, w, property, offset, chunk, false, type, &actual_type, &format, &items,
                              &bytes_after, &data) != Success ||
           actual_type == X_NONE) {
            if(data)
                XFree(data);
            break;
        }
        found = true;
        if(found_type)
            *found_type = actual_type;
        // A property of another type than asked comes with its actual type but no items: the
        // result is still true, and found_type tells the mismatch.
        if(!data || items == 0) {
            if(data)
                XFree(data);
            break;
        }
        // Format 32 arrives as the client's long.
        long item_size = format == 32 ? (long)sizeof(long) : format / 8;
        long bytes = (long)items * item_size;
        long room = (long)max_bytes - out.GetLength();
        out.Append((const char*)data, (int)std::min(bytes, std::max(room, 0l)));
        XFree(data);
        if(bytes >= room || bytes_after == 0)
            break;
        // The server counts offsets in 32-bit units whatever the format: 1000 items of format 8
        // advance it by 250. The byte count would not do, as a format-32 item takes 8 bytes where
        // long is 64 bits.
        offset += (long)items * format / 32;
    }
    return found;
}

PropertyReadLimits SetPropertyReadLimits(const PropertyReadLimits& l)
{
    PropertyReadLimits old = limits;
    limits = l;
    return old;
}

const PropertyReadLimits& GetPropertyReadLimits() { return limits; }

long PropertyChunkLength(long max_request_size)
{
    // Both are in 4-byte units: a maximum of 65535 gives chunks of 65435, one of 300 gives 256.
    long room = max_request_size - 100;
    return room > 256 ? std::min(room, 65536l) : 256;
}

String ReadWindowProperty(Window w, Atom property, Atom type)
{
    String out;
    AppendWindowProperty(out, w, property, type, limits.max_bytes);
    XFlush(display);
    return out;
}

Vector<int> ReadWindowPropertyInts(Window w, Atom property, Atom type)
{
    String data = ReadWindowProperty(w, property, type);
    Vector<int> out;
    const char* p = data.Begin();
    // Steps by whole longs, so the data must be of format 32; a shorter tail is dropped.
    for(int i = 0; i + (int)sizeof(long) <= data.GetLength(); i += (int)sizeof(long)) {
        long v;
        std::memcpy(&v, p + i, sizeof(long));
        out.Add((int)v);
    }
    return out;
}

} // namespace Qor
