#!/usr/bin/python3
"""A program's own CMake project, taken from the README, built against this checkout.

In a scratch folder: the README's example CMakeLists.txt and main.cpp, with the checkout as
its qor/ folder, plus a test of its own. The project is configured with GoogleTest, Google
Benchmark and fmt unfindable (a REQUIRED find_package of any of them fails the configure),
built with the framework's compiler, and its ctest must list only its own test.
The program builds unoptimised and without debug information, a build type of its own
choice: the proof is that it configures, compiles and links, and that costs about half of
an optimised build with debug information. The build makes only the program and the
libraries it links (the README's EXCLUDE_FROM_ALL), every compile through ccache. Then the
program runs on a private X server until its window shows; the window is asked to close as a
window manager asks (WM_DELETE_WINDOW) and the program must end with status 0.
Warnings are errors in the framework's own build (FRAMEWORK_BUILD) and in no compile command
of the program's build.

consumer_project.py SOURCE SCRATCH C_COMPILER CXX_COMPILER JOBS FRAMEWORK_BUILD
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display, error
from Xlib.protocol import event

# The build compiles the libraries the program links, some 390 files: with ccache warm a
# minute, cold some 850 s of processor time (650 s at load 25 with four jobs, an hour at load
# 140). The limit is for a build that hangs, with a loaded machine's margin.
BUILD_LIMIT = 5400
# How long the window may take to appear, and the program to end once asked to close.
WINDOW_LIMIT = 60
EXIT_LIMIT = 60

SECTION = "## Using the libraries in your own program"
TITLE = "Hello"
OWN_TEST = "hello_own_test"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def readme_example(source):
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        text = f.read()
    start = text.find(SECTION)
    if start < 0:
        fail("README.md has no section '%s'" % SECTION)
    end = text.find("\n## ", start + len(SECTION))
    section = text[start:end if end >= 0 else len(text)]
    blocks = {}
    for lang, body in re.findall(r"^```(\w+)\n(.*?)^```$", section, re.S | re.M):
        blocks.setdefault(lang, body)
    if "cmake" not in blocks or "cpp" not in blocks:
        fail("the README section lacks its cmake or cpp example")
    return blocks["cmake"], blocks["cpp"]


def run(command, cwd, limit, env=None):
    print("$ " + " ".join(command), flush=True)
    try:
        result = subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                timeout=limit)
    except subprocess.TimeoutExpired:
        fail("%s took longer than %d s" % (command[0], limit))
    if result.returncode != 0:
        print(result.stdout)
        fail("%s ended with status %d" % (" ".join(command), result.returncode))
    return result.stdout


def framework_commands(source, build):
    """The compile commands of a build that compile the framework's foundation library."""
    path = os.path.join(build, "compile_commands.json")
    if not os.path.exists(path):
        fail("%s has no compile_commands.json" % build)
    with open(path, encoding="utf-8") as f:
        entries = json.load(f)
    folder = os.path.join(os.path.realpath(source), "foundation") + os.sep
    own = [e["command"] for e in entries if os.path.realpath(e["file"]).startswith(folder)]
    if not own:
        fail("no compile command of %s compiles the framework" % build)
    return own


def check_warnings_as_errors(source, framework_build, program_build):
    if not all(re.search(r"\s-Werror(\s|$)", c) for c in framework_commands(source, framework_build)):
        fail("the framework's own build compiles without -Werror")
    werror = [c for c in framework_commands(source, program_build) if "-Werror" in c]
    if werror:
        fail("%d of the foundation's compile commands in the program's build carry -Werror, such as: %s" % (len(werror), werror[0]))


def check_builds_only_what_it_links(build):
    """The project's build compiles the program and the libraries it links, nothing else of
    the framework (its other libraries, Lorvane, tools it does not need), and every compile
    goes through ccache when ccache is there."""
    def commands(*target):
        listed = run(["ninja", "-C", build, "-t", "commands"] + list(target), build, BUILD_LIMIT)
        return set(line for line in listed.splitlines() if line.strip())
    everything, program = commands(), commands("hello")
    extra = everything - program
    if extra:
        fail("the build makes %d steps that the program does not need, such as: %s" % (len(extra), sorted(extra)[0][:300]))
    if shutil.which("ccache"):
        compiles = [c for c in program if " -c " in c]
        uncached = [c for c in compiles if "ccache" not in c.split(" -c ")[0]]
        if not compiles or uncached:
            fail("%d of %d compiles do not go through ccache, such as: %s" % (len(uncached), len(compiles), (uncached or [""])[0][:300]))


def start_server():
    """A private Xvfb that picks its own display number and dies with this script."""
    number_file = tempfile.TemporaryFile(mode="w+")
    server = subprocess.Popen(
        ["setpriv", "--pdeathsig", "KILL", "Xvfb", "-displayfd", str(number_file.fileno()),
         "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(number_file.fileno(),), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + WINDOW_LIMIT
    while time.monotonic() < deadline:
        number_file.seek(0)
        number = number_file.read().strip()
        if number:
            return server, ":" + number
        if server.poll() is not None:
            fail("Xvfb ended with status %d" % server.returncode)
        time.sleep(0.05)
    fail("Xvfb reported no display within %d s" % WINDOW_LIMIT)


def find_window(d, title):
    """The viewable top-level window with the title, or None."""
    name_atom = d.intern_atom("_NET_WM_NAME")
    utf8 = d.intern_atom("UTF8_STRING")
    for w in d.screen().root.query_tree().children:
        try:
            if w.get_attributes().map_state != X.IsViewable:
                continue
            names = [w.get_wm_name()]
            prop = w.get_full_property(name_atom, utf8)
            if prop:
                names.append(prop.value.decode("utf-8") if isinstance(prop.value, bytes) else prop.value)
            if title in names:
                return w
        except error.BadWindow:
            continue
    return None


def close_window(d, w):
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    offered = w.get_full_property(protocols, Xatom.ATOM)
    if not offered or delete not in offered.value:
        fail("the window does not take WM_DELETE_WINDOW")
    message = event.ClientMessage(window=w, client_type=protocols,
                                  data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(message, event_mask=X.NoEventMask)
    d.flush()


def main():
    source, scratch, cc, cxx, jobs, framework_build = sys.argv[1:7]
    cmake_text, cpp_text = readme_example(source)

    shutil.rmtree(scratch, ignore_errors=True)
    project = os.path.join(scratch, "hello")
    build = os.path.join(scratch, "build")
    home = os.path.join(scratch, "home")
    for folder in (project, build, home):
        os.makedirs(folder)
    os.symlink(os.path.abspath(source), os.path.join(project, "qor"))
    with open(os.path.join(project, "CMakeLists.txt"), "w", encoding="utf-8") as f:
        # The program's own test, listed but not run: the project's ctest holds it alone.
        f.write(cmake_text + "enable_testing()\nadd_test(NAME %s COMMAND hello)\n" % OWN_TEST)
    with open(os.path.join(project, "main.cpp"), "w", encoding="utf-8") as f:
        f.write(cpp_text)

    generator = "Ninja" if shutil.which("ninja") else "Unix Makefiles"
    # Every compile goes through the compiler cache, the program's own file included: the
    # scratch folder stays where it is, so a second run compiles nothing.
    ccache = shutil.which("ccache")
    launcher = ["-DCMAKE_%s_COMPILER_LAUNCHER=%s" % (lang, ccache) for lang in ("C", "CXX")] if ccache else []
    run(["cmake", "-S", project, "-B", build, "-G", generator, "-DCMAKE_C_COMPILER=" + cc,
         "-DCMAKE_CXX_COMPILER=" + cxx, "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_C_FLAGS_DEBUG=-O0",
         "-DCMAKE_CXX_FLAGS_DEBUG=-O0",
         "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON",
         "-DCMAKE_DISABLE_FIND_PACKAGE_fmt=ON", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"] + launcher,
        scratch, BUILD_LIMIT)
    check_warnings_as_errors(source, framework_build, build)
    if generator == "Ninja":
        check_builds_only_what_it_links(build)
    started = time.monotonic()
    run(["cmake", "--build", build, "-j", jobs], scratch, BUILD_LIMIT)
    print("built in %.0f s" % (time.monotonic() - started), flush=True)

    listed = run(["ctest", "-N"], build, BUILD_LIMIT)
    tests = re.findall(r"Test\s+#\d+:\s+(\S+)", listed)
    if tests != [OWN_TEST]:
        print(listed)
        fail("the project's ctest lists %s, not only its own test" % tests)

    server, name = start_server()
    env = dict(os.environ, DISPLAY=name, HOME=home)
    env.pop("XAUTHORITY", None)
    program = subprocess.Popen([os.path.join(build, "hello")], cwd=scratch, env=env,
                               stdin=subprocess.DEVNULL)
    try:
        d = display.Display(name)
        deadline = time.monotonic() + WINDOW_LIMIT
        window = None
        while window is None:
            if program.poll() is not None:
                fail("the program ended with status %d before its window showed" % program.returncode)
            if time.monotonic() > deadline:
                fail("no window titled '%s' showed within %d s" % (TITLE, WINDOW_LIMIT))
            window = find_window(d, TITLE)
            if window is None:
                time.sleep(0.05)
        close_window(d, window)
        try:
            status = program.wait(EXIT_LIMIT)
        except subprocess.TimeoutExpired:
            fail("the program did not end within %d s of being asked to close" % EXIT_LIMIT)
        if status != 0:
            fail("the program ended with status %d" % status)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        server.kill()
        server.wait()
    print("the README's program built, listed only its own test, opened its window and closed")


if __name__ == "__main__":
    main()
