// The wrapping millisecond clock, the sleep, permanent text copies and looks at another process.
#include "foundation/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qor;

namespace {

TEST(ProcessTest, ClockReadingsWrapModulo32Bits)
{
    struct Case {
        int64 sec;
        long nsec;
        uint32 ms;
    } cases[] = {
        { 0, 0, 0 },
        { 1, 999999999, 1999 },
        { 4294967, 295999999, 0xffffffffu },
        { 4294967, 296000000, 0 },
        { 4294967, 305000000, 9 },
        { (int64(1) << 32) + 5, 7000000, 5007 }, // seconds cut to 32 bits first
    };
    for(const Case& t : cases) {
        timespec ts;
        ts.tv_sec = (time_t)t.sec;
        ts.tv_nsec = t.nsec;
        EXPECT_EQ(TimespecToMs(ts), t.ms) << t.sec << " s " << t.nsec << " ns";
    }
    // An interval across the wrap still comes out right as a uint32 difference.
    timespec before = { 4294967, 290000000 }, after = { 4294967, 310000000 };
    EXPECT_EQ(TimespecToMs(after) - TimespecToMs(before), 20u);
}

TEST(ProcessTest, SleepSplitsMilliseconds)
{
    struct Case {
        int ms;
        long sec, nsec;
    } cases[] = {
        { 1500, 1, 500000000 },
        { 0, 0, 0 },
        { 999, 0, 999000000 },
        { 1000, 1, 0 },
        { 2147483647, 2147483, 647000000 },
        { -1500, -1, -500000000 }, // truncation toward zero; the sleep then fails at once
    };
    for(const Case& t : cases) {
        timespec ts = MsToTimespec(t.ms);
        EXPECT_EQ(ts.tv_sec, t.sec) << t.ms;
        EXPECT_EQ(ts.tv_nsec, t.nsec) << t.ms;
    }
}

TEST(ProcessTest, SleepWaitsOnTheMonotonicClock)
{
    uint32 start = MonotonicMs();
    SleepMs(30);
    uint32 slept = MonotonicMs() - start;
    EXPECT_GE(slept, 30u);
    EXPECT_LT(slept, 2000u);

    // No wait for zero or less: the quickest of a few tries, so that a busy machine's pause
    // in one of them does not pass for a sleep.
    uint32 quickest = ~0u;
    for(int i = 0; i < 5; i++) {
        start = MonotonicMs();
        SleepMs(0);
        SleepMs(-5);
        quickest = std::min(quickest, MonotonicMs() - start);
    }
    EXPECT_LT(quickest, 20u);
}

TEST(ProcessTest, PermanentCopyIsSeparateAndComplete)
{
    char text[] = "translation text";
    char* copy = PermanentStrDup(text);
    ASSERT_NE(copy, text);
    text[0] = 'X';
    EXPECT_STREQ(copy, "translation text");

    char* empty = PermanentStrDup("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
}

} // namespace

// The looks at another process's main thread: its switches, whether it is stopped, its time run
// and waited, read from a child that spins, then is stopped; a process that is gone gives nothing.
TEST(ProcessTest, AnotherProcessIsLookedAtAsItRunsAndStops)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if(child == 0) {
        SleepMs(10); // a switch
        for(;;)      // spins until killed
            ;
    }
    uint32 start = MonotonicMs();
    int64 ran = 0, waited = 0;
    while(MonotonicMs() - start < 5000 && (!MainThreadCpuMs(child, ran, waited) || ran < 20))
        SleepMs(5);
    EXPECT_GE(ran, 20) << "the time it ran";
    EXPECT_GE(waited, 0);
    EXPECT_GT(MainThreadSwitches(child), 0u);
    EXPECT_FALSE(IsMainThreadStopped(child));
    ASSERT_EQ(kill(child, SIGSTOP), 0);
    start = MonotonicMs();
    while(MonotonicMs() - start < 5000 && !IsMainThreadStopped(child))
        SleepMs(5);
    EXPECT_TRUE(IsMainThreadStopped(child));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(MainThreadCpuMs(child, ran, waited)) << "a process gone";
    EXPECT_EQ(MainThreadSwitches(child), 0u);
    EXPECT_FALSE(IsMainThreadStopped(child));
}
