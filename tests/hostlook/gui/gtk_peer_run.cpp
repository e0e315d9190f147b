// The native GTK 2 peer as a child of the test.

#include "tests/hostlook/gui/gtk_peer_run.h"

#include "foundation/process.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace QorTest {

GtkPeerRun::GtkPeerRun(const char* mode, const std::vector<std::string>& arguments)
{
    // Made before the fork: the child only calls what is safe after it.
    std::vector<char*> argv = { (char*)QOR_GTK_PEER, (char*)mode };
    for(const std::string& a : arguments)
        argv.push_back((char*)a.c_str());
    argv.push_back(nullptr);
    int out[2], in[2];
    // The descriptors are close-on-exec, so the peer inherits only the copies dup2 makes on 0, 1
    // and 2. On failure the members stay -1: ReadLine returns false and the destructor has nothing
    // to do.
    if(pipe2(out, O_CLOEXEC) != 0)
        return;
    if(pipe2(in, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    pid_t parent = getpid();
    pid = fork();
    if(pid == 0) {
        // Dies with the test, and holds none of the test's output open.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may die before prctl takes effect, and then no signal would ever come; a
        // changed parent id reveals that.
        if(getppid() != parent)
            _exit(1);
        dup2(in[0], 0);
        dup2(out[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execv(QOR_GTK_PEER, argv.data());
        _exit(127);
    }
    // With this copy of the write end closed, read reports the end of output once the peer is
    // gone.
    close(out[1]);
    close(in[0]);
    output = out[0];
    input = in[1];
}

GtkPeerRun::~GtkPeerRun()
{
    if(input >= 0)
        close(input);
    if(output >= 0)
        close(output);
    if(pid > 0) {
        // The kill comes first so that waitpid, which reaps the child, cannot block on a peer that
        // is still running.
        kill(pid, SIGKILL);
        int status;
        waitpid(pid, &status, 0);
    }
}

bool GtkPeerRun::ReadLine(std::string& line, int limit_ms)
{
    int start = (int)Qor::MonotonicMs();
    for(;;) {
        size_t end = pending.find('\n');
        if(end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return true;
        }
        // The limit covers the whole line: a peer that sends it in pieces does not restart the
        // clock.
        int left = limit_ms - ((int)Qor::MonotonicMs() - start);
        pollfd p = { output, POLLIN, 0 };
        if(output < 0 || left <= 0 || poll(&p, 1, left) <= 0)
            return false;
        char buffer[512];
        ssize_t n = read(output, buffer, sizeof(buffer));
        if(n <= 0)
            return false;
        pending.append(buffer, (size_t)n);
    }
}

std::map<std::string, std::string> ReadGtkPeerTheme()
{
    std::map<std::string, std::string> values;
    GtkPeerRun peer("print");
    std::string line;
    while(peer.ReadLine(line)) {
        size_t space = line.find(' ');
        // Split at the first space only, so "progress_thickness 2 3" keeps "2 3" as its value.
        if(space != std::string::npos)
            values[line.substr(0, space)] = line.substr(space + 1);
    }
    return values;
}

} // namespace QorTest
