// The typing tool, a program of its own (peers/typing_tool.c), as a child of the test.
#include "tests/support/x11/typing_tool.h"

#include "tests/support/test_child.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/queued_input.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace QorTest {

TypingTool::TypingTool(std::vector<KeySym> keysyms, int give_back_ms, int gap_ms)
{
    std::vector<std::string> args = { QOR_TYPING_TOOL, std::to_string(give_back_ms), std::to_string(gap_ms) };
    for(KeySym k : keysyms) {
        char hex[32];
        std::snprintf(hex, sizeof(hex), "%lx", k);
        args.push_back(hex);
    }
    std::vector<char*> argv;
    for(std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid = fork();
    if(pid == 0) {
        PrepareTestChild(parent);
        execv(argv[0], argv.data());
        _exit(127);
    }
}

TypingTool::~TypingTool()
{
    if(pid > 0 && status < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool TypingTool::Finish(Qor::Ctrl& loop, int limit_ms)
{
    if(pid <= 0)
        return false;
    // The loop wakes as the server sends; a wait of its own between reads would leave the
    // tool's notices unread for longer than the tool keeps a keycode bound.
    RunQueuedInput(
        loop, {},
        [&] {
            int s = 0;
            if(status < 0 && waitpid(pid, &s, WNOHANG) == pid)
                status = s;
            return status >= 0;
        },
        limit_ms);
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace QorTest
