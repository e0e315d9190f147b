#!/usr/bin/python3
"""Lists the tests of each test binary as the build's test discovery does, and checks that a
listing does no fixture work: from a clean environment, with the private font folder absent,
a listing starts no other program, makes no file and takes under a second of CPU.

list_lightly.py BINARY...

A program the binary starts is seen however it was started (through a shell, by an absolute
path, left running): one the binary waited for leaves its page faults and CPU time in the
binary's counts of its children, read from /proc while the binary is a zombie; one it left
behind is handed to this script, which takes in the orphans of its descendants.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CPU_LIMIT = 1.0
# Only a hang stops a listing this long; its CPU is what is bounded.
WALL_LIMIT = 120
PR_SET_CHILD_SUBREAPER = 36


def children_counts(pid):
    """Page faults and clock ticks of the children the process waited for."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # fields[0] is the stat file's third field, the state.
    cminflt, cmajflt, cutime, cstime = (int(fields[i - 3]) for i in (11, 13, 16, 17))
    return cminflt + cmajflt, cutime + cstime


def left_children():
    """Ends and reaps the processes this script was handed; returns how many there were."""
    count = 0
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return count
        if pid:
            count += 1
            continue
        # Some still run: end them, then reap them on the next round.
        for tid in os.listdir("/proc/self/task"):
            with open("/proc/self/task/%s/children" % tid) as f:
                for child in f.read().split():
                    os.kill(int(child), signal.SIGKILL)
        time.sleep(0.05)


def check(binary, scratch):
    name = os.path.basename(binary)
    fonts = os.path.join(scratch, "fonts")
    # The leak check of a sanitizer build stops the process from a task of its own as it ends.
    env = {"PATH": "/usr/bin:/bin", "HOME": scratch, "TMPDIR": scratch, "QOR_TEST_FONTS": fonts,
           "ASAN_OPTIONS": "detect_leaks=0"}
    output = os.path.join(scratch, "..", name + ".list")
    with open(output, "w+") as out:
        proc = subprocess.Popen([binary, "--gtest_list_tests"], cwd=scratch, env=env, stdin=subprocess.DEVNULL,
                                stdout=out, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + WALL_LIMIT
        hung = False
        # Waited for without reaping, so that its counts can still be read.
        while not hung and os.waitid(os.P_PID, proc.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is None:
            hung = time.monotonic() > deadline
            if hung:
                proc.kill()
            time.sleep(0.01)
        faults, ticks = children_counts(proc.pid)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        listing = out.read()
    problems = []
    if hung:
        problems.append("did not end within %d s" % WALL_LIMIT)
    elif proc.returncode != 0 or "\n  " not in listing:
        problems.append("ended with status %d, listing no test" % proc.returncode)
    cpu = usage.ru_utime + usage.ru_stime
    if cpu >= CPU_LIMIT:
        problems.append("took %.2f s of CPU" % cpu)
    if faults or ticks:
        problems.append("waited for other programs (%d page faults, %d clock ticks of its children)"
                        % (faults, ticks))
    left = left_children()
    if left:
        problems.append("left other programs behind (%d)" % left)
    made = sorted(os.listdir(scratch))
    if made:
        problems.append("made %s" % ", ".join(made))
    if problems:
        print(listing[-3000:])
        print("FAIL: listing %s: %s" % (name, "; ".join(problems)), file=sys.stderr, flush=True)
        return False
    print("%s: listed in %.2f s of CPU" % (name, cpu), flush=True)
    return True


def main():
    # Orphans of the binaries' children come to this script rather than to the system's first process.
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("cannot take in orphans: %s" % os.strerror(ctypes.get_errno()))
    ok = True
    with tempfile.TemporaryDirectory(prefix="qor_list_") as top:
        for binary in sys.argv[1:]:
            scratch = os.path.join(top, "run")
            os.mkdir(scratch)
            ok = check(binary, scratch) and ok
            shutil.rmtree(scratch)
    if not ok:
        sys.exit(1)
    print("%d test binaries listed their tests lightly" % (len(sys.argv) - 1))


if __name__ == "__main__":
    main()
