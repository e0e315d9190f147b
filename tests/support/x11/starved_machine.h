// A starved machine, as a full test run with other programs beside makes one: while the object
// lives, the display's programs (the X server, the input method server's processes and the
// test process, all their threads) are pinned to two CPUs, with stress-ng's workers busy on the
// same two. A plain stress-ng on every core, in a scheduling group of its own, barely slows
// them; this does. stress-ng dies with the object or the test, and the affinities are restored.
//
//     IbusRun server(IbusRun::FCITX5, IbusRun::ENGINE_US);
//     StarvedMachine starved(PrivateDisplayServer(), server);
//     ASSERT_TRUE(starved.IsStarving()) << starved.Describe();
//
// With Weight::HIGH the workers run in a scheduling group of their own of a hundred times the
// usual weight, as a busy desktop's services do: the display's programs then fall seconds
// behind the input (it takes the rights to make a control group).
#pragma once

#include <sched.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace QorTest {

class IbusRun;

class StarvedMachine {
public:
    // Pins the X server x_server, every process of server's group and this process to the last
    // two CPUs this process may use, and starts workers stress-ng CPU workers on them (a test
    // failure, saying why, when something of it did not work).
    enum class Weight { PLAIN, HIGH };
    StarvedMachine(pid_t x_server, const IbusRun& server, int workers = 6, Weight weight = Weight::PLAIN);
    ~StarvedMachine();
    StarvedMachine(const StarvedMachine&) = delete;
    StarvedMachine& operator=(const StarvedMachine&) = delete;

    // Whether every thread named is pinned and the workers run.
    bool IsStarving() const;
    // A process started since (a typing tool, forked with this process's pinning) runs on
    // every CPU again, as a program of its own would.
    void Spare(pid_t pid);
    // Ends the starving at once: the workers killed, the threads run where they ran before.
    void Stop();
    // The CPUs, the threads pinned and the load average, for a test's trace.
    std::string Describe() const;

private:
    struct Pinned {
        pid_t tid;
        cpu_set_t was;
    };
    void Pin(pid_t pid);
    bool MakeGroup();

    cpu_set_t allowed{}, pinned_to{};
    int cpus[2] = { -1, -1 };
    std::vector<Pinned> pinned;
    int failed = 0; // threads that could not be pinned
    pid_t stress = -1;
    std::string group; // the workers' control group, made for them
};

} // namespace QorTest
