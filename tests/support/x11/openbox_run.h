// A real window manager (openbox, or another the desktop uses: icewm, fluxbox, xfwm4) on a
// private X server, for tests that need one: started with the object, stopped with it.
#pragma once

#include "tests/support/x11/xvfb_server.h"

#include <string>
#include <sys/types.h>

namespace QorTest {

// Openbox with the focus following the pointer (no click needed, no delay).
inline constexpr const char* FOLLOW_MOUSE = "openbox-follow-mouse";

// Starts the window manager named (its program) on the server, in a home folder of its own
// that goes with it, and waits up to 10 s until it manages the screen.
class WindowManagerRun {
public:
    WindowManagerRun(XvfbServer& server, const char* name);
    // The same on the display d is connected to: a manager that starts while the program runs.
    WindowManagerRun(::Display* d, const char* name);
    ~WindowManagerRun();
    WindowManagerRun(const WindowManagerRun&) = delete;
    WindowManagerRun& operator=(const WindowManagerRun&) = delete;

    bool ready = false;

private:
    pid_t pid = -1;
    std::string home;

    void Start(::Display* d, const std::string& display_name, const char* name);
};

class OpenboxRun : public WindowManagerRun {
public:
    explicit OpenboxRun(XvfbServer& server) : WindowManagerRun(server, "openbox") {}
};

// For a test that needs a window manager, first thing in its body:
//     if(RunUnderOpenbox(1024, 768, 60000))
//         return;
// In the test program's own process it starts a private server of that size with openbox on
// it, runs the test again in a child on that server (RunTestOnPrivateServer) and answers
// true: the test is done there. In that child it answers false and the test goes on.
bool RunUnderOpenbox(int width, int height, int limit_ms);
// The same under the window manager named; "none" runs the test on a private server without
// one, so that a table of set-ups can hold that too.
bool RunUnderWindowManager(const char* name, int width, int height, int limit_ms);
// Starts openbox on server and runs the test again in a child there; a failure when openbox
// does not start.
void RunTestUnderOpenboxOn(XvfbServer& server, int limit_ms);
// The same under the window manager named.
void RunTestUnderWindowManagerOn(XvfbServer& server, const char* name, int limit_ms);

} // namespace QorTest
