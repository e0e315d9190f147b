// Reading window properties, in chunks the connection allows, and selection data
// delivered by the INCR protocol.
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/owner_silence_internal.h"
#include "ctrl/x11/display/x11_display.h"
#include "ctrl/x11/display/x11_properties_internal.h"
#include "ctrl/x11/display/x11_queue_internal.h"
#include "ctrl/x11/loop/await_event_internal.h"
#include "foundation/process.h"

#include <algorithm>
#include <cstring>

#include <X11/Xatom.h>

namespace Qor {

namespace {

PropertyReadLimits limits;

} // namespace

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
    for(int i = 0; i + (int)sizeof(long) <= data.GetLength(); i += (int)sizeof(long)) {
        long v;
        std::memcpy(&v, p + i, sizeof(long));
        out.Add((int)v);
    }
    return out;
}

String ReadSelectionProperty(Window w, Atom property)
{
    String out;
    ReadSelectionProperty(w, property, out);
    return out;
}

bool ReadSelectionProperty(Window w, Atom property, String& out)
{
    return ReadSelectionPropertyFrom(w, property, out, X_NONE) == SELECTION_DATA_COMPLETE;
}

int ReadSelectionPropertyFrom(Window w, Atom property, String& out, Window owner, Atom* data_type)
{
    out.Clear();
    // Read at once with its type: most answers come whole, in one round trip.
    Atom type = X_NONE;
    if(!AppendWindowProperty(out, w, property, AnyPropertyType, limits.max_bytes, &type))
        return SELECTION_DATA_MISSING;
    if(data_type)
        *data_type = type;
    if(type != AtomOf("INCR")) {
        XDeleteProperty(display, w, property);
        XFlush(display);
        return SELECTION_DATA_COMPLETE;
    }
    out.Clear();
    // Deleting the INCR announcement asks the owner for the first chunk; each deletion after
    // a chunk asks for the next. The transfer goes at the owner's pace, however long: only an
    // owner that stops sending ends it, and the program answers and paints meanwhile. Notices
    // about other properties do not extend a wait. Notices queued before the transfer (the
    // announcement itself) would pass for the first chunk and end it at once with nothing read.
    XEvent stale;
    while(TakeQueued(stale, [&](const XEvent& e) { return IsPropertyNotice(e, w, property); })) {}
    XDeleteProperty(display, w, property);
    OwnerSilence silence(owner);
    auto chunk = [&] {
        XEvent e;
        while(TakeQueued(e, [&](const XEvent& q) { return IsPropertyNotice(q, w, property); }))
            if(e.xproperty.state == PropertyNewValue)
                return true;
        return false;
    };
    auto mine = [&](const XEvent& e) { return IsPropertyNotice(e, w, property); };
    bool complete = false;
    for(;;) {
        XFlush(display);
        if(!AwaitEvent(chunk, mine, [&] { return !silence.IsOver(limits.chunk_wait_ms, limits.chunk_limit_ms); }))
            break;
        silence.Restart();
        int before = out.GetLength();
        AppendWindowProperty(out, w, property, AnyPropertyType, limits.max_bytes, before ? nullptr : data_type);
        XDeleteProperty(display, w, property);
        if(out.GetLength() == before) {
            complete = true;
            break;
        }
        if(out.GetLength() >= limits.max_bytes)
            break;
    }
    XFlush(display);
    return complete ? SELECTION_DATA_COMPLETE : SELECTION_DATA_CUT_SHORT;
}

} // namespace Qor
