// The silence of an X client, from the scheduler's record of its process and the server's.
#include "ctrl/x11/display/owner_silence_internal.h"

#include "ctrl/x11/display/x11_display.h"
#include "ctrl/x11/display/x11_errors.h"
#include "ctrl/x11/display/x11_windows_internal.h"
#include "foundation/process.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#undef min
#undef max

namespace Qor {

namespace {

// Reads a small /proc file into buf; false when it cannot be read (the process is gone).
bool ReadProcFile(int pid, const char* name, char* buf, int size)
{
    char path[64];
    snprintf(path, sizeof(path), "/proc/%d/%s", pid, name);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if(fd < 0)
        return false;
    ssize_t n = read(fd, buf, size - 1);
    close(fd);
    if(n <= 0)
        return false;
    buf[n] = 0;
    return true;
}

// The process at the other end of the connection: the server, when it is on this machine.
int ServerPid()
{
    static ::Display* on = nullptr;
    static int pid = 0;
    if(on != display) {
        on = display;
        ucred cred = {};
        socklen_t len = sizeof(cred);
        pid = getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 ? cred.pid : 0;
    }
    return pid;
}

} // namespace

int XServerProcess() { return ServerPid(); }

OwnerSilence::OwnerSilence(Window w) : window(w) { begin = start = last = MonotonicMs(); }

bool OwnerSilence::Look(Process& p, bool& ended)
{
    char buf[128], stat[512];
    // The main thread's: the one that takes the client's events. The scheduler adds a wait to
    // run_delay only once it ends, so the state tells a process waiting to run now.
    if(!ReadProcFile(p.pid, "schedstat", buf, sizeof(buf)) || !ReadProcFile(p.pid, "stat", stat, sizeof(stat))) {
        ended = true;
        return false;
    }
    unsigned long long run = 0, wait = 0;
    if(sscanf(buf, "%llu %llu", &run, &wait) != 2)
        return false;
    p.active = int64(run + wait);
    p.waited = int64(wait);
    if(p.first_waited < 0)
        p.first_waited = p.waited;
    if(p.step_waited < 0)
        p.step_waited = p.waited;
    const char* close = strrchr(stat, ')');
    char state = close && close[1] ? close[2] : '?';
    // A process that ended is a zombie until its parent takes it.
    ended = ended || state == 'Z' || state == 'X';
    p.runnable = state == 'R' || state == 'D';
    return true;
}

int OwnerSilence::GetLeftMs(int silent_ms, int limit_ms)
{
    uint32 now = MonotonicMs();
    if(!looked) {
        looked = true;
        owner.pid = ClientProcess(window);
        // An owner in this process: its main thread's work is this wait's own, no sign of it.
        if(owner.pid == getpid())
            owner.pid = 0;
        server.pid = ServerPid();
        self.pid = getpid();
        // A process this program cannot see (another namespace) is as unknown.
        bool gone = false;
        if(owner.pid && !Look(owner, gone))
            owner.pid = 0;
        if(server.pid && !Look(server, gone))
            server.pid = 0;
        if(!Look(self, gone))
            self.pid = 0;
        // The time before counts as the owner's work.
        last = now;
        int left = limit_ms - int(now - start);
        return left <= 0 ? 0 : std::max(1, std::min(silent_ms, left));
    }
    bool busy = false;
    if(owner.pid) {
        int64 before = owner.active;
        bool gone = false;
        if(Look(owner, gone))
            busy = owner.runnable || owner.active != before;
        ended = ended || gone;
    }
    // The server's own work for other clients is no sign of the owner's; its wait to run is.
    if(server.pid) {
        bool gone = false;
        busy = (Look(server, gone) && server.runnable) || busy;
    }
    // Time in which this program waited to run is not the owner's silence. Looked at only past a
    // few milliseconds: a transfer's chunks come far more often, and a wait not looked at yet
    // counts at the next look.
    int64 self_waited = 0;
    if(self.pid && int(now - last) >= 10) {
        int64 before = self.waited;
        bool gone = false;
        if(Look(self, gone))
            self_waited = self.waited - before;
    }
    if(!busy)
        silent += std::max(0, int(now - last) - int(self_waited / 1000000));
    last = now;
    return ended ? 0 : std::max(0, std::min(silent_ms - silent, limit_ms - int(now - start)));
}

int OwnerSilence::HeldSince(uint32 from, int64 Process::*waited_then) const
{
    // The three wait side by side on a starved machine: the longest wait is the time lost.
    int64 waited = 0;
    for(const Process* p : { &owner, &server, &self })
        if(p->pid && p->*waited_then >= 0)
            waited = std::max(waited, p->waited - p->*waited_then);
    return int(MonotonicMs() - from) - int(waited / 1000000);
}

int OwnerSilence::GetHeldMs() const { return HeldSince(begin, &Process::first_waited); }

int OwnerSilence::GetStepHeldMs() const { return HeldSince(start, &Process::step_waited); }

void OwnerSilence::Restart()
{
    silent = 0;
    start = MonotonicMs();
    // The waits to run looked at so far were the steps' before.
    for(Process* p : { &owner, &server, &self })
        p->step_waited = p->first_waited < 0 ? -1 : p->waited;
}

} // namespace Qor
