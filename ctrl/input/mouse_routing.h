// Mouse routing: an event handed in at a top control travels down the tree to the control
// under the pointer (or to the capturing control), which gets enter and leave events for its
// frame area and its view, and then the event through the mouse hooks, its parents'
// notifications and its virtual handlers.
#pragma once

#include "ctrl/input/key_codes.h"
#include "draw/image/image.h"
#include "foundation/string.h"
#include "foundation/types.h"
#include "foundation/values/point.h"

namespace Qor {

class Ctrl;

// Mouse event codes: the action in the high nibble, the button in the low one (1 left,
// 2 right, 0 middle). A turn of the wheel carries +120 or -120 a notch beside the code: up
// or, sideways (a tilting wheel, a touchpad's sideways scroll), left is +120.
enum : int {
    MOUSE_ENTER = 0x10,
    MOUSE_MOVE = 0x20,
    MOUSE_LEAVE = 0x30,
    MOUSE_CURSOR = 0x40,
    MOUSE_WHEEL = 0x50,
    // No control scrolls sideways: a sideways turn goes to the control under the pointer,
    // whose parents hear of it as of a click (ChildMouse, ChildFrameAreaMouse).
    MOUSE_HWHEEL = 0x60,
    MOUSE_DOWN = 0x80,
    MOUSE_UP = 0x90,
    MOUSE_DOUBLE = 0xA0,
    MOUSE_REPEAT = 0xB0,
    MOUSE_DRAG = 0xC0,
    MOUSE_HOLD = 0xD0,
    MOUSE_TRIPLE = 0xE0,
    MOUSE_ACTION = 0xF0,
    MOUSE_BUTTON = 0x0F,
    MOUSE_LEFT = 1,
    MOUSE_RIGHT = 2,
    MOUSE_MIDDLE = 0,
};

// The point of the latest event delivered to a control, in that control's frame
// coordinates; its address is also the owner id of the mouse-button timers.
Point& LastEventPos();

// The modifier and button flags the window system last reported (on X11 those of the last
// input event, so input that waited in the queue keeps its own), plus the double or triple
// bit of the event.
dword GetMouseKeyFlags(int event);

Image RouteMouseEvent(Ctrl* ctrl, int event, Point p, int zdelta);
Image DeliverMouseEvent(Ctrl* ctrl, int event, Point p, int zdelta);
Image SendFrameMouseEvent(Ctrl* ctrl, int event, Point p, int zdelta, dword keyflags);
Image SendViewMouseEvent(Ctrl* ctrl, int event, Point p, int zdelta, dword keyflags);
Image InvokeDispatchMouse(Ctrl* ctrl, int event, Point p, int zdelta, dword keyflags);

// Leave events once the pointer has left the control under it; then the cursor.
void CheckMouseLeave();
void UpdateMouseCursor();
// The cursor image when nothing answers for it.
Image GetArrowCursor();
// The I-beam over text; the arrow when the window system has none.
Image GetTextCursor();
// The pointing hand over links; the arrow when the window system has none.
Image GetHandCursor();

// The user-action log line of a mouse event (only clicks, double clicks and the wheel).
void WriteMouseLogLine(const char* prefix, Ctrl* ctrl, int event, Point p, dword keyflags);
String FormatMouseLogLine(const char* prefix, Ctrl* ctrl, int event, Point p, dword keyflags);

} // namespace Qor
