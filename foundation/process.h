// Small process services: a wrapping millisecond clock, a millisecond sleep,
// copies of texts that live until the process ends and how busy a process is.
#pragma once

#include "foundation/types.h"

#include <ctime>

namespace Qor {

// Milliseconds of the monotonic clock, wrapping modulo 2^32: compare only
// differences of two readings taken as uint32. 0 when the clock fails.
uint32 MonotonicMs();
// Sleeps once; a signal ends the sleep early and it is not resumed.
void SleepMs(int ms);
// A copy of text (with its NUL) that is never freed.
char* PermanentStrDup(const char* text);
// How often process pid's main thread was switched to or from (it runs its loop), from /proc;
// 0 when unknown. A stopped or hung process's stays the same. stopped, when given, tells whether
// the thread is stopped (by a signal or a tracer), from the same reading.
uint64 MainThreadSwitches(int pid, bool* stopped = nullptr);
// How long process pid's main thread has run and waited for a CPU since it started, in ms, from
// /proc; false when unknown. A wait counts once it ended.
bool MainThreadCpuMs(int pid, int64& ran, int64& waited);
// Whether process pid's main thread is stopped (by a signal or a tracer), from /proc.
bool IsMainThreadStopped(int pid);

// The conversions behind MonotonicMs and SleepMs, kept apart so that the
// wrap and the split can be checked without waiting for the clock.
uint32 TimespecToMs(const timespec& ts);
timespec MsToTimespec(int ms);

} // namespace Qor
