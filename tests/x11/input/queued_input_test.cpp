// Keys and clicks that waited in the queue, while the loop was busy, keep the Shift, Ctrl and
// Alt they were made with, not those of the moment the loop comes to them: a modifier
// released in the same burst still counts for the keys before its release, one pressed
// in the burst only for those after its press.
#include "tests/support/x11/queued_input.h"

#include <X11/keysym.h>

namespace {

using namespace Qor;
using namespace QorTest;

using QueuedInputTest = PrivateDisplayTest;

TEST_F(QueuedInputTest, QueuedKeysKeepTheirOwnModifiers)
{
    struct Case {
        const char* what;
        std::vector<Burst> bursts; // each burst reaches one turn of the loop together
        std::vector<dword> codes;
    } cases[] = {
        { "Alt held, then W and Alt's release together",
          { { KeyDown(XK_Alt_L) }, { KeyDown(XK_w), KeyUp(XK_w), KeyUp(XK_Alt_L) } },
          { 0x1FFE7, 0x90057, 0x190057, 0x11FFE7 } },
        { "right Ctrl held, then Up, Ctrl's release and a plain Down together",
          { { KeyDown(XK_Control_R) },
            { KeyDown(XK_Up), KeyUp(XK_Up), KeyUp(XK_Control_R), KeyDown(XK_Down), KeyUp(XK_Down) } },
          { 0x1FFE3, 0x3FF52, 0x13FF52, 0x11FFE3, 0x1FF54, 0x11FF54 } },
        { "right Shift held, then Home and Shift's release together",
          { { KeyDown(XK_Shift_R) }, { KeyDown(XK_Home), KeyUp(XK_Home), KeyUp(XK_Shift_R) } },
          { 0x1FFE1, 0x5FF50, 0x15FF50, 0x11FFE1 } },
        { "End queued before Ctrl's press takes no Ctrl",
          { { KeyDown(XK_End), KeyUp(XK_End), KeyDown(XK_Control_L) }, { KeyUp(XK_Control_L) } },
          { 0x1FF57, 0x11FF57, 0x1FFE3, 0x11FFE3 } },
    };
    InputRecorder c;
    OpenInput window(c, Rect(Point(20, 20), Size(120, 80)));
    ASSERT_TRUE(window.IsOpen());
    for(const Case& k : cases) {
        c.keys.clear();
        RunQueuedInput(c, k.bursts, [&] { return c.keys.size() >= k.codes.size(); });
        EXPECT_EQ(c.Keys(), k.codes) << k.what;
        EXPECT_FALSE(IsShiftDown() || IsCtrlDown() || IsAltDown()) << k.what << ": the last event released them all";
    }
}

// Notes the left button's events with the modifiers they came with.
class FlagRecorder : public InputRecorder {
public:
    std::vector<std::string> left;

    Image DispatchMouse(int event, Point p, int zdelta, dword keyflags) override
    {
        int action = event & MOUSE_ACTION;
        bool left_event = (event & MOUSE_BUTTON) == MOUSE_LEFT && (action == MOUSE_DOWN || action == MOUSE_UP);
        if(left_event || (action == MOUSE_MOVE && (keyflags & K_MOUSELEFT))) {
            char text[32];
            std::snprintf(text, sizeof(text), "%x %s%s%s", unsigned(event), keyflags & K_CTRL ? "C" : "",
                          keyflags & K_SHIFT ? "S" : "", keyflags & K_ALT ? "A" : "");
            left.push_back(text);
        }
        return InputRecorder::DispatchMouse(event, p, zdelta, keyflags);
    }
};

TEST_F(QueuedInputTest, AQueuedDragKeepsTheModifiersItWasMadeWith)
{
    FlagRecorder c;
    OpenInput window(c, Rect(Point(40, 40), Size(200, 100)));
    ASSERT_TRUE(window.IsOpen());
    MovePointer(window.GetWindow(), Point(30, 30));
    PumpFor(20);
    Window w = window.GetWindow();
    RunQueuedInput(c,
                   { { KeyDown(XK_Shift_L), KeyDown(XK_Control_L) },
                     { ButtonDown(), MoveTo(w, Point(60, 40)), KeyUp(XK_Control_L), MoveTo(w, Point(90, 50)),
                       ButtonUp(), KeyUp(XK_Shift_L) } },
                   [&] { return c.left.size() >= 4; });
    EXPECT_EQ(c.left, (std::vector<std::string>{ "81 CS", "20 CS", "20 S", "91 S" }));
    EXPECT_FALSE(IsShiftDown() || IsCtrlDown());
}

} // namespace
