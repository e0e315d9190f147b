// Clock, sleep, permanent text copies and a process's thread switches.
#include "foundation/process.h"

#include "foundation/heap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Qor {

uint32 TimespecToMs(const timespec& ts)
{
    // Seconds are cut to 32 bits first; everything then wraps modulo 2^32.
    return (uint32)ts.tv_sec * 1000u + (uint32)(ts.tv_nsec / 1000000);
}

timespec MsToTimespec(int ms)
{
    timespec ts;
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = (long)(ms % 1000) * 1000000;
    return ts;
}

uint32 MonotonicMs()
{
    timespec ts;
    if(clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
        return 0;
    return TimespecToMs(ts);
}

void SleepMs(int ms)
{
    timespec ts = MsToTimespec(ms);
    nanosleep(&ts, nullptr);
}

char* PermanentStrDup(const char* text)
{
    size_t n = std::strlen(text) + 1;
    char* copy = (char*)PermanentBlock(n);
    std::memcpy(copy, text, n);
    return copy;
}

namespace {

// A small file of /proc read whole into buf, NUL-ended; its length, 0 when it cannot be read. The
// looks at an input method server read several of them at every key: a stream costs them more
// than the read.
size_t ReadProcFile(int pid, const char* name, char* buf, size_t size)
{
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/%d/%s", pid, name);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if(fd < 0)
        return 0;
    size_t n = 0;
    for(ssize_t got; n + 1 < size && (got = read(fd, buf + n, size - 1 - n)) > 0;)
        n += size_t(got);
    close(fd);
    buf[n] = 0;
    return n;
}

} // namespace

uint64 MainThreadSwitches(int pid, bool* stopped)
{
    char buf[4096];
    ReadProcFile(pid, "status", buf, sizeof(buf));
    uint64 switches = 0;
    for(const char* at = buf; (at = std::strstr(at, "ctxt_switches:")) != nullptr;) {
        at += std::strlen("ctxt_switches:");
        switches += std::strtoull(at, nullptr, 10);
    }
    if(stopped) {
        // "State:\tT (stopped)", or "t (tracing stop)".
        const char* state = std::strstr(buf, "State:");
        state = state ? state + std::strspn(state + 6, " \t") + 6 : nullptr;
        *stopped = state && (*state == 'T' || *state == 't');
    }
    return switches;
}

bool IsMainThreadStopped(int pid)
{
    bool stopped = false;
    MainThreadSwitches(pid, &stopped);
    return stopped;
}

bool MainThreadCpuMs(int pid, int64& ran, int64& waited)
{
    // Nanoseconds run, then waited to run.
    char buf[128];
    if(!ReadProcFile(pid, "schedstat", buf, sizeof(buf)))
        return false;
    char* end = nullptr;
    uint64 ran_ns = std::strtoull(buf, &end, 10);
    if(end == buf)
        return false;
    const char* next = end;
    uint64 waited_ns = std::strtoull(next, &end, 10);
    if(end == next)
        return false;
    ran = int64(ran_ns / 1000000);
    waited = int64(waited_ns / 1000000);
    return true;
}

} // namespace Qor
