// Two CPUs shared by the display's programs and stress-ng's workers.

#include "tests/support/x11/starved_machine.h"

#include "tests/support/test_child.h"
#include "tests/support/x11/ibus_run.h"

#include "foundation/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace QorTest {

namespace {

// Keeps only entries whose name begins with a positive number: atoi turns names such as "self"
// into 0, which is dropped.
std::vector<pid_t> Numbers(const std::string& folder)
{
    std::vector<pid_t> found;
    std::error_code failed;
    // With the error_code overload a folder that cannot be opened gives an empty range instead of
    // an exception, so a process that has already gone yields no numbers.
    for(const auto& entry : std::filesystem::directory_iterator(folder, failed))
        if(pid_t n = atoi(entry.path().filename().c_str()); n > 0)
            found.push_back(n);
    return found;
}

// The processes of a group.
std::vector<pid_t> GroupMembers(pid_t group)
{
    std::vector<pid_t> members;
    // A process that ends between the listing and this call makes getpgid return -1, which matches
    // no real group.
    for(pid_t pid : Numbers("/proc"))
        if(getpgid(pid) == group)
            members.push_back(pid);
    return members;
}

// A hundred times the usual weight (cgroup v2 cpu.weight 100, v1 cpu.shares 1024).
constexpr int HIGH_WEIGHT = 10000;
constexpr int HIGH_SHARES = 102400;

bool WriteTo(const std::string& file, const std::string& text)
{
    std::ofstream f(file);
    f << text;
    // Pushes the buffered text to the kernel now, so a value that a control file refuses shows in
    // the stream state returned below.
    f.flush();
    return bool(f);
}

} // namespace

// A control group of the CPU controller (v2, else v1's) with a high weight.
bool StarvedMachine::MakeGroup()
{
    std::string name = "/qor-starved-" + std::to_string(getpid());
    std::error_code failed;
    for(auto [root, file, weight] : { std::tuple("/sys/fs/cgroup", "/cpu.weight", HIGH_WEIGHT),
                                      std::tuple("/sys/fs/cgroup/cpu", "/cpu.shares", HIGH_SHARES) }) {
        // create_directory also answers false when the directory already exists, so only a group
        // created here is ever used and later removed.
        if(!std::filesystem::exists(std::string(root) + "/cgroup.procs") ||
           !std::filesystem::create_directory(root + name, failed))
            continue;
        group = root + name;
        if(WriteTo(group + file, std::to_string(weight)))
            return true;
        // Undoes the directory when the weight could not be written, before the next hierarchy is
        // tried.
        std::filesystem::remove(group, failed);
        group.clear();
    }
    return false;
}

StarvedMachine::StarvedMachine(pid_t x_server, const IbusRun& server, int workers, Weight weight)
{
    if(weight == Weight::HIGH && !MakeGroup()) {
        ADD_FAILURE() << "no control group of the CPU controller could be made for the workers (in /sys/fs/cgroup "
                         "or /sys/fs/cgroup/cpu; it takes root)";
        return;
    }
    // Read before this process is pinned below, since pinning narrows its own mask; Spare hands
    // this wider one out.
    sched_getaffinity(0, sizeof(allowed), &allowed);
    // Fills cpus from the back while walking down: with CPUs 0 to 7 allowed, 7 goes to cpus[1] and
    // 6 to cpus[0]. With a single CPU cpus[0] stays -1, which the next check catches.
    for(int cpu = CPU_SETSIZE - 1, found = 0; cpu >= 0 && found < 2; cpu--)
        if(CPU_ISSET(cpu, &allowed))
            cpus[1 - found++] = cpu;
    if(cpus[0] < 0) {
        ADD_FAILURE() << "this process may use fewer than two CPUs";
        return;
    }
    CPU_ZERO(&pinned_to);
    CPU_SET(cpus[0], &pinned_to);
    CPU_SET(cpus[1], &pinned_to);
    if(x_server <= 0 || server.ProcessGroup() <= 0) {
        ADD_FAILURE() << "no X server or input method server to starve";
        return;
    }
    Pin(x_server);
    for(pid_t pid : GroupMembers(server.ProcessGroup()))
        Pin(pid);
    Pin(getpid());
    EXPECT_EQ(failed, 0) << "threads that could not be pinned to CPUs " << cpus[0] << "," << cpus[1];
    std::string count = std::to_string(workers), set = std::to_string(cpus[0]) + "," + std::to_string(cpus[1]);
    pid_t parent = getpid();
    stress = fork();
    if(stress == 0) {
        // Dies with the test (PR_SET_PDEATHSIG, as setpriv --pdeathsig KILL sets it); its
        // workers are its children, in its group.
        PrepareTestChild(parent);
        // Set here and again by the parent, so the group exists whichever of the two runs first.
        setpgid(0, 0);
        // Joined before the exec, because the workers inherit the control group of the process
        // that forks them.
        if(!group.empty() && !WriteTo(group + "/cgroup.procs", std::to_string(getpid())))
            _exit(126);
        execlp("stress-ng", "stress-ng", "--cpu", count.c_str(), "--taskset", set.c_str(), "--quiet", (char*)nullptr);
        _exit(127);
    }
    if(stress < 0) {
        ADD_FAILURE() << "fork failed";
        return;
    }
    setpgid(stress, stress);
    // Until the workers run (stress-ng starts them at once).
    for(Qor::uint32 start = Qor::MonotonicMs(); Qor::MonotonicMs() - start < 10000; usleep(20000)) {
        // An early exit is reaped here and stress reset, so Stop does not signal a process id that
        // is no longer ours.
        if(waitpid(stress, nullptr, WNOHANG) == stress) {
            stress = -1;
            break;
        }
        // The group holds stress-ng itself besides its workers: with 6 workers it is complete at 7
        // members.
        if(int(GroupMembers(stress).size()) > workers)
            return;
    }
    ADD_FAILURE() << "stress-ng did not start its " << workers << " workers (tools/install-deps.sh installs it)";
}

StarvedMachine::~StarvedMachine() { Stop(); }

// Can be called again, as the destructor does after an explicit call: each part clears its own
// state and then finds nothing to do.
void StarvedMachine::Stop()
{
    if(stress > 0) {
        // The negative id signals the whole process group, workers included; the waitpid below
        // reaps only the leader.
        kill(-stress, SIGKILL);
        waitpid(stress, nullptr, 0);
        stress = -1;
    }
    // The group goes once its workers, killed, are gone.
    std::error_code failed;
    // A control group cannot be removed while a process is left in it, so removal is retried every
    // 20 ms for up to 5 seconds.
    for(Qor::uint32 start = Qor::MonotonicMs(); !group.empty() && Qor::MonotonicMs() - start < 5000; usleep(20000))
        if(std::filesystem::remove(group, failed) || !std::filesystem::exists(group))
            break;
    group.clear();
    for(const Pinned& p : pinned)
        sched_setaffinity(p.tid, sizeof(p.was), &p.was);
    pinned.clear();
}

void StarvedMachine::Pin(pid_t pid)
{
    // Affinity belongs to each thread on Linux, so every task is set separately. Its old mask is
    // read first and recorded only if the change succeeded, which leaves Stop only changed threads
    // to restore.
    for(pid_t tid : Numbers("/proc/" + std::to_string(pid) + "/task")) {
        Pinned p{ tid, {} };
        if(sched_getaffinity(tid, sizeof(p.was), &p.was) != 0 ||
           sched_setaffinity(tid, sizeof(pinned_to), &pinned_to) != 0) {
            failed++;
            continue;
        }
        pinned.push_back(p);
    }
}

void StarvedMachine::Spare(pid_t pid)
{
    // Leaves pinned alone: sparing a thread recorded there would make IsStarving answer false.
    for(pid_t tid : Numbers("/proc/" + std::to_string(pid) + "/task"))
        sched_setaffinity(tid, sizeof(allowed), &allowed);
}

bool StarvedMachine::IsStarving() const
{
    // One failed pinning is enough to answer false; pinned is also empty after Stop.
    if(stress <= 0 || failed || pinned.empty())
        return false;
    for(const Pinned& p : pinned) {
        cpu_set_t now;
        // A thread ended meanwhile is no matter.
        if(sched_getaffinity(p.tid, sizeof(now), &now) == 0 && !CPU_EQUAL(&now, &pinned_to))
            return false;
    }
    // With WNOHANG, 0 means the child exists and has not ended.
    return waitpid(stress, nullptr, WNOHANG) == 0;
}

std::string StarvedMachine::Describe() const
{
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    // "running" reflects the stored process id, not a fresh check as in IsStarving.
    return "CPUs " + std::to_string(cpus[0]) + "," + std::to_string(cpus[1]) + ", " + std::to_string(pinned.size()) +
           " threads pinned, " + std::to_string(failed) + " not, stress-ng " +
           (stress > 0 ? "running" : "not running") + (group.empty() ? "" : " in " + group) + ", load " + load;
}

} // namespace QorTest
