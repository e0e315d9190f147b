// What the benchmarks read of the main heap.
#pragma once

#include "foundation/heap.h"

#include <unistd.h>

#include <cstdio>

namespace QorBench {

// Bytes of heap blocks in use, small and large.
inline double HeapUsedBytes()
{
    static Qor::MemoryProfile p;
    Qor::MemoryProfileFill(Qor::MainHeap(), p);
    double used = double(p.large_total);
    for(int i = 0; i < 1024; i++)
        used += double(p.small_used[i]) * i * 4;
    return used;
}

// The process's resident bytes now, from /proc; 0 when it cannot be read.
inline double ResidentBytes()
{
    long pages = 0, resident = 0;
    if(FILE* f = std::fopen("/proc/self/statm", "r")) {
        if(std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

} // namespace QorBench
