// The fake window host of the routing tests.

#include "tests/ctrl/input/input_fixture.h"

#include <cstdio>

namespace QorTest {

using namespace Qor;

// Every part of the fake shares this one object: tests set keys, buttons and pointer in it, the
// host's overrides answer from it, and the grab calls below write back to it. InputScope resets it
// at both ends, so nothing set in one test reaches the next.
FakeInput& Input()
{
    static FakeInput input;
    return input;
}

bool FakeInputHost::GrabPointer(Ctrl& top)
{
    if(Input().grab_fails)
        return false;
    Input().grab = &top;
    return true;
}

bool FakeInputHost::ReleasePointerGrab(Ctrl& top)
{
    // Only the current holder can release; a request for another top control returns false and
    // leaves the grab as it is.
    if(Input().grab != &top)
        return false;
    Input().grab = nullptr;
    return true;
}

InputScope::InputScope()
{
    // The member that installs the fake host is built before this body runs, so the resets below
    // already work against the fake.
    Input() = FakeInput();
    StopButtonTracking();
    GetButtonTracking() = ButtonTrackingState();
    LastEventPos() = Point(INT_NULL, INT_NULL);
}

InputScope::~InputScope()
{
    StopButtonTracking();
    GetButtonTracking() = ButtonTrackingState();
    Input() = FakeInput();
    KeyPassedUp() = false;
}

std::string MouseEventName(int event)
{
    static const char* actions[] = { "?",    "Enter", "Move",   "Leave",  "Cursor", "Wheel", "?",      "?",
                                     "Down", "Up",    "Double", "Repeat", "Drag",   "Hold",  "Triple", "?" };
    std::string button;
    // The high part of the code picks the action and the low four bits the button: 0x81 gives 8,
    // "Down", and 1, "Left".
    int action = event >> 4;
    // Only actions 8 to 14 get a button prefix, so 0x50 is plain "Wheel". Any low part other than
    // 1 or 2 reads as "Middle".
    if(action >= 8 && action <= 14)
        button = (event & 15) == 1 ? "Left" : (event & 15) == 2 ? "Right" : "Middle";
    return button + actions[action & 15];
}

Image Recorder::FrameAreaMouse(int event, Point p, int, dword)
{
    if(event != MOUSE_CURSOR || log_cursor)
        Mouse(("Frame" + MouseEventName(event)).c_str(), p);
    return Image();
}

Image Recorder::DispatchMouse(int event, Point p, int zdelta, dword keyflags)
{
    if(event != MOUSE_CURSOR || log_cursor)
        Mouse(MouseEventName(event).c_str(), p);
    if(event == MOUSE_WHEEL)
        WheelRotated(p, zdelta, keyflags);
    return Image();
}

void Recorder::ChildMouse(Ctrl* child, int event, Point p, int zdelta, dword keyflags)
{
    if(event != MOUSE_CURSOR || log_cursor) {
        Probe* c = dynamic_cast<Probe*>(child);
        Mouse(("ChildMouse(" + (c ? c->name : std::string("?")) + ")" + MouseEventName(event)).c_str(), p);
    }
    Ctrl::ChildMouse(child, event, p, zdelta, keyflags);
}

void Recorder::WheelRotated(Point p, int zdelta, dword keyflags)
{
    // Skipping the base call is what counts as handling: the base passes the wheel on to the
    // parent.
    if(handle_wheel)
        return;
    Ctrl::WheelRotated(p, zdelta, keyflags);
}

bool Recorder::ProcessKey(dword key, int count)
{
    char text[64];
    std::snprintf(text, sizeof(text), "Key %x*%d", unsigned(key), count);
    Note(text);
    // The key is journaled first, so whatever on_key notes comes after it.
    if(take_keys && on_key)
        on_key();
    return take_keys;
}

bool Recorder::AccessKeyPressed(dword key)
{
    if(take_access_key) {
        Note("AccessKey");
        return true;
    }
    return Ctrl::AccessKeyPressed(key);
}

} // namespace QorTest
