// A real window manager (openbox) on a private X server, for tests that need one: started
// with the object, stopped with it.
#pragma once

#include "tests/support/x11/xvfb_server.h"

#include <sys/types.h>

namespace QorTest {

// Starts openbox on the server and waits up to 10 s until it manages the screen.
class OpenboxRun {
public:
    explicit OpenboxRun(XvfbServer& server);
    ~OpenboxRun();
    OpenboxRun(const OpenboxRun&) = delete;
    OpenboxRun& operator=(const OpenboxRun&) = delete;

    bool ready = false;

private:
    pid_t pid = -1;
};

// For a test that needs a window manager, first thing in its body:
//     if(RunUnderOpenbox(1024, 768, 60000))
//         return;
// In the test program's own process it starts a private server of that size with openbox on
// it, runs the test again in a child on that server (RunTestOnPrivateServer) and answers
// true: the test is done there. In that child it answers false and the test goes on.
bool RunUnderOpenbox(int width, int height, int limit_ms);
// Starts openbox on server and runs the test again in a child there; a failure when openbox
// does not start.
void RunTestUnderOpenboxOn(XvfbServer& server, int limit_ms);

} // namespace QorTest
