// The window system's requests as the server records them for another connection (RECORD).

#include "tests/support/x11/request_record.h"

#include <X11/Xatom.h>

namespace QorTest {

// Counts traffic through RECORD with two connections per recorder: control creates and disables
// the context, while data, once enabled, carries only the recorded stream. Each constructor waits
// until the start mark has arrived, so what the test does next is recorded. Take runs inside
// XRecordProcessReplies on data, fills the results and sets the started and ended flags that the
// waits look at. Stop disables the context and then reads data until the end mark; results are
// complete only after it returned true. RequestRecord follows one client's requests,
// KeyPressRecord the device events of one key.
RequestRecord::RequestRecord(std::initializer_list<int> opcodes)
{
    using Qor::display;
    int major = 0, minor = 0;
    control = XOpenDisplay(DisplayString(display));
    data = XOpenDisplay(DisplayString(display));
    if(!control || !data || !XRecordQueryVersion(control, &major, &minor))
        return;
    // Any resource of a client names it to the server.
    marker = XCreatePixmap(display, Qor::root, 1, 1, unsigned(Qor::depth));
    // The pixmap must exist on the server before the control connection names it; requests of
    // different connections have no order otherwise.
    XSync(display, false);
    std::vector<XRecordRange*> ranges;
    for(int op : opcodes) {
        // A range is needed for each opcode, with first equal to last, as the opcodes need not be
        // neighbours.
        XRecordRange* r = XRecordAllocRange();
        r->core_requests.first = r->core_requests.last = (unsigned char)op;
        ranges.push_back(r);
    }
    XRecordClientSpec client = marker;
    context = XRecordCreateContext(control, 0, &client, 1, ranges.data(), int(ranges.size()));
    for(XRecordRange* r : ranges)
        XFree(r);
    // The context must exist on the server before the data connection enables it.
    XSync(control, false);
    // The blocking variant would return only when the recording ends; this one returns and leaves
    // the replies to be processed by polling.
    if(context && XRecordEnableContextAsync(data, context, Take, reinterpret_cast<XPointer>(this)))
        ProcessUntil(started, 5000);
}

RequestRecord::~RequestRecord()
{
    // The recording ends before its context is freed, and the connections close last because the
    // calls above still use them.
    if(started && !ended)
        Stop();
    if(context)
        XRecordFreeContext(control, context);
    if(marker)
        XFreePixmap(Qor::display, marker);
    if(data)
        XCloseDisplay(data);
    if(control)
        XCloseDisplay(control);
}

// The server's data arrives in units of four bytes, so a data_len of 4 is a request of 16 bytes.
// The data is freed for every category, the marks included.
void RequestRecord::Take(XPointer self, XRecordInterceptData* d)
{
    RequestRecord& r = *reinterpret_cast<RequestRecord*>(self);
    if(d->category == XRecordStartOfData)
        r.started = true;
    else if(d->category == XRecordEndOfData)
        r.ended = true;
    else if(d->category == XRecordFromClient)
        r.requests.emplace_back(reinterpret_cast<const char*>(d->data), size_t(d->data_len) * 4);
    XRecordFreeData(d);
}

// The flag is taken by reference because Take changes it during the wait; a copy would never turn
// true.
bool RequestRecord::ProcessUntil(const bool& flag, int limit_ms)
{
    return WaitFor(
        [&] {
            XRecordProcessReplies(data);
            return flag;
        },
        limit_ms);
}

bool RequestRecord::Stop(int limit_ms)
{
    if(!IsRecording())
        return false;
    // The server takes the window system's requests before the end of the recording, which
    // it announces last. The round trip is not XSync's, which asks for the input focus:
    // focus queries can be counted.
    XGetSelectionOwner(Qor::display, XA_PRIMARY);
    XRecordDisableContext(control, context);
    XSync(control, false);
    return ProcessUntil(ended, limit_ms);
}

// The first byte of a core request is its opcode: for requests starting with 20, 24 and 20,
// Count(20) gives 2.
int RequestRecord::Count(int opcode) const
{
    int n = 0;
    for(const std::string& r : requests)
        n += !r.empty() && (unsigned char)r[0] == opcode;
    return n;
}

KeyPressRecord::KeyPressRecord(KeyCode key) : key(key)
{
    int major = 0, minor = 0;
    control = XOpenDisplay(DisplayString(Qor::display));
    data = XOpenDisplay(DisplayString(Qor::display));
    if(!control || !data || !XRecordQueryVersion(control, &major, &minor))
        return;
    XRecordRange* range = XRecordAllocRange();
    // KeyPress and KeyRelease are neighbouring event codes, so one range covers both.
    range->device_events.first = KeyPress;
    range->device_events.last = KeyRelease;
    XRecordClientSpec clients = XRecordAllClients;
    context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(control, false);
    if(context && XRecordEnableContextAsync(data, context, Take, reinterpret_cast<XPointer>(this)))
        WaitFor(
            [&] {
                XRecordProcessReplies(data);
                return started;
            },
            5000);
}

KeyPressRecord::~KeyPressRecord()
{
    // Stopping first lets the end mark arrive while the context and both connections still exist.
    if(started && !ended)
        Stop();
    if(context)
        XRecordFreeContext(control, context);
    if(data)
        XCloseDisplay(data);
    if(control)
        XCloseDisplay(control);
}

void KeyPressRecord::Take(XPointer self, XRecordInterceptData* d)
{
    KeyPressRecord& r = *reinterpret_cast<KeyPressRecord*>(self);
    if(d->category == XRecordStartOfData)
        r.started = true;
    else if(d->category == XRecordEndOfData)
        r.ended = true;
    else if(d->category == XRecordFromServer && d->data_len > 0 && d->data[1] == r.key) {
        // A device event in its wire form: its type, then its detail, the keycode.
        int type = d->data[0] & 0x7F;
        r.presses += type == KeyPress;
        r.releases += type == KeyRelease;
    }
    XRecordFreeData(d);
}

// Needs no round trip on the program's connection, unlike RequestRecord, since the events come
// from the server itself. Answers false at once if recording never started or has already ended.
bool KeyPressRecord::Stop(int limit_ms)
{
    if(!IsRecording())
        return false;
    XRecordDisableContext(control, context);
    XSync(control, false);
    return WaitFor(
        [&] {
            XRecordProcessReplies(data);
            return ended;
        },
        limit_ms);
}

} // namespace QorTest
