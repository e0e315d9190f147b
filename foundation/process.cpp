// Clock, sleep, permanent text copies and a process's thread switches.
#include "foundation/process.h"

#include "foundation/heap.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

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

uint64 MainThreadSwitches(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    uint64 switches = 0;
    for(std::string line; std::getline(status, line);)
        if(line.find("ctxt_switches:") != std::string::npos)
            switches += std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
    return switches;
}

} // namespace Qor
