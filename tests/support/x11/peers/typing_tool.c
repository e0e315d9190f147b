/* A typing tool as such programs work: for each keysym given (hexadecimal), it binds a spare
 * keycode to it (XChangeKeyboardMapping), presses and lets go that key through XTest and gives
 * the keycode back GIVE_BACK_MS later, then waits GAP_MS before the next.
 *
 *   qor_typing_tool GIVE_BACK_MS GAP_MS KEYSYM...
 *
 * Exits 0 once everything is typed; 2 without a display or XTest, 3 without a spare keycode. */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdlib.h>
#include <unistd.h>

/* The highest keycode without keysyms, as such tools take one; 0 when none is free. */
static KeyCode SpareKeycode(Display* d)
{
    int low = 0, high = 0, per = 0;
    XDisplayKeycodes(d, &low, &high);
    KeySym* map = XGetKeyboardMapping(d, (KeyCode)low, high - low + 1, &per);
    KeyCode spare = 0;
    if(!map)
        return 0;
    for(int k = high; k >= low && !spare; k--) {
        int empty = 1;
        for(int i = 0; i < per; i++)
            empty = empty && map[(k - low) * per + i] == NoSymbol;
        if(empty)
            spare = (KeyCode)k;
    }
    XFree(map);
    return spare;
}

int main(int argc, char** argv)
{
    if(argc < 3)
        return 1;
    int give_back_ms = atoi(argv[1]), gap_ms = atoi(argv[2]);
    int event = 0, error = 0, major = 0, minor = 0;
    Display* d = XOpenDisplay(NULL);
    if(!d || !XTestQueryExtension(d, &event, &error, &major, &minor))
        return 2;
    KeyCode spare = SpareKeycode(d);
    if(!spare)
        return 3;
    /* Typing starts a moment after the tool, as when a user starts it. */
    usleep(100 * 1000);
    for(int i = 3; i < argc; i++) {
        KeySym k = (KeySym)strtoul(argv[i], NULL, 16);
        KeySym bound[2] = { k, k }; /* both levels, so Shift does not matter */
        KeySym none[2] = { NoSymbol, NoSymbol };
        XChangeKeyboardMapping(d, spare, 2, bound, 1);
        XTestFakeKeyEvent(d, spare, True, CurrentTime);
        XTestFakeKeyEvent(d, spare, False, CurrentTime);
        XSync(d, False);
        usleep((useconds_t)give_back_ms * 1000);
        XChangeKeyboardMapping(d, spare, 2, none, 1);
        XSync(d, False);
        usleep((useconds_t)gap_ms * 1000);
    }
    XCloseDisplay(d);
    return 0;
}
