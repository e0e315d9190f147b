// XTest input for GUI tests.
#include "tests/support/x11/xtest_input.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

namespace QorTest {

using namespace Qor;

bool HasXTest()
{
    int event_base, error_base, major, minor;
    bool ok = XTestQueryExtension(display, &event_base, &error_base, &major, &minor);
    EXPECT_TRUE(ok) << "the X server has no XTest extension";
    return ok;
}

Point ScreenPointOf(Window w, Point p)
{
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, w, root, p.x, p.y, &x, &y, &child);
    return Point(x, y);
}

void MovePointer(Window w, Point p)
{
    // Parallel tests share the pointer and the screen: the window goes on top first so the
    // event reaches it and not a window of another test.
    XRaiseWindow(display, w);
    Point s = ScreenPointOf(w, p);
    XTestFakeMotionEvent(display, screen_number, s.x, s.y, 0);
    XSync(display, false);
}

void Click(Window w, Point p, unsigned button)
{
    if(!HasXTest())
        return;
    MovePointer(w, p);
    XTestFakeButtonEvent(display, button, true, 0);
    XTestFakeButtonEvent(display, button, false, 0);
    XSync(display, false);
}

void Drag(Window w, Point from, Point to, unsigned button, int steps)
{
    if(!HasXTest())
        return;
    MovePointer(w, from);
    XTestFakeButtonEvent(display, button, true, 0);
    for(int i = 1; i <= steps; i++)
        MovePointer(w, Point(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
    XTestFakeButtonEvent(display, button, false, 0);
    XSync(display, false);
}

namespace {

void PressHolding(KeyCode code, const std::vector<KeySym>& modifiers)
{
    if(!HasXTest())
        return;
    for(KeySym m : modifiers)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, m), true, 0);
    XTestFakeKeyEvent(display, code, true, 0);
    XTestFakeKeyEvent(display, code, false, 0);
    for(KeySym m : modifiers)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, m), false, 0);
    XSync(display, false);
}

// The first key with the keysym on its second (Shift) level, 0 when none has it there.
KeyCode ShiftedKeyOf(KeySym key)
{
    int min = 0, max = 0;
    XDisplayKeycodes(display, &min, &max);
    for(int code = min; code <= max; code++)
        if(XkbKeycodeToKeysym(display, KeyCode(code), 0, 1) == key)
            return KeyCode(code);
    return 0;
}

} // namespace

void TypeKey(KeySym key, std::initializer_list<KeySym> modifiers)
{
    PressHolding(XKeysymToKeycode(display, key), modifiers);
}

bool TypeKeysym(KeySym key, std::initializer_list<KeySym> modifiers)
{
    std::vector<KeySym> held(modifiers);
    KeyCode code = ShiftedKeyOf(key);
    if(code)
        held.push_back(XK_Shift_L);
    else
        code = XKeysymToKeycode(display, key);
    PressHolding(code, held);
    return code && held.size() > modifiers.size();
}

void TypeText(const char* text)
{
    for(const char* s = text; *s; s++) {
        KeySym key = *s == '\n' ? XK_Return : (KeySym)(byte)*s;
        KeyCode code = XKeysymToKeycode(display, key);
        // The keysym in the second column of its key is typed with Shift.
        bool shift = code && XkbKeycodeToKeysym(display, code, 0, 0) != key;
        if(shift)
            TypeKey(key, { XK_Shift_L });
        else
            TypeKey(key);
    }
}

} // namespace QorTest
