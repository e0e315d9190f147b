#!/usr/bin/python3
"""Runs each test binary by itself, as a developer runs one: from a fresh folder of its own,
without the environment ctest gives its tests, with a filter of a few of its tests.

run_alone.py BINARY=PATTERN ...

For each binary: its first listed test, and every test the PATTERN (a GoogleTest filter,
may be empty) names, which are the tests that read files of the source tree. A pattern that
names no test fails the run, so the list cannot fall behind renamed tests. A binary must end
with status 0 having run every chosen test.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

# A few tests of one binary, GUI ones included, on a loaded machine.
BINARY_LIMIT = 240


def fail(message):
    print("FAIL: " + message, file=sys.stderr, flush=True)
    return False


def listed_tests(binary, cwd, env):
    result = subprocess.run([binary, "--gtest_list_tests"], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=BINARY_LIMIT)
    if result.returncode != 0:
        print(result.stdout)
        return None
    tests, suite = [], ""
    for line in result.stdout.splitlines():
        line = line.split("#")[0].rstrip()
        if not line:
            continue
        if not line.startswith(" "):
            suite = line.strip()
        else:
            tests.append(suite + line.strip())
    return tests


def matches(name, pattern):
    """Whether a GoogleTest filter (patterns joined by ':', no negative part) names the test."""
    return any(re.fullmatch(re.escape(p).replace(r"\*", ".*").replace(r"\?", "."), name)
               for p in pattern.split(":") if p)


def run_alone(binary, pattern, env):
    name = os.path.basename(binary)
    folder = tempfile.mkdtemp(prefix="qor_alone_")
    try:
        tests = listed_tests(binary, folder, env)
        if not tests:
            return fail("%s lists no tests when run by itself" % name)
        chosen = [tests[0]] + [t for t in tests[1:] if matches(t, pattern)]
        for p in filter(None, pattern.split(":")):
            if not any(matches(t, p) for t in tests):
                return fail("%s has no test named by %s" % (name, p))
        print("$ cd %s && %s --gtest_filter=%s" % (folder, name, ":".join(chosen)), flush=True)
        try:
            result = subprocess.run([binary, "--gtest_filter=" + ":".join(chosen)], cwd=folder, env=env,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    text=True, timeout=BINARY_LIMIT)
        except subprocess.TimeoutExpired:
            return fail("%s took longer than %d s" % (name, BINARY_LIMIT))
        passed = re.search(r"^\[  PASSED  \] (\d+) test", result.stdout, re.M)
        if result.returncode != 0 or not passed or int(passed.group(1)) != len(chosen):
            print(result.stdout)
            return fail("%s run by itself ended with status %d, %s of %d tests passed"
                        % (name, result.returncode, passed.group(1) if passed else "none", len(chosen)))
        return True
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    env = {k: v for k, v in os.environ.items() if not k.startswith("QOR_TEST")}
    ok = True
    for argument in sys.argv[1:]:
        binary, _, pattern = argument.partition("=")
        ok = run_alone(binary, pattern, env) and ok
    if not ok:
        sys.exit(1)
    print("%d test binaries ran by themselves" % (len(sys.argv) - 1))


if __name__ == "__main__":
    main()
