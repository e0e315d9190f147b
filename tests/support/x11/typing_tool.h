// A typing tool, on-screen keyboard or text expander as another program on the display: for
// each character it binds a spare keycode to the character's keysym (XChangeKeyboardMapping),
// presses and lets go that key through XTest and gives the keycode back a few milliseconds
// later: a program of its own (tests/support/x11/peers/typing_tool.c), run while the test runs
// its loop.
#pragma once

#include "tests/support/x11/gui_test.h"

#include "ctrl/tree/ctrl_class.h"

#include <sys/types.h>
#include <vector>

namespace QorTest {

class TypingTool {
public:
    // Starts typing the keysyms at once: each bound, pressed and released, given back
    // give_back_ms after the press, gap_ms before the next one.
    TypingTool(std::vector<KeySym> keysyms, int give_back_ms, int gap_ms = 30);
    ~TypingTool();
    TypingTool(const TypingTool&) = delete;
    TypingTool& operator=(const TypingTool&) = delete;

    // Runs the event loop of loop, as the program's own loop runs, until the tool has typed
    // everything and ended; false when it failed (no spare keycode, no XTest) or limit_ms
    // passed first.
    bool Finish(Qor::Ctrl& loop, int limit_ms = 20000);

private:
    pid_t pid = -1;
    int status = -1;
};

} // namespace QorTest
