// Marks after paints: a property change on a hidden window of this program, whose notice
// carries the server's time of the moment the paint before it had been drawn.
#include "ctrl/x11/platform/x11_platform.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/x11_display.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/x11/paint/drawn_marks_internal.h"

#include <X11/Xatom.h>
#include <cstdint>
#include <deque>

namespace Qor {

namespace {

struct DrawnMarks {
    ::Display* on = nullptr;
    Window w = 0;
    int next = 1;         // the number the paint in progress gets when a control asks
    bool asked = false;   // a control of the paint in progress asked for a mark
    std::deque<int> sent; // marks whose notices have not come yet, oldest first
    // The property a mark changes is one of a few, by its number: a notice that went astray
    // (taken by another wait) then leaves the later ones read right.
    static constexpr int ATOMS = 8;
    int drawn = 0; // the last mark whose notice came
    // The times of the last marks drawn: input older than a mark's time was made before the
    // screen showed its paint. A mark older than these was drawn long before any input now.
    static constexpr int KEPT = 32;
    struct Drawn {
        int mark = 0;
        ::Time time = 0;
    } recent[KEPT];

    ~DrawnMarks()
    {
        if(display && on == display && w)
            XDestroyWindow(display, w);
    }
};

DrawnMarks& Marks()
{
    static DrawnMarks m;
    // A new connection (tests switch displays) starts afresh: the old one's notices never come.
    if(m.on != display) {
        m.on = display;
        m.w = 0;
        m.asked = false;
        m.sent.clear();
        m.drawn = m.next - 1;
    }
    return m;
}

Atom MarkAtom(int mark)
{
    static const char* const names[DrawnMarks::ATOMS] = { "_QOR_DRAWN0", "_QOR_DRAWN1", "_QOR_DRAWN2", "_QOR_DRAWN3",
                                                          "_QOR_DRAWN4", "_QOR_DRAWN5", "_QOR_DRAWN6", "_QOR_DRAWN7" };
    return AtomOf(names[mark % DrawnMarks::ATOMS]);
}

Window MarkWindow(DrawnMarks& m)
{
    if(!m.w) {
        XSetWindowAttributes a = {};
        a.event_mask = PropertyChangeMask;
        m.w = XCreateWindow(display, root, 0, 0, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &a);
    }
    return m.w;
}

} // namespace

int RequestDrawnMark()
{
    if(!display)
        return 0;
    DrawnMarks& m = Marks();
    m.asked = true;
    return m.next;
}

void SendDrawnMark()
{
    if(!display)
        return;
    DrawnMarks& m = Marks();
    if(!m.asked)
        return;
    m.asked = false;
    long n = m.next;
    XChangeProperty(display, MarkWindow(m), MarkAtom(m.next), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&n), 1);
    m.sent.push_back(m.next++);
}

bool TakeDrawnMarkNotice(const XEvent& e)
{
    if(e.type != PropertyNotify || !display)
        return false;
    DrawnMarks& m = Marks();
    if(!m.w || e.xproperty.window != m.w)
        return false;
    // The server notes the changes in the order they were sent: this notice is of the oldest
    // mark sent with its property, and every mark before it was drawn before it.
    while(!m.sent.empty()) {
        int mark = m.sent.front();
        m.sent.pop_front();
        m.drawn = mark;
        m.recent[mark % DrawnMarks::KEPT] = { mark, e.xproperty.time };
        if(MarkAtom(mark) == e.xproperty.atom)
            break;
    }
    return true;
}

bool IsDrawnBeforeInput(int mark)
{
    if(!display || mark <= 0)
        return true;
    DrawnMarks& m = Marks();
    if(mark > m.drawn)
        return false;
    const DrawnMarks::Drawn& d = m.recent[mark % DrawnMarks::KEPT];
    ::Time input = GetHostState().input_time;
    if(d.mark != mark || input == NO_INPUT_TIME)
        return true;
    // A window manager's grab may hand a press on only after the notice, with the press's own
    // time: the time tells. Server times wrap after 49 days: the difference tells which came
    // first.
    return int32_t(uint32_t(input) - uint32_t(d.time)) >= 0;
}

int X11Platform::RequestDrawnMark() { return Qor::RequestDrawnMark(); }
bool X11Platform::IsDrawnBeforeInput(int mark) { return Qor::IsDrawnBeforeInput(mark); }

} // namespace Qor
