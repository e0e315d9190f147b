// ibus on the private X server of a test, on a session bus of its own.

#include "tests/support/x11/ibus_run.h"

#include "tests/support/test_child.h"
#include "tests/support/x11/input_window.h"

#include "ctrl/x11/events/x_events.h"
#include "foundation/process.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace QorTest {

namespace {

// A session bus that starts no services of its own: nothing but the server's processes runs.
const char* const BUS_CONFIG = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig>\n"
                               "  <type>session</type>\n"
                               "  <listen>unix:tmpdir=/tmp</listen>\n"
                               "  <policy context=\"default\">\n"
                               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                               "    <allow eavesdrop=\"true\"/>\n"
                               "    <allow own=\"*\"/>\n"
                               "  </policy>\n"
                               "</busconfig>\n";

bool WriteFile(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "w");
    if(!f)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    if(FILE* f = fopen(path.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
            text.append(buffer, n);
        fclose(f);
    }
    return text;
}

// fcitx5's settings: the US keyboard and the engine (fcitx5 names the US engine keyboard-us), the
// engine active in every new window from the start.
std::string Fcitx5Profile(const std::string& engine)
{
    std::string name = engine == IbusRun::ENGINE_US ? "keyboard-us" : engine;
    return "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=" + name +
           "\n\n[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[Groups/0/Items/1]\nName=" + name +
           "\nLayout=\n\n[GroupOrder]\n0=Default\n";
}

} // namespace

IbusRun::IbusRun(Server server, const char* engine, int limit_ms) : server(server), engine(engine)
{
    if(!RequireDisplay())
        return;
    char pattern[] = "/tmp/qor-ibus-XXXXXX";
    if(!mkdtemp(pattern)) {
        ADD_FAILURE() << "no folder for the input method server";
        return;
    }
    folder = pattern;
    // The engines read their settings through GSettings: from a file of the test's own.
    std::error_code made;
    std::filesystem::create_directories(folder + "/config/glib-2.0/settings", made);
    if(!WriteFile(folder + "/config/glib-2.0/settings/keyfile",
                  "[org/freedesktop/ibus/engine/hangul]\ninitial-input-mode='hangul'\n") ||
       (server == FCITX5 && (!std::filesystem::create_directories(folder + "/config/fcitx5", made) ||
                             !WriteFile(folder + "/config/fcitx5/profile", Fcitx5Profile(engine)) ||
                             !WriteFile(folder + "/config/fcitx5/config", "[Behavior]\nActiveByDefault=True\n")))) {
        ADD_FAILURE() << "cannot write the engines' settings in " << folder;
        return;
    }
    watch = XOpenDisplay(DisplayString(Qor::display));
    if(!watch) {
        ADD_FAILURE() << "no connection to watch the input method server";
        return;
    }
    if(!StartBus(limit_ms))
        return;
    Start(limit_ms);
}

IbusRun::~IbusRun()
{
    if(used_here)
        Qor::CloseInputMethod();
    Stop();
    if(bus > 0) {
        kill(bus, SIGTERM);
        if(WaitChild(bus, 5000) < 0)
            waitpid(bus, nullptr, WNOHANG);
    }
    if(watch)
        XCloseDisplay(watch);
    if(!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

bool IbusRun::StartBus(int limit_ms)
{
    std::string config = folder + "/bus.conf";
    if(!WriteFile(config, BUS_CONFIG)) {
        ADD_FAILURE() << "cannot write " << config;
        return false;
    }
    int fds[2];
    if(pipe(fds) != 0)
        return false;
    pid_t parent = getpid();
    bus = fork();
    if(bus == 0) {
        PrepareTestChild(parent, -1, -1, -1, fds[1]);
        execlp("dbus-daemon", "dbus-daemon", ("--config-file=" + config).c_str(), "--nofork", "--print-address=3",
               (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string address;
    for(Qor::uint32 start = Qor::MonotonicMs(); bus > 0;) {
        int left = limit_ms - int(Qor::MonotonicMs() - start);
        pollfd p = { fds[0], POLLIN, 0 };
        char c;
        if(left <= 0 || poll(&p, 1, left) <= 0 || read(fds[0], &c, 1) != 1)
            break;
        if(c == '\n') {
            bus_address = address;
            break;
        }
        address += c;
    }
    close(fds[0]);
    if(bus_address.empty())
        ADD_FAILURE() << "the session bus for the input method server did not start (dbus-daemon; "
                         "tools/install-deps.sh installs it)";
    return !bus_address.empty();
}

bool IbusRun::Start(int limit_ms)
{
    if(running)
        return true;
    if(bus_address.empty() || !watch)
        return false;
    Qor::uint32 start = Qor::MonotonicMs();
    std::string log = folder + "/ibus.log";
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t parent = getpid();
    daemon = fork();
    if(daemon == 0) {
        PrepareTestChild(parent, -1, out, out);
        // The daemon and every process it starts form a group of their own, stopped together.
        setpgid(0, 0);
        setenv("DISPLAY", DisplayString(watch), 1);
        SetServerEnvironment();
        // No accessibility bus, which GTK would start through the session bus.
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("GTK_A11Y", "none", 1);
        setenv("HOME", folder.c_str(), 1);
        // fcitx5 offers no XIM when the environment names another method.
        setenv("XMODIFIERS", (std::string("@im=") + MethodName(server)).c_str(), 1);
        // The daemon quits when its parent dies: the test process is that parent.
        if(server == IBUS)
            execlp("ibus-daemon", "ibus-daemon", "-x", "-r", "-p", "disable", "-E", "disable", "-c",
                   "/usr/libexec/ibus-memconf", (char*)nullptr);
        else if(server == FCITX5)
            execlp("fcitx5", "fcitx5", "-r",
                   "--disable=wayland,waylandim,notificationitem,kimpanel,ibusfrontend,fcitx4frontend,dbusfrontend",
                   (char*)nullptr);
        else {
            // Its loop is slowed from within (SlowFrontEnd).
            setenv("LD_PRELOAD", QOR_SLOW_LOOP_LIBRARY, 1);
            setenv("QOR_SLOW_LOOP_FILE", SlowLoopFile().c_str(), 1);
            execlp("uim-xim", "uim-xim", "--engine=byeoru", (char*)nullptr);
        }
        _exit(127);
    }
    if(out >= 0)
        close(out);
    if(daemon < 0) {
        ADD_FAILURE() << "fork failed";
        return false;
    }
    setpgid(daemon, daemon); // both sides, so that the group exists whoever runs first
    int left = limit_ms - int(Qor::MonotonicMs() - start);
    if(!WaitOffered(true, left)) {
        ADD_FAILURE() << "the input method server (" << MethodName(server) << ") did not offer its input method within "
                      << limit_ms << " ms; is it installed (tools/install-deps.sh)? Its log:\n"
                      << Log();
        Stop();
        return false;
    }
    left = limit_ms - int(Qor::MonotonicMs() - start);
    if(server == IBUS && !SelectEngine(engine.c_str(), left)) {
        ADD_FAILURE() << "the input method server did not take the engine " << engine
                      << " (tools/install-deps.sh installs ibus-hangul). Its log:\n"
                      << Log();
        Stop();
        return false;
    }
    running = true;
    return true;
}

bool IbusRun::Stop(int limit_ms, int signal)
{
    if(daemon <= 0)
        return true;
    SlowFrontEnd(0);
    kill(-daemon, SIGCONT); // a stopped front end ends too
    kill(-daemon, signal);
    if(WaitChild(daemon, limit_ms) < 0)
        kill(-daemon, SIGKILL);
    // The front end, started by the daemon, is no child of this process: gone once the display
    // no longer offers its method.
    bool gone = WaitOffered(false, limit_ms);
    if(!gone)
        kill(-daemon, SIGKILL);
    daemon = -1;
    running = false;
    return gone;
}

pid_t IbusRun::FrontEnd() const
{
    if(daemon <= 0 || server != IBUS)
        return daemon;
    // ibus's front end is a process of the daemon's group.
    std::error_code failed;
    for(const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
        pid_t pid = atoi(entry.path().filename().c_str());
        if(pid > 0 && getpgid(pid) == daemon && ReadFile(entry.path().string() + "/comm") == "ibus-x11\n")
            return pid;
    }
    return -1;
}

bool IbusRun::SignalFrontEnd(int signal)
{
    pid_t pid = FrontEnd();
    return pid > 0 && kill(pid, signal) == 0;
}

bool IbusRun::SlowFrontEnd(int delay_ms)
{
    pid_t pid = FrontEnd();
    return server == UIM ? SlowLoop(pid, delay_ms) : SlowWaits(pid, delay_ms);
}

bool IbusRun::SlowDaemon(int delay_ms)
{
    if(server != IBUS) {
        ADD_FAILURE() << "only ibus has a daemon behind its front end";
        return false;
    }
    return SlowWaits(daemon, delay_ms);
}

bool IbusRun::SlowWaits(pid_t pid, int delay_ms)
{
    if(slowing > 0) {
        kill(slowing, SIGTERM); // strace lets the process go on as it was
        WaitChild(slowing, 5000);
        slowing = -1;
    }
    if(delay_ms <= 0 || pid <= 0)
        return pid > 0;
    const std::string waits = "poll,ppoll,select,pselect6,epoll_wait,epoll_pwait";
    const std::string trace = "trace=" + waits,
                      inject = "inject=" + waits + ":delay_enter=" + std::to_string(delay_ms) + "ms";
    const std::string target = std::to_string(pid);
    pid_t parent = getpid();
    slowing = fork();
    if(slowing == 0) {
        PrepareTestChild(parent);
        execlp("strace", "strace", "-qq", "-o", "/dev/null", "-e", trace.c_str(), "-e", inject.c_str(), "-p",
               target.c_str(), (char*)nullptr);
        _exit(127);
    }
    // Slowed once strace has attached to it.
    for(Qor::uint32 start = Qor::MonotonicMs(); Qor::MonotonicMs() - start < 5000; usleep(10000)) {
        std::string status = ReadFile("/proc/" + target + "/status");
        size_t at = status.find("TracerPid:");
        if(at != std::string::npos && atoi(status.c_str() + at + 10) == slowing)
            return true;
        if(waitpid(slowing, nullptr, WNOHANG) == slowing)
            break;
    }
    ADD_FAILURE() << "strace did not slow the input method server (tools/install-deps.sh installs strace)";
    return false;
}

// uim-xim under strace is no longer the server it was: each of the thousands of small calls it
// makes for a new context stops it for the tracer, and the context takes seconds to come. Its
// loop waits in select(), which a library preloaded into it makes late (peers/slow_loop.c).
bool IbusRun::SlowLoop(pid_t pid, int delay_ms)
{
    if(delay_ms > 0 && pid > 0 &&
       ReadFile("/proc/" + std::to_string(pid) + "/maps").find(QOR_SLOW_LOOP_LIBRARY) == std::string::npos) {
        ADD_FAILURE() << "uim-xim runs without " << QOR_SLOW_LOOP_LIBRARY << ", which slows its loop";
        return false;
    }
    if(!WriteFile(SlowLoopFile(), std::to_string(std::max(delay_ms, 0)))) {
        ADD_FAILURE() << "cannot write " << SlowLoopFile();
        return false;
    }
    return pid > 0;
}

std::string IbusRun::SlowLoopFile() const { return folder + "/slow_ms"; }

const char* IbusRun::MethodName(Server server) { return server == IBUS ? "ibus" : server == FCITX5 ? "fcitx" : "uim"; }

bool IbusRun::IsOffered(::Display* d, Server kind)
{
    Atom server = XInternAtom(d, ("@server=" + std::string(MethodName(kind))).c_str(), false);
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    bool listed = false;
    if(XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "XIM_SERVERS", false), 0, 64, false, XA_ATOM, &type,
                          &format, &count, &after, &data) == Success &&
       data && format == 32)
        for(unsigned long i = 0; i < count; i++)
            listed = listed || reinterpret_cast<Atom*>(data)[i] == server;
    if(data)
        XFree(data);
    return listed && XGetSelectionOwner(d, server) != Qor::X_NONE;
}

bool IbusRun::WaitOffered(bool offered, int limit_ms)
{
    return WaitFor(
               [&] {
                   if(offered && waitpid(daemon, nullptr, WNOHANG) == daemon) {
                       daemon = -1; // ended at once: the log says why
                       return true;
                   }
                   return IsOffered(watch, server) == offered;
               },
               std::max(limit_ms, 0)) &&
           (!offered || daemon > 0);
}

bool IbusRun::SelectEngine(const char* name, int limit_ms)
{
    if(server != IBUS)
        return false;
    // The daemon takes the engine once it has read its components, shortly after the front
    // end is up.
    std::string log = folder + "/engine.log";
    Qor::uint32 start = Qor::MonotonicMs();
    do {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t parent = getpid();
        pid_t pid = fork();
        if(pid == 0) {
            PrepareTestChild(parent, -1, out, out);
            setenv("DISPLAY", DisplayString(watch), 1);
            SetServerEnvironment();
            execlp("ibus", "ibus", "engine", name, (char*)nullptr);
            _exit(127);
        }
        if(out >= 0)
            close(out);
        if(pid > 0 && WaitChild(pid, 10000) == 0)
            return true;
        usleep(50000);
    } while(int(Qor::MonotonicMs() - start) < limit_ms);
    return false;
}

void IbusRun::SetServerEnvironment() const
{
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_address.c_str(), 1);
    // The server notes its address and caches its components in these folders: the test's own,
    // not the user's.
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
}

std::string IbusRun::Log() const { return ReadFile(folder + "/ibus.log") + ReadFile(folder + "/engine.log"); }

std::vector<std::pair<std::string, std::string>> IbusRun::Environment() const
{
    return { { "XMODIFIERS", std::string("@im=") + MethodName(server) },
             { "LANG", "C.UTF-8" },
             { "DBUS_SESSION_BUS_ADDRESS", bus_address },
             { "DISPLAY", watch ? DisplayString(watch) : "" } };
}

void IbusRun::UseInThisProcess(bool open_now)
{
    // The window system keeps its own locale; the method follows XMODIFIERS.
    setenv("XMODIFIERS", (std::string("@im=") + MethodName(server)).c_str(), 1);
    used_here = true;
    Qor::CloseInputMethod();
    Qor::RequestInputMethod();
    if(!running || !open_now)
        return;
    // The first key would open the method, waiting a moment for the server; on a loaded
    // machine the server may answer later, and the keys typed meanwhile would bypass it.
    Qor::OpenInputMethod();
    if(!PumpUntil([] { return Qor::UsesInputMethodServer(); }, 15000))
        ADD_FAILURE() << "the program did not take up the input method server (" << MethodName(server)
                      << ") within 15 s";
}

} // namespace QorTest
